/*
 * Maps one editor line between UTF-8 text, cp1251 bytes and UTF-16 columns. ToCp1251Line and
 * Utf8Offset both step through the text with Decode, so a malformed byte counts as one column in
 * both and their columns agree. Utf16At and ByteAt then read the table that ToCp1251Line filled.
 */
#include "lsp/TextLines.h"

#include <algorithm>
#include <cstring>

#include "core/Cp1251.h"

namespace zq::lsp {
namespace {

struct CodePoint {
  char32_t value = 0;
  int size = 1;  // bytes taken
  bool valid = false;
};

// Needs i < s.size(). Every failure returns size 1, so that the caller moves on one byte and tries
// again from there.
CodePoint Decode(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return {c, 1, true};
  int size = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (size == 0 || i + static_cast<std::size_t>(size) > s.size()) return {c, 1, false};
  char32_t v = c & (size == 2 ? 0x1F : size == 3 ? 0x0F : 0x07);
  for (int k = 1; k < size; ++k) {
    const unsigned char t = b(i + static_cast<std::size_t>(k));
    if ((t & 0xC0) != 0x80) return {c, 1, false};
    v = (v << 6) | (t & 0x3F);
  }
  return {v, size, true};
}

}  // namespace

bool HasHighBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

int Cp1251Line::Utf16At(int byteColumn) const {
  if (byteColumn < 0) return 0;
  return utf16[static_cast<std::size_t>(std::min<int>(byteColumn, static_cast<int>(bytes.size())))];
}

int Cp1251Line::ByteAt(int utf16Column) const {
  // The last byte that starts at or before the column.
  auto it = std::upper_bound(utf16.begin(), utf16.end(), utf16Column);
  // For "a😀b" the table is 0, 1, 3, 4: column 2, inside the surrogate pair, finds index 2 and so
  // gives byte 1.
  return std::max(0, static_cast<int>(it - utf16.begin()) - 1);
}

Cp1251Line ToCp1251Line(std::string_view utf8) {
  Cp1251Line line;
  line.bytes.reserve(utf8.size());
  line.utf16.reserve(utf8.size() + 1);
  int column = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const CodePoint c = Decode(utf8, i);
    line.utf16.push_back(column);
    if (!c.valid) {
      line.bytes.push_back(utf8[i]);
      column += 1;
    } else {
      int byte = Cp1251FromCodePoint(c.value);
      if (byte < 0) {
        line.missing.push_back(static_cast<int>(line.bytes.size()));
        byte = '?';
      }
      line.bytes.push_back(static_cast<char>(byte));
      column += c.value >= 0x10000 ? 2 : 1;
    }
    i += static_cast<std::size_t>(c.size);
  }
  line.utf16.push_back(column);
  return line;
}

std::size_t Utf8Offset(std::string_view utf8, int utf16Column) {
  int column = 0;
  std::size_t i = 0;
  // A column inside a surrogate pair rounds up to the end of the character: column 2 of "a😀b"
  // gives offset 5.
  while (i < utf8.size() && column < utf16Column) {
    const CodePoint c = Decode(utf8, i);
    column += c.valid && c.value >= 0x10000 ? 2 : 1;
    i += static_cast<std::size_t>(c.size);
  }
  return i;
}

}  // namespace zq::lsp
