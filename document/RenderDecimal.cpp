// Decimal data: 1000 registers of 8 bytes, as a listing or an HTML table.
#include <algorithm>

#include "core/Cp1251.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"

namespace zq::render {

void DecimalListing(const RenderInput& in, std::string& out, bool html) {
  constexpr std::size_t kSize = 8 * DecimalStore::kRegisters;
  const std::uint8_t* image = PaddedImage(in.image, kSize, 0);
  std::copy(image, image + kSize, in.stores.decimal.bytes.begin());

  out.reserve(out.size() + DecimalStore::kRegisters * (html ? 48 : 24));
  if (html) {
    AppendHtmlHead(out);
    out += "<H2>Десятичные данные ZQ</H2>\r\n"_cp;
    out += "<TR>\r\n<TD>Регистр</TD>\r\n<TD>Содержимое</TD></TR>\r\n\r\n"_cp;
  }
  for (int r = 0; r < DecimalStore::kRegisters; ++r) {
    const std::uint8_t* number = image + 8 * r;
    if (html) {
      out += "<TR><TD>";
      AppendNumber(out, r, 3);
      out += "</TD><TD>";
      AppendDecimal(out, number, "-", " ");
      out += "</TD></TR>\r\n";
    } else {
      AppendNumber(out, r, 3);
      AppendDecimal(out, number, " \t-", " \t ");
      out += "\r\n";
    }
  }
  if (html) out += kHtmlDataTail;
}

}  // namespace zq::render
