/*
 * Turns the record of a difference into one line of text, adding only the details that its kind
 * calls for.
 */
#include "cli/WriteCheck.h"

#include <cstdio>

namespace zq::cli {
namespace {

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

std::string DescribeDifference(const UnitDifference& d) {
  using Kind = UnitDifference::Kind;
  if (d.kind == Kind::kNone) return {};
  const std::string where = AreaName(d.area) + " unit " + std::to_string(d.unit);
  // Returns before the byte number is added, as a unit that was not read back has no differing
  // byte.
  if (d.kind == Kind::kNotReadBack) return where + ": not read back";
  const std::string at = where + ", byte " + std::to_string(d.byte);
  if (d.kind == Kind::kShorter) return at + ": the unit read back is shorter";
  return at + ": written " + Hex(d.written) + ", read back " + Hex(d.read);
}

}  // namespace zq::cli
