// The calculator's characters (code page 866 letters) and code page 1251.
#pragma once

#include <cstdint>

namespace zq {

/// Full conversion: text kind, text data in HTML, the identification text.
std::uint8_t Cp866ToCp1251(std::uint8_t b);
/// Reduced conversion: the character column of program and binary listings.
std::uint8_t Cp866ToCp1251Listing(std::uint8_t b);
/// Reverse conversion: edited text back into the text kind.
std::uint8_t Cp1251ToCp866(std::uint8_t b);
/// The text kind's listing: 00h shows as 7Fh, 01h..1Fh as spaces, the rest as the full conversion.
std::uint8_t Cp866ToCp1251Text(std::uint8_t b);
/// Source text under ".CHARSET" 866: only bytes above 7Fh change (letters, else a space).
std::uint8_t Cp866ToCp1251Source(std::uint8_t b);

/// In place on a zero-terminated text.
void Cp866ToCp1251(char* text);
void Cp866ToCp1251Listing(char* text);
void Cp1251ToCp866(char* text);

}  // namespace zq
