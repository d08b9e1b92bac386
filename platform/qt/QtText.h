// The window's edge for text: the system's cp1251 bytes in and out of Qt's Unicode strings.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace zq::qt {

/// cp1251 bytes as a Qt string, one character per byte (every byte has its character, all in
/// the BMP; nothing is lost).
QString FromCp1251(std::string_view text);
/// A Qt string as cp1251 bytes; a character that cp1251 lacks becomes "?" (a surrogate pair is
/// one character).
std::string ToCp1251(QStringView text);
/// The cp1251 byte of one UTF-16 unit, or -1 when cp1251 has none.
int Cp1251Byte(char16_t c);
/// A caption with its mnemonic: "&" stays the mnemonic mark, "&&" a plain "&".
/// The accessible form drops the mark.
QString WithoutMnemonic(const QString& caption);

}  // namespace zq::qt
