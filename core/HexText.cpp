/*
 * Turns bytes into upper-case hex text: one helper appends the two digits, high nibble first, and
 * the three forms add their own marks around them.
 */
#include "core/HexText.h"

namespace zq {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendDigits(std::string& text, std::uint8_t byte) {
  text += kDigits[byte >> 4];
  text += kDigits[byte & 15];
}

}  // namespace

std::string ListingHex(std::uint8_t byte) {
  std::string text;
  AppendDigits(text, byte);
  return text + 'h';
}

std::string PrefixedHex(std::uint8_t byte) {
  std::string text = "0x";
  AppendDigits(text, byte);
  return text;
}

std::string SpacedHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    // Empty only before the first byte, so no blank leads or trails.
    if (!text.empty()) text += ' ';
    AppendDigits(text, b);
  }
  return text;
}

}  // namespace zq
