/*
 * Turns incoming text into code page 1251. The whole input is tested first: if it is well-formed
 * UTF-8 with some non-ASCII character, it is decoded and mapped character by character, otherwise
 * its bytes are taken over unchanged. Conversion stops at the first character that the code page
 * lacks and reports its line and column instead of a text.
 */
#include "core/TextInput.h"

#include <cstdint>
#include <cstdio>
#include <cstring>  // std::memcpy
#include <utility>  // std::move

#include "core/Cp1251.h"

namespace zq {

namespace {

// Length of the UTF-8 sequence at `at` (2..4), or 0 when it is malformed:
// overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
std::size_t SequenceLength(std::string_view s, std::size_t at) {
  // Past the end this reads as 0, which is no continuation byte, so a sequence cut off by the end
  // of the text counts as malformed.
  auto byte = [&s](std::size_t i) { return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0; };
  auto cont = [&byte](std::size_t i, std::uint8_t low = 0x80, std::uint8_t high = 0xBF) {
    std::uint8_t b = byte(i);
    return b >= low && b <= high;
  };
  const std::uint8_t b = byte(at);
  if (b >= 0xC2 && b <= 0xDF) return cont(at + 1) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
    // surrogate.
    const std::uint8_t low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    return cont(at + 1, low, high) && cont(at + 2) ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const std::uint8_t low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    return cont(at + 1, low, high) && cont(at + 2) && cont(at + 3) ? 4 : 0;
  }
  return 0;
}

// True when `bytes` is valid UTF-8 with at least one byte of 80h or above.
bool IsUtf8WithHighBytes(std::string_view bytes) {
  bool high = false;
  for (std::size_t i = 0; i < bytes.size();) {
    // Plain ASCII, the most of most texts, eight bytes at a time.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (std::uint64_t w; i + 8 <= bytes.size(); i += 8) {
      std::memcpy(&w, bytes.data() + i, 8);
      if ((w & kHighBits) != 0) break;
    }
    if (i >= bytes.size()) break;
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = SequenceLength(bytes, i);
    // One malformed sequence decides for the whole text: the 1251 bytes CF F0 begin like a
    // two-byte sequence, but F0 cannot continue it.
    if (n == 0) return false;
    high = true;
    i += n;
  }
  return high;
}

// Relies on a length that SequenceLength accepted, or 1 for ASCII; D0 9F gives (10h << 6) | 1Fh =
// U+041F.
char32_t Decode(std::string_view s, std::size_t at, std::size_t n) {
  auto b = [&s, at](std::size_t k) { return static_cast<char32_t>(static_cast<std::uint8_t>(s[at + k])); };
  if (n == 1) return b(0);
  if (n == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (n == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

}  // namespace

TextInput TakeTextInput(std::string_view bytes) {
  TextInput result;
  if (!IsUtf8WithHighBytes(bytes)) {
    result.text.assign(bytes);
    return result;
  }
  result.converted = true;
  result.text.reserve(bytes.size());
  // A leading byte order mark is dropped and does not count as a column.
  std::size_t i = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1, column = 0;
  while (i < bytes.size()) {
    // Cannot be 0 here, since the test above accepted every sequence; a 0 would keep the loop from
    // advancing.
    const std::size_t n = static_cast<std::uint8_t>(bytes[i]) < 0x80 ? 1 : SequenceLength(bytes, i);
    const char32_t c = Decode(bytes, i, n);
    i += n;
    ++column;
    const int cp1251 = Cp1251FromCodePoint(c);
    if (cp1251 < 0) {
      result.ok = false;
      result.line = line;
      result.column = column;
      result.character = c;
      result.text.clear();
      return result;
    }
    result.text += static_cast<char>(cp1251);
    if (c == '\n') {
      ++line;
      column = 0;
    }
  }
  return result;
}

// Without conversion the caller's buffer is moved, which saves a copy of the text.
TextInput TakeOwnedTextInput(std::string&& bytes) {
  if (IsUtf8WithHighBytes(bytes)) return TakeTextInput(std::string_view(bytes));
  TextInput result;
  result.text = std::move(bytes);
  return result;
}

bool NeedsTextConversion(std::string_view bytes) { return IsUtf8WithHighBytes(bytes); }

std::string DescribeTextInputError(const TextInput& input) {
  char code[16];
  // Pads to at least four digits, so E9h is shown as U+00E9.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(input.character));
  return "line " + std::to_string(input.line) + ", column " + std::to_string(input.column) + ": " + code +
         " has no place in code page 1251";
}

}  // namespace zq
