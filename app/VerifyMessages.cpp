/*
 * Words the outcome of a write check as cp1251 text. A difference is put together from a fixed
 * opening, the place given by Where and an ending chosen by its kind; empty text means there is no
 * difference to tell.
 */
#include "app/VerifyMessages.h"

#include "core/Cp1251.h"
#include "core/HexText.h"
#include "link/Requests.h"

namespace zq {

namespace {

// The area and its unit, named as the read dialog's log names them.
std::string Where(int area, int unit) {
  std::string_view name;
  switch (area) {
    case kAreaProgram: name = "программа, страница "_cp; break;
    case kAreaDecimal: name = "десятичные данные, блок "_cp; break;
    case kAreaBinary: name = "двоичные данные, блок "_cp; break;
    case kAreaText: name = "текст, строка "_cp; break;
    case kAreaNotepad: name = "блокнот, группа "_cp; break;
    // An area outside the five known ones still gets a general name, so the message keeps its unit
    // number.
    default: name = "область, блок "_cp; break;
  }
  return std::string(name) + std::to_string(unit);
}

}  // namespace

std::string VerifyDifferenceText(const UnitDifference& d) {
  // Built by appending: a std::string constructed straight from a cp1251 literal crashes clang 14.
  using Kind = UnitDifference::Kind;
  if (d.kind == Kind::kNone) return {};
  std::string text;
  text += "Запись не подтверждена: "_cp;
  text += Where(d.area, d.unit);
  // kNone has already returned above. Its case stays because the switch has no default, which lets
  // a compiler warn when a new kind is not handled.
  switch (d.kind) {
    case Kind::kNone: break;
    case Kind::kNotReadBack: text += ": не получено при считывании"_cp; break;
    case Kind::kShorter:
      text += ", байт "_cp;
      text += std::to_string(d.byte);
      text += ": считано меньше"_cp;
      break;
    case Kind::kByte:
      text += ", байт "_cp;
      text += std::to_string(d.byte);
      text += ": записано "_cp;
      text += ListingHex(d.written);
      text += ", считано "_cp;
      text += ListingHex(d.read);
      break;
  }
  return text;
}

std::string VerifyNotReadText() {
  std::string text;
  text += "Запись не подтверждена: записанное не удалось считать обратно"_cp;
  return text;
}

// The message says blocks whatever the area: 3 units end it with "(блоков: 3)".
std::string VerifiedText(std::size_t units) {
  std::string text;
  text += "Запись проверена: считано то же, что записано (блоков: "_cp;
  text += std::to_string(units);
  text += ")";
  return text;
}

}  // namespace zq
