#include "core/DecimalNumber.h"

#include <algorithm>  // std::min
#include <array>
#include <cstdint>
#include <string>

namespace zq {

namespace {

constexpr int kDigits = 12;
constexpr std::size_t kMantissaLimit = 14;  // digits and commas kept by the scan
constexpr std::size_t kExponentLimit = 4;   // exponent digits kept by the scan
constexpr int kMaxExponent = 99;
constexpr int kMinExponent = -99;
constexpr int kLastFixedExponent = 7;       // 1..7 are written without "E"

// What each character means to the scan of a number, looked up once per character.
enum class ScanClass : std::uint8_t { Other, End, Blank, Minus, Digit, Comma, Exponent };

constexpr std::array<ScanClass, 256> kScanClass = [] {
  std::array<ScanClass, 256> classes{};
  classes['\r'] = classes['\n'] = classes[';'] = ScanClass::End;
  classes[' '] = classes['\t'] = ScanClass::Blank;
  classes['-'] = ScanClass::Minus;
  for (char d = '0'; d <= '9'; ++d) classes[static_cast<unsigned char>(d)] = ScanClass::Digit;
  classes[','] = ScanClass::Comma;
  classes['E'] = classes['e'] = ScanClass::Exponent;
  return classes;
}();

}  // namespace

FormattedDecimal FormatDecimal(const std::uint8_t* bytes) {
  FormattedDecimal result;
  result.negative = bytes[0] == 0x80;
  // 0..99 and 157..255 are the valid encodings; 100..156 are read the same
  // way, as a signed byte, so the listing shows what the byte holds.
  int e = static_cast<std::int8_t>(bytes[7]);

  char digits[kDigits];
  for (int i = 0; i < kDigits; ++i) {
    int nibble = (i % 2 == 0) ? bytes[1 + i / 2] >> 4 : bytes[1 + i / 2] & 0x0F;
    digits[i] = nibble > 9 ? '0' : static_cast<char>('0' + nibble);
  }
  int front = (e >= 1 && e <= kLastFixedExponent) ? e + 1 : 1;  // digits before the mark
  int end = kDigits;
  while (end > front && digits[end - 1] == '0') --end;

  std::string& text = result.digits;
  text.assign(digits, static_cast<std::size_t>(front));
  if (end > front) {
    text += ',';
    text.append(digits + front, static_cast<std::size_t>(end - front));
  }
  if (e < 0 || e > kLastFixedExponent) {
    text += 'E';
    text += std::to_string(e);
  }
  return result;
}

ParsedDecimal ParseDecimal(std::string_view text, std::size_t position, bool blankEndsNumber) {
  // 1-2: scan the number's characters.
  char mantissa[kMantissaLimit];
  std::size_t mantissaLength = 0;
  int exponentDigits = 0;
  std::size_t exponentLength = 0;
  bool mantissaNegative = false, exponentNegative = false, inExponent = false, seen = false;

  std::size_t p = std::min(position, text.size());
  for (; p < text.size(); ++p) {
    const char ch = text[p];
    const ScanClass kind = kScanClass[static_cast<unsigned char>(ch)];
    if (kind == ScanClass::End || (kind == ScanClass::Blank && seen)) break;
    switch (kind) {
      case ScanClass::Minus:
        (inExponent ? exponentNegative : mantissaNegative) = true;
        seen = true;
        break;
      case ScanClass::Digit:
        if (inExponent) {
          if (exponentLength < kExponentLimit) {
            exponentDigits = exponentDigits * 10 + (ch - '0');
            ++exponentLength;
          }
        } else if (mantissaLength < kMantissaLimit) {
          mantissa[mantissaLength++] = ch;
        }
        if (blankEndsNumber) seen = true;
        break;
      case ScanClass::Comma:
        if (mantissaLength < kMantissaLimit) mantissa[mantissaLength++] = ch;
        break;
      case ScanClass::Exponent:
        inExponent = true;
        seen = true;
        break;
      default: break;  // a blank before the number, or a character it ignores
    }
  }

  // 3: take the digits into the field.
  char field[kDigits];
  for (char& d : field) d = '0';
  int taken = 0;
  int exponent = 0;
  bool comma = false;
  auto take = [&](char d) {
    if (taken < kDigits) field[taken] = d;
    ++taken;
  };
  for (std::size_t i = 0; i < mantissaLength; ++i) {
    char ch = mantissa[i];
    if (ch == ',') {
      if (taken == 0) take('0');  // ",5": the field starts with a zero digit
      exponent = taken - 1;
      comma = true;
    } else if (ch != '0' || taken > 0) {
      take(ch);
    }
  }
  if (!comma) exponent = taken - 1;

  // 4: normalize.
  int shifts = 0;
  while (shifts < kDigits && field[0] == '0') {
    for (int i = 0; i + 1 < kDigits; ++i) field[i] = field[i + 1];
    field[kDigits - 1] = '0';
    --exponent;
    ++shifts;
  }
  bool zero = shifts == kDigits;

  // 5-7: exponent, range and bytes.
  exponent += exponentNegative ? -exponentDigits : exponentDigits;
  ParsedDecimal result;
  result.position = p;
  if (zero || exponent < kMinExponent) return result;
  if (exponent > kMaxExponent) exponent = 0;
  result.bytes[0] = mantissaNegative ? 0x80 : 0x00;
  for (int i = 0; i < kDigits; i += 2)
    result.bytes[1 + i / 2] = static_cast<std::uint8_t>((field[i] - '0') * 16 + (field[i + 1] - '0'));
  result.bytes[7] = static_cast<std::uint8_t>(static_cast<std::int8_t>(exponent));
  return result;
}

}  // namespace zq
