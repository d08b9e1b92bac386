#include "core/CodePage866.h"
#include "document/ConvertListing.h"

namespace zq {

void ConvertTextArea(std::string_view text, Stores& stores, FileImage& image) {
  constexpr int kLines = TextStore::kLines;
  constexpr int kWidth = TextStore::kLineLength;
  auto& area = stores.text.bytes;
  area.fill(' ');
  text = text.substr(0, text.find('\0'));
  auto lineBreakAt = [&](std::size_t i) { return i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n'; };
  int line = 0;
  int column = 0;
  std::size_t i = 0;
  while (line < kLines && i < text.size()) {
    if (lineBreakAt(i)) {
      ++line;
      column = 0;
      i += 2;
      continue;
    }
    char c = text[i++];
    if (c == '\r' || c == '\n') continue;  // a CR or LF that is not part of a pair
    area[static_cast<std::size_t>(line * kWidth + column)] = Cp1251ToCp866(static_cast<std::uint8_t>(c));
    if (++column == kWidth) {
      // A full line followed by a line break leaves no empty line behind.
      if (lineBreakAt(i)) i += 2;
      ++line;
      column = 0;
    }
  }
  stores.textFormatted = true;
  image.MakeRoom(area.size());
  image.Write(0, area);
  image.SetLength(area.size());
}

}  // namespace zq
