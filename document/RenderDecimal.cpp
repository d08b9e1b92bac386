// Decimal data: 1000 registers of 8 bytes, as a listing or an HTML table.
#include <algorithm>

#include "core/Cp1251.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"
#include "document/ZeroLines.h"

namespace zq::render {

namespace {

constexpr std::size_t kNumberSize = 8;
constexpr std::uint8_t kZeroNumber[kNumberSize] = {};

void WriteRegister(std::string& out, int r, const std::uint8_t* number, bool html) {
  Line line;
  if (html) {
    line.Put("<TR><TD>").Digits<3>(static_cast<unsigned>(r)).Put("</TD><TD>");
    line.Decimal(number, "-", " ").Put("</TD></TR>\r\n");
  } else {
    line.Digits<3>(static_cast<unsigned>(r)).Decimal(number, " \t-", " \t ").Put("\r\n");
  }
  line.AppendTo(out);
}

const ZeroLines& ZeroRegisters(bool html) {
  static const ZeroLines text(DecimalStore::kRegisters,
                              [](std::string& out, int r) { WriteRegister(out, r, kZeroNumber, false); });
  static const ZeroLines page(DecimalStore::kRegisters,
                              [](std::string& out, int r) { WriteRegister(out, r, kZeroNumber, true); });
  return html ? page : text;
}

}  // namespace

void DecimalListing(const RenderInput& in, std::string& out, bool html) {
  constexpr std::size_t kSize = kNumberSize * DecimalStore::kRegisters;
  const std::uint8_t* image = PaddedImage(in.image, kSize, 0);
  std::copy(image, image + kSize, in.stores.decimal.bytes.begin());

  out.reserve(out.size() + DecimalStore::kRegisters * (html ? 48 : 24));
  if (html) {
    AppendHtmlHead(out);
    out += "<H2>Десятичные данные ZQ</H2>\r\n"_cp;
    out += "<TR>\r\n<TD>Регистр</TD>\r\n<TD>Содержимое</TD></TR>\r\n\r\n"_cp;
  }
  const ZeroLines& zeros = ZeroRegisters(html);
  for (int r = 0; r < DecimalStore::kRegisters;) {
    const std::uint8_t* number = image + kNumberSize * static_cast<std::size_t>(r);
    // Registers of zeros (the padding of a short file among them) as the line writer wrote them once.
    const auto zeroRegisters =
        static_cast<int>(LeadingZeroBytes(number, kSize - kNumberSize * static_cast<std::size_t>(r)) / kNumberSize);
    if (zeroRegisters > 0) {
      zeros.Append(out, r, r + zeroRegisters);
      r += zeroRegisters;
      continue;
    }
    WriteRegister(out, r, number, html);
    ++r;
  }
  if (html) out += kHtmlDataTail;
}

}  // namespace zq::render
