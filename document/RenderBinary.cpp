// Binary data: registers 1000..5095 of one byte, as a listing or an HTML table.
#include <algorithm>

#include "core/CodePage866.h"
#include "core/Cp1251.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"

namespace zq::render {

namespace {

// The Unicode code point of a cp1251 byte, for a character reference.
int CodePoint(std::uint8_t c) { return c < 0x80 ? c : kCp1251High[c - 0x80]; }

}  // namespace

void BinaryListing(const RenderInput& in, std::string& out, bool html) {
  constexpr std::size_t kSize = BinaryStore::kRegisters;
  const std::uint8_t* image = PaddedImage(in.image, kSize, 0);
  std::copy(image, image + kSize, in.stores.binary.bytes.begin());

  out.reserve(out.size() + kSize * (html ? 64 : 24));
  if (html) {
    AppendHtmlHead(out);
    out += "<H2>Двоичные данные ZQ</H2>\r\n"_cp;
    out += "<TR>\r\n<TD ROWSPAN=2>Регистр</TD>\r\n<TD COLSPAN=2>Содержимое</TD>"
           "<TD ROWSPAN=2>Символ</TD></TR>\r\n\r\n"_cp;
    out += "<TR><TD>DEC</TD><TD>HEX</TD></TR>\r\n\r\n";
  }
  for (std::size_t i = 0; i < kSize; ++i) {
    const std::uint8_t b = image[i];
    const std::uint8_t c = Cp866ToCp1251Listing(b);
    const auto r = static_cast<std::int64_t>(BinaryStore::kFirstRegister + i);
    if (html) {
      out += "<TR><TD>";
      AppendNumber(out, r);
      out += "</TD><TD>";
      AppendNumber(out, b, 3, ' ');
      out += "</TD><TD>";
      AppendHex2(out, b);
      out += "h</TD><TD>&#";
      AppendNumber(out, CodePoint(c));
      out += ";</TD></TR>\r\n";
    } else {
      AppendNumber(out, r);
      out += " \t ";
      AppendNumber(out, b, 3, ' ');
      out += "\t ; ";
      AppendHex2(out, b);
      out += "h \t";
      out.push_back(static_cast<char>(c));
      out += "\r\n";
    }
  }
  if (html) out += kHtmlDataTail;
}

}  // namespace zq::render
