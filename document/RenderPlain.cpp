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
  static const ZeroLines lines(static_cast<int>(kScreenFileSize), [](std::string& out, int i) {
    WriteScreenByte(out, static_cast<std::size_t>(i), 0);
  });
  return lines;
}

}  // namespace

void ScreenListing(const RenderInput& in, std::string& out) {
  const std::uint8_t* image = PaddedImage(in.image, kScreenFileSize, 0);
  std::copy(image + 4, image + kScreenFileSize, in.stores.screen.bytes.begin());
  in.stores.screenLoaded = true;
  out.reserve(out.size() + kScreenFileSize * 13);
  const ZeroLines& zeros = ZeroScreenBytes();
  for (std::size_t i = 0; i < kScreenFileSize;) {
    // Bytes of zeros (the padding of a short file among them) as the line writer wrote them once.
    const std::size_t zeroBytes = LeadingZeroBytes(image + i, kScreenFileSize - i);
    if (zeroBytes > 0) {
      zeros.Append(out, static_cast<int>(i), static_cast<int>(i + zeroBytes));
      i += zeroBytes;
      continue;
    }
    WriteScreenByte(out, i, image[i]);
    ++i;
  }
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
  bool cp866 = false;
  std::size_t i = 0;
  while (i < length) {
    // Up to the next "." the character set cannot change.
    const void* dot = std::memchr(text + i, '.', length - i);
    std::size_t stop = dot ? static_cast<std::size_t>(static_cast<const char*>(dot) - text) : length;
    if (!cp866) {
      out.append(text + i, stop - i);
    } else {
      for (std::size_t k = i; k < stop; ++k)
        out.push_back(static_cast<char>(Cp866ToCp1251Source(bytes[k])));
    }
    if (stop == length) break;
    constexpr std::string_view kDirective = ".CHARSET";
    if (length - stop >= kDirective.size() &&
        std::string_view(text + stop, kDirective.size()) == kDirective) {
      std::size_t from = stop + kDirective.size();
      std::size_t to = from;
      while (to < length && to - from < kCharsetNumberLimit && text[to] != '\r' && text[to] != '\n')
        ++to;
      NumberRead number = ReadNumber(std::string_view(text + from, to - from), 0);
      if (number.value == 866) cp866 = true;
      else if (number.value == 1251) cp866 = false;
    }
    out.push_back('.');
    i = stop + 1;
  }
}

}  // namespace zq::render
