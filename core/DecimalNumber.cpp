#include "core/DecimalNumber.h"

#include <algorithm>  // std::min
#include <array>
#include <bit>  // std::countl_zero, std::countr_zero
#include <cstdint>
#include <cstring>  // std::memcpy
#include <string>

namespace zq {

namespace {

constexpr int kDigits = 12;
constexpr std::size_t kMantissaLimit = 14;  // digits and commas kept by the scan
constexpr std::size_t kExponentLimit = 4;   // exponent digits kept by the scan
constexpr int kMaxExponent = 99;
constexpr int kMinExponent = -99;
constexpr int kLastFixedExponent = 7;  // 1..7 are written without "E"

// The two digit characters of a byte of the field, a nibble above 9 shown as 0.
constexpr std::array<std::array<char, 2>, 256> kDigitPairs = [] {
  std::array<std::array<char, 2>, 256> pairs{};
  for (int b = 0; b < 256; ++b) {
    const int high = b >> 4, low = b & 15;
    pairs[b] = {static_cast<char>('0' + (high > 9 ? 0 : high)), static_cast<char>('0' + (low > 9 ? 0 : low))};
  }
  return pairs;
}();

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

// The bytes of a number: its sign, twelve BCD digits with the first in the top
// nibble of 48 bits (nonzero), and its exponent before the range is applied.
DecimalNumber Pack(bool negative, std::uint64_t field, int exponent) {
  DecimalNumber bytes{};
  if (exponent < kMinExponent) return bytes;
  if (exponent > kMaxExponent) exponent = 0;
  bytes[0] = negative ? 0x80 : 0x00;
  for (int i = 0; i < kDigits / 2; ++i)
    bytes[1 + i] = static_cast<std::uint8_t>(field >> (8 * (kDigits / 2 - 1 - i)));
  bytes[7] = static_cast<std::uint8_t>(static_cast<std::int8_t>(exponent));
  return bytes;
}

bool IsDigit(unsigned char ch) { return static_cast<unsigned char>(ch - '0') <= 9; }

// The form the listings write, read straight: blanks, an optional "-", a first
// digit 1..9, at most twelve digits with at most one comma among or after them,
// and an optional "E" with an optional "-" and at most four digits, then the
// end of the number. Anything else (zeros in front, more digits than the field
// holds, a blank that does not end the number) is left to the full scan: false.
bool ReadWrittenForm(std::string_view text, std::size_t p, bool blankEndsNumber, ParsedDecimal& result) {
  const std::size_t size = text.size();
  const auto at = [&text, size](std::size_t i) -> unsigned char {
    return i < size ? static_cast<unsigned char>(text[i]) : 0;
  };
  while (p < size && kScanClass[at(p)] == ScanClass::Blank) ++p;
  const bool negative = at(p) == '-';
  if (negative) ++p;
  if (!IsDigit(at(p)) || at(p) == '0') return false;
  std::uint64_t field = 0;
  int digits = 0, front = -1;
  for (;; ++p) {
    const unsigned char ch = at(p);
    if (IsDigit(ch)) {
      if (digits == kDigits) return false;
      field = field << 4 | (ch - '0');
      ++digits;
    } else if (ch == ',' && front < 0) {
      front = digits;
    } else {
      break;
    }
  }
  field <<= 4 * (kDigits - digits);
  int exponent = (front < 0 ? digits : front) - 1;
  bool seen = negative || blankEndsNumber;
  if ((at(p) | 0x20) == 'e') {
    ++p;
    seen = true;
    const bool exponentNegative = at(p) == '-';
    if (exponentNegative) ++p;
    int value = 0, length = 0;
    for (; IsDigit(at(p)); ++p, ++length) {
      if (length == static_cast<int>(kExponentLimit)) return false;
      value = value * 10 + (at(p) - '0');
    }
    exponent += exponentNegative ? -value : value;
  }
  if (p < size) {
    const ScanClass next = kScanClass[at(p)];
    if (next != ScanClass::End && !(next == ScanClass::Blank && seen)) return false;
  }
  result.position = p;
  result.bytes = Pack(negative, field, exponent);
  return true;
}

}  // namespace

FormattedDecimal FormatDecimal(const std::uint8_t* bytes) {
  FormattedDecimal result;
  result.negative = DecimalIsNegative(bytes);
  char text[kDecimalTextLimit];
  result.digits.assign(text, FormatDecimalDigits(bytes, text));
  return result;
}

std::size_t FormatDecimalDigits(const std::uint8_t* bytes, char* out) {
  // 0..99 and 157..255 are the valid encodings; 100..156 are read the same
  // way, as a signed byte, so the listing shows what the byte holds.
  const int e = static_cast<std::int8_t>(bytes[7]);

  // The twelve digit characters, a nibble above 9 read as 0, two per byte from
  // a table; and the digits up to the last nonzero one, found on the 48-bit
  // field at once rather than digit by digit (a listing formats 65536 numbers).
  char digits[kDigits];
  std::uint64_t field = 0;
  for (int i = 0; i < kDigits / 2; ++i) {
    std::memcpy(digits + 2 * i, kDigitPairs[bytes[1 + i]].data(), 2);
    field = field << 8 | bytes[1 + i];
  }
  constexpr std::uint64_t kNibbleLow = 0x111111111111u;  // the lowest bit of each of the 12 nibbles
  const std::uint64_t nonzero = (field | field >> 1 | field >> 2 | field >> 3) & kNibbleLow;
  const std::uint64_t aboveNine = (field >> 3) & (field >> 2 | field >> 1) & kNibbleLow;
  const std::uint64_t shown = nonzero & ~aboveNine;  // nibbles 1..9; the last digit is the lowest nibble
  const int used = shown == 0 ? 0 : kDigits - std::countr_zero(shown) / 4;

  const int front = (e >= 1 && e <= kLastFixedExponent) ? e + 1 : 1;  // digits before the mark
  const int end = std::max(used, front);
  char* p = out;
  std::memcpy(p, digits, static_cast<std::size_t>(front));
  p += front;
  if (end > front) {
    *p++ = ',';
    std::memcpy(p, digits + front, static_cast<std::size_t>(end - front));
    p += end - front;
  }
  if (e < 0 || e > kLastFixedExponent) {
    *p++ = 'E';
    unsigned magnitude = static_cast<unsigned>(e < 0 ? -e : e);
    if (e < 0) *p++ = '-';
    if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
    if (magnitude >= 10) *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  }
  return static_cast<std::size_t>(p - out);
}

ParsedDecimal ParseDecimal(std::string_view text, std::size_t position, bool blankEndsNumber) {
  // One look at each character: the digits and commas of the mantissa (the
  // first fourteen of them) go straight into the field as they are scanned.
  // The field holds twelve BCD digits, the first in the top nibble of 48 bits;
  // zeros before the first other digit are not taken, except the one a comma
  // stands for when no digit came before it (",5").
  std::uint64_t field = 0;
  int taken = 0;  // digits the field took, also those past its twelve
  int exponent = 0;
  bool comma = false;
  std::size_t mantissaLength = 0;
  int exponentDigits = 0;
  std::size_t exponentLength = 0;
  bool mantissaNegative = false, exponentNegative = false, inExponent = false, seen = false;

  const std::size_t size = text.size();
  std::size_t p = std::min(position, size);
  ParsedDecimal result;
  if (ReadWrittenForm(text, p, blankEndsNumber, result)) return result;
  for (; p < size; ++p) {
    const unsigned char ch = static_cast<unsigned char>(text[p]);
    switch (kScanClass[ch]) {
      case ScanClass::End: goto scanned;
      case ScanClass::Blank:
        if (seen) goto scanned;
        break;
      case ScanClass::Minus:
        (inExponent ? exponentNegative : mantissaNegative) = true;
        seen = true;
        break;
      case ScanClass::Digit: {
        const unsigned digit = ch - '0';
        if (inExponent) {
          if (exponentLength < kExponentLimit) {
            exponentDigits = exponentDigits * 10 + static_cast<int>(digit);
            ++exponentLength;
          }
        } else if (mantissaLength < kMantissaLimit) {
          ++mantissaLength;
          if (digit != 0 || taken > 0) {
            if (taken < kDigits) field |= std::uint64_t{digit} << (4 * (kDigits - 1 - taken));
            ++taken;
          }
        }
        if (blankEndsNumber) seen = true;
        break;
      }
      case ScanClass::Comma:
        if (mantissaLength < kMantissaLimit) {
          ++mantissaLength;
          if (taken == 0) ++taken;  // the zero digit, already in the field
          exponent = taken - 1;
          comma = true;
        }
        break;
      case ScanClass::Exponent:
        inExponent = true;
        seen = true;
        break;
      case ScanClass::Other: break;  // a character the number ignores
    }
  }
scanned:
  if (!comma) exponent = taken - 1;

  result.position = p;
  if (field == 0) return result;
  // Normalized: the leading zero digits shifted out, the exponent following.
  constexpr int kUnusedBits = 64 - 4 * kDigits;
  const int shifts = (std::countl_zero(field) - kUnusedBits) / 4;
  field <<= 4 * shifts;
  exponent -= shifts;
  exponent += exponentNegative ? -exponentDigits : exponentDigits;
  result.bytes = Pack(mantissaNegative, field, exponent);
  return result;
}

}  // namespace zq
