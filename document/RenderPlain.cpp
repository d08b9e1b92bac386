// The kinds without an HTML form: the graphic screen, the text area and source text.
#include <algorithm>
#include <cstring>

#include "core/CodePage866.h"
#include "core/ReadNumber.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"

namespace zq::render {

namespace {

constexpr std::size_t kScreenFileSize = 4 + 1024;
constexpr std::size_t kTextFileSize = TextStore::kLines * TextStore::kLineLength;
constexpr std::size_t kCharsetNumberLimit = 256;  // bytes read behind ".CHARSET"

}  // namespace

void ScreenListing(const RenderInput& in, std::string& out) {
  const std::uint8_t* image = PaddedImage(in.image, kScreenFileSize, 0);
  std::copy(image + 4, image + kScreenFileSize, in.stores.screen.bytes.begin());
  in.stores.screenLoaded = true;
  out.reserve(out.size() + kScreenFileSize * 13);
  for (std::size_t i = 0; i < kScreenFileSize; ++i) {
    if (i >= 4) AppendNumber(out, static_cast<std::int64_t>(i - 4));
    out += " \t ";
    AppendHex2(out, image[i]);
    out += "h \r\n";
  }
}

void TextAreaLines(const RenderInput& in, std::string& out) {
  const std::uint8_t* image = PaddedImage(in.image, kTextFileSize, 0x20);
  std::copy(image, image + kTextFileSize, in.stores.text.bytes.begin());
  out.reserve(out.size() + kTextFileSize + 2 * TextStore::kLines);
  for (int line = 0; line < TextStore::kLines; ++line) {
    const std::uint8_t* p = image + line * TextStore::kLineLength;
    for (int k = 0; k < TextStore::kLineLength; ++k)
      out.push_back(static_cast<char>(Cp866ToCp1251Text(p[k])));
    out += "\r\n";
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
