// The window's edge for text: the system's cp1251 bytes in and out of Qt's Unicode strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zq::qt {

/// cp1251 bytes as a Qt string (every byte has its character; nothing is lost).
QString FromCp1251(std::string_view text);
/// A Qt string as cp1251 bytes; a character that cp1251 lacks becomes "?".
std::string ToCp1251(const QString& text);
/// A caption with its mnemonic: "&" stays the mnemonic mark, "&&" a plain "&".
/// The accessible form drops the mark.
QString WithoutMnemonic(const QString& caption);

}  // namespace zq::qt
