// The kinds without an HTML form: the graphic screen, the text area and source text.
#include <algorithm>
#include <cstring>

#include "core/CodePage866.h"
#include "core/ReadNumber.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"
#include "document/ZeroLines.h"

namespace zq::render {

namespace {

constexpr std::size_t kScreenFileSize = 4 + 1024;
constexpr std::size_t kTextFileSize = TextStore::kLines * TextStore::kLineLength;
constexpr std::size_t kCharsetNumberLimit = 256;  // bytes read behind ".CHARSET"

// The line of image byte i of the screen file: the header bytes (i < 4) without an index.
void WriteScreenByte(std::string& out, std::size_t i, std::uint8_t b) {
  Line line;
  if (i >= 4) line.Number(i - 4);
  line.Put(" \t ").Hex2(b).Put("h \r\n");
  line.AppendTo(out);
}

const ZeroLines& ZeroScreenBytes() {
  static const ZeroLines lines(static_cast<int>(kScreenFileSize),
                               [](std::string& out, int i) { WriteScreenByte(out, static_cast<std::size_t>(i), 0); });
  return lines;
}

}  // namespace

void ScreenListing(const RenderInput& in, std::string& out) {
  const std::uint8_t* image = PaddedImage(in.image, kScreenFileSize, 0);
  std::copy(image + 4, image + kScreenFileSize, in.stores.screen.bytes.begin());
  in.stores.screenLoaded = true;
  out.reserve(out.size() + kScreenFileSize * 13);
  AppendUnitLines(
      out, ZeroScreenBytes(), image, 1, 0, static_cast<int>(kScreenFileSize),
      [](std::string& o, int i, const std::uint8_t* b) { WriteScreenByte(o, static_cast<std::size_t>(i), *b); });
}

void TextAreaLines(const RenderInput& in, std::string& out) {
  const std::uint8_t* image = PaddedImage(in.image, kTextFileSize, 0x20);
  std::copy(image, image + kTextFileSize, in.stores.text.bytes.begin());
  out.reserve(out.size() + kTextFileSize + 2 * TextStore::kLines);
  for (int line = 0; line < TextStore::kLines; ++line) {
    const std::uint8_t* p = image + line * TextStore::kLineLength;
    Line text;
    for (int k = 0; k < TextStore::kLineLength; ++k) text.Put(static_cast<char>(Cp866ToCp1251Text(p[k])));
    text.Put("\r\n").AppendTo(out);
  }
  in.stores.textFormatted = true;
}

void SourceText(const RenderInput& in, std::string& out) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(in.image.View().data());
  std::size_t length = in.image.Length();
  if (length == 0) return;
  // A zero byte ends the visible text.
  if (const void* zero = std::memchr(bytes, 0, length))
    length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - bytes);
  out.reserve(out.size() + length);
  const char* text = reinterpret_cast<const char*>(bytes);
  // The text goes out a stretch at a time, each in the character set that holds
  // for it: a stretch ends only where a directive switches the set.
  bool cp866 = false;
  std::size_t written = 0;
  const auto writeUpTo = [&](std::size_t end) {
    if (!cp866) {
      out.append(text + written, end - written);
    } else {
      const std::size_t at = out.size();
      out.resize(at + (end - written));
      char* to = out.data() + at;
      for (std::size_t k = written; k < end; ++k) *to++ = static_cast<char>(Cp866ToCp1251Source(bytes[k]));
    }
    written = end;
  };
  constexpr std::string_view kDirective = ".CHARSET";
  for (std::size_t i = 0; i < length;) {
    const void* dot = std::memchr(text + i, '.', length - i);
    if (dot == nullptr) break;
    const auto stop = static_cast<std::size_t>(static_cast<const char*>(dot) - text);
    i = stop + 1;
    if (length - stop < kDirective.size() || text[i] != 'C' ||
        std::string_view(text + stop, kDirective.size()) != kDirective)
      continue;
    std::size_t from = stop + kDirective.size();
    std::size_t to = from;
    while (to < length && to - from < kCharsetNumberLimit && text[to] != '\r' && text[to] != '\n') ++to;
    const NumberRead number = ReadNumber(std::string_view(text + from, to - from), 0);
    // The set applies from the "." of the directive on.
    const bool next = number.value == 866 ? true : number.value == 1251 ? false : cp866;
    if (next != cp866) {
      writeUpTo(stop);
      cp866 = next;
    }
  }
  writeUpTo(length);
}

}  // namespace zq::render
