// A document's text as the editor keeps it (UTF-8, positions in UTF-16 code
// units) and as the compiler reads it (cp1251 bytes), line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq::lsp {

/// One line in cp1251 with, for each of its bytes and the end, the UTF-16
/// column it stands at in the editor's line.
struct Cp1251Line {
  std::string bytes;
  std::vector<int> utf16;    // bytes.size() + 1 entries
  std::vector<int> missing;  // byte columns of characters cp1251 lacks (written as "?")
  int Utf16At(int byteColumn) const;
  int ByteAt(int utf16Column) const;  // the byte whose character holds that column
};

/// Converts one UTF-8 line (without its line end). Malformed UTF-8 bytes are
/// taken as they are, one column each.
Cp1251Line ToCp1251Line(std::string_view utf8);

/// The UTF-8 byte offset in `utf8` of a UTF-16 column (clamped to the line).
std::size_t Utf8Offset(std::string_view utf8, int utf16Column);

/// True when `text` holds a byte of 80h or more.
bool HasHighBytes(std::string_view text);

}  // namespace zq::lsp
