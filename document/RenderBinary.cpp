// Binary data: registers 1000..5095 of one byte, as a listing or an HTML table.
#include <algorithm>

#include "core/CodePage866.h"
#include "core/Cp1251.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"
#include "document/ZeroLines.h"

namespace zq::render {

namespace {

// The Unicode code point of a cp1251 byte, for a character reference.
int CodePoint(std::uint8_t c) { return c < 0x80 ? c : kCp1251High[c - 0x80]; }

// The line of register 1000 + i holding b; the register numbers all have four digits.
void WriteRegister(std::string& out, int i, std::uint8_t b, bool html) {
  const std::uint8_t c = Cp866ToCp1251Listing(b);
  const auto r = static_cast<unsigned>(BinaryStore::kFirstRegister + i);
  Line line;
  if (html) {
    line.Put("<TR><TD>").Digits<4>(r).Put("</TD><TD>").Byte3(b).Put("</TD><TD>").Hex2(b);
    line.Put("h</TD><TD>&#").Number(static_cast<std::uint64_t>(CodePoint(c))).Put(";</TD></TR>\r\n");
  } else {
    line.Digits<4>(r).Put(" \t ").Byte3(b).Put("\t ; ").Hex2(b).Put("h \t").Put(static_cast<char>(c));
    line.Put("\r\n");
  }
  line.AppendTo(out);
}

const ZeroLines& ZeroRegisters(bool html) {
  static const ZeroLinesByMode lines(BinaryStore::kRegisters,
                                     [](std::string& out, int i, bool page) { WriteRegister(out, i, 0, page); });
  return lines.For(html);
}

}  // namespace

void BinaryListing(const RenderInput& in, std::string& out, bool html) {
  constexpr std::size_t kSize = BinaryStore::kRegisters;
  const std::uint8_t* image = PaddedImage(in.image, kSize, 0);
  std::copy(image, image + kSize, in.stores.binary.bytes.begin());

  out.reserve(out.size() + kSize * (html ? 64 : 24));
  if (html) {
    AppendHtmlHead(out);
    out += "<H2>Двоичные данные ZQ</H2>\r\n"_cp;
    out +=
        "<TR>\r\n<TD ROWSPAN=2>Регистр</TD>\r\n<TD COLSPAN=2>Содержимое</TD>"
        "<TD ROWSPAN=2>Символ</TD></TR>\r\n\r\n"_cp;
    out += "<TR><TD>DEC</TD><TD>HEX</TD></TR>\r\n\r\n";
  }
  AppendUnitLines(out, ZeroRegisters(html), image, 1, 0, static_cast<int>(kSize),
                  [html](std::string& o, int r, const std::uint8_t* b) { WriteRegister(o, r, *b, html); });
  if (html) out += kHtmlDataTail;
}

}  // namespace zq::render
