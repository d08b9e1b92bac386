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

// Digits<3> keeps only the low three decimal digits, so `r` must lie in 0..999; 7 gives "007".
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
  // Both forms are built on the first call and kept. They go through WriteRegister too, so a
  // copied zero line matches one formatted from the file.
  static const ZeroLinesByMode lines(
      DecimalStore::kRegisters, [](std::string& out, int r, bool page) { WriteRegister(out, r, kZeroNumber, page); });
  return lines.For(html);
}

}  // namespace

void DecimalListing(const RenderInput& in, std::string& out, bool html) {
  constexpr std::size_t kSize = kNumberSize * DecimalStore::kRegisters;
  // Bytes past the file's length are zeroed first: a 20-byte file fills registers 0 and 1 and half
  // of 2, and the rest read as zero, not as leftovers in the buffer.
  const std::uint8_t* image = PaddedImage(in.image, kSize, 0);
  std::copy(image, image + kSize, in.stores.decimal.bytes.begin());

  // Only an estimate per line; a longer text still fits, at the cost of a reallocation.
  out.reserve(out.size() + DecimalStore::kRegisters * (html ? 48 : 24));
  if (html) {
    AppendHtmlHead(out);
    out += "<H2>Десятичные данные ZQ</H2>\r\n"_cp;
    out += "<TR>\r\n<TD>Регистр</TD>\r\n<TD>Содержимое</TD></TR>\r\n\r\n"_cp;
  }
  // Units start at 0, so the unit number is also the register number.
  AppendUnitLines(out, ZeroRegisters(html), image, kNumberSize, 0, DecimalStore::kRegisters,
                  [html](std::string& o, int r, const std::uint8_t* number) { WriteRegister(o, r, number, html); });
  if (html) out += kHtmlDataTail;
}

}  // namespace zq::render
