#include "core/ReadNumber.h"

#include <algorithm>  // std::min

namespace zq {

namespace {

constexpr std::size_t kMaxDigits = 255;  // digits collected; further ones are read and dropped

/// 0..15 for a hex digit of either case, else -1.
int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

/// The base that a consuming mark (H, O, Q, T) sets, or 0.
int ConsumingMark(char ch) {
  switch (ch) {
    case 'H':
    case 'h': return 16;
    case 'O':
    case 'o': return 8;
    case 'Q':
    case 'q': return 4;
    case 'T':
    case 't': return 3;
    default: return 0;
  }
}

}  // namespace

NumberRead ReadNumber(std::string_view line, std::size_t position, const BadNumberSink& onBadDigit) {
  line = line.substr(0, std::min(line.find('\0'), line.size()));
  std::size_t p = std::min(position, line.size());
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  if (p == line.size()) return {-1, p};

  char kept[kMaxDigits];
  std::size_t count = 0;
  int base = 10;
  bool atLineEnd = false;
  for (;;) {
    if (p == line.size()) {
      atLineEnd = true;
      break;
    }
    char ch = line[p];
    if (ch == ';' || ch == '\r' || ch == '\n') {
      atLineEnd = true;
      break;
    }
    if (int mark = ConsumingMark(ch)) {
      base = mark;
      ++p;
      break;
    }
    if (ch == 'D' || ch == 'd') base = 10;
    else if (ch == 'B' || ch == 'b') base = 2;
    else if (HexValue(ch) < 0) break;  // a blank behind the digits, or any other character
    if (count < kMaxDigits) kept[count++] = ch;
    ++p;
  }

  const std::string_view digits(kept, count);
  if (digits.empty()) return {atLineEnd ? -1 : 0, p};  // 0: stopped with no progress
  // In base 10 a D, in base 2 a B ends the digits: there it is the mark.
  std::uint32_t value = 0;
  for (char ch : digits) {
    if ((base == 2 && (ch == 'B' || ch == 'b')) || (base == 10 && (ch == 'D' || ch == 'd'))) break;
    int v = HexValue(ch);
    if (v >= base) {
      if (onBadDigit) onBadDigit(digits);
      break;
    }
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(v);
  }
  return {static_cast<std::int32_t>(value), p};
}

}  // namespace zq
