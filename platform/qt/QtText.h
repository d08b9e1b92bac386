// The window's edge of the system's text: cp1251 bytes to and from the Unicode strings of Qt.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace zq::qt {

/// cp1251 bytes as Unicode, one character per byte (every cp1251 character lies in the BMP).
QString FromCp1251(std::string_view text);

/// Unicode as cp1251 bytes, one byte per character; a character cp1251 lacks becomes "?".
std::string ToCp1251(QStringView text);

/// The cp1251 byte of one character, or -1 when cp1251 has none.
int Cp1251Byte(char16_t c);

}  // namespace zq::qt
