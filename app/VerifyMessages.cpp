#include "app/VerifyMessages.h"

#include <cstdio>

#include "core/Cp1251.h"
#include "link/Requests.h"

namespace zq {

namespace {

// The area and its unit in the words of the read dialog's log.
std::string Where(int area, int unit) {
  std::string_view name;
  switch (area) {
    case kAreaProgram: name = "программа, страница "_cp; break;
    case kAreaDecimal: name = "десятичные данные, блок "_cp; break;
    case kAreaBinary: name = "двоичные данные, блок "_cp; break;
    case kAreaText: name = "текст, строка "_cp; break;
    case kAreaNotepad: name = "блокнот, группа "_cp; break;
    default: name = "область, блок "_cp; break;
  }
  return std::string(name) + std::to_string(unit);
}

// A byte as the listings write it: upper-case hex with a trailing h.
std::string HexByte(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", byte);
  return text;
}

}  // namespace

std::string VerifyDifferenceText(const UnitDifference& d) {
  using Kind = UnitDifference::Kind;
  std::string text = std::string("Запись не подтверждена: "_cp) + Where(d.area, d.unit);
  switch (d.kind) {
    case Kind::kNone: return {};
    case Kind::kNotReadBack: return text + std::string(": не получено при считывании"_cp);
    case Kind::kShorter:
      return text + std::string(", байт "_cp) + std::to_string(d.byte) + std::string(": считано меньше"_cp);
    case Kind::kByte:
      return text + std::string(", байт "_cp) + std::to_string(d.byte) + std::string(": записано "_cp) +
             HexByte(d.written) + std::string(", считано "_cp) + HexByte(d.read);
  }
  return text;
}

std::string VerifyNotReadText() {
  return std::string("Запись не подтверждена: записанное не удалось считать обратно"_cp);
}

std::string VerifiedText(std::size_t units) {
  return std::string("Запись проверена: считано то же, что записано (блоков: "_cp) + std::to_string(units) + ")";
}

}  // namespace zq
