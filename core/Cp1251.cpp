/*
 * Converts whole texts between code page 1251 and UTF-8, and between LF and CR LF line ends. Each
 * function builds a new string in one pass and leaves its input alone.
 */
#include "core/Cp1251.h"

namespace zq {

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const Utf8Of1251& u = kUtf8Of1251[static_cast<unsigned char>(ch)];
    out.append(u.bytes, u.size);
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += text[i++];
      continue;
    }
    // A stray continuation byte (80h..BFh) or a byte from F8h up gives -1 and so fails at once.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    bool ok = extra > 0;
    // D0h 90h, for example, gives 10h, then 10h << 6 | 10h = 0410h, which is written as C0h.
    char32_t c = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cont & 0x3F);
    }
    // Only one byte is used up, so the next is tried as a lead byte itself.
    if (!ok) {  // not UTF-8: keep the byte as it is
      out += text[i++];
      continue;
    }
    int byte = Cp1251FromCodePoint(c);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += 1 + extra;
  }
  return out;
}

std::string CrLfToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR with no LF behind it is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string LfToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Checks the input, not the output, so an existing CR LF gains no second CR.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace zq
