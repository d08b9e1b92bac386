/*
 * Builds the spellings of all 256 instruction codes and finds a code from its compact key.
 * Compile-time rows are expanded into fixed text slots, then the keys are sorted beside the table
 * with their codes in parallel. Both look-ups cut a run out of the sorted keys by binary search
 * and judge by its length: one key settles the code, while several leave it open. Table and index
 * are one object, made on the first call and only read afterwards.
 */
#include "core/InstructionTable.h"

#include <algorithm>  // std::sort, std::equal_range
#include <cstring>    // std::memcpy
#include <string>

#include "core/Cp1251.h"
#include "core/HexText.h"

namespace zq {

namespace {

/// Fifteen codes base+0 … base+E that share one spelling followed by the
/// register digit 0–9, A–E.
struct FamilyRow {
  // The low nibble is zero, so adding the register digit gives the code: 40h and digit A make 4Ah.
  std::uint8_t base;
  std::string_view latin;
  // HTML text in cp1251: signs outside the code page are written as entities, and "<" has to be
  // escaped as "&lt;".
  std::string_view display;
  std::string_view key;
};

/// One code with its own spelling.
struct CodeRow {
  std::uint8_t code;
  std::string_view latin;
  std::string_view display;
  // The Latin form with its blanks removed, so that "K X>=0" is looked up as "KX>=0".
  std::string_view key;
  OperandKind kind;
};

// The trailing blank belongs to the Latin and display forms, since the digit is appended directly;
// the key has none.
constexpr FamilyRow kFamilies[] = {
    {0x40, "M ", "П "_cp, "M"},
    {0x60, "RM ", "ИП "_cp, "RM"},
    {0x70, "K X!=0 ", "K x&ne;0 "_cp, "KX!=0"},
    {0x80, "K GOTO ", "K БП "_cp, "KGOTO"},
    {0x90, "K X>=0 ", "K x&ge;0 "_cp, "KX>=0"},
    {0xA0, "K GSB ", "K ПП "_cp, "KGSB"},
    {0xB0, "K M ", "K П "_cp, "KM"},
    {0xC0, "K X<0 ", "K x&lt;0 "_cp, "KX<0"},
    {0xD0, "K RM ", "K ИП "_cp, "KRM"},
    {0xE0, "K X=0 ", "K x=0 "_cp, "KX=0"},
};

// These codes all get the key "?", which therefore never names a single code in either look-up.
constexpr std::uint8_t kUnassigned[] = {0x1F, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x3C,
                                        0x3D, 0x3E, 0x3F, 0x5F, 0xF0, 0xF5, 0xFF};

using K = OperandKind;

// Together with the ten digits, the families and the unassigned codes, these rows cover each code
// exactly once. A code listed twice would keep the form written last, and one left out would have
// an empty key.
constexpr CodeRow kCodes[] = {
    {0x0A, ",", ","_cp, ",", K::None},
    {0x0B, "+/-", "/-/"_cp, "+/-", K::None},
    {0x0C, "EE", "ВП"_cp, "EE", K::None},
    {0x0D, "CX", "Cx"_cp, "CX", K::None},
    {0x0E, "ENT", "B&uarr;"_cp, "ENT", K::None},
    {0x0F, "F ANS", "F Bx"_cp, "FANS", K::None},
    {0x10, "+", "+"_cp, "+", K::None},
    {0x11, "-", "-"_cp, "-", K::None},
    {0x12, "*", "&times;"_cp, "*", K::None},
    {0x13, "/", "&divide;"_cp, "/", K::None},
    {0x14, "<->", "&harr;"_cp, "<->", K::None},
    {0x15, "F 10^X", "F 10<sup>x</sup>"_cp, "F10^X", K::None},
    {0x16, "F EXP", "F e<sup>x</sup>"_cp, "FEXP", K::None},
    {0x17, "F LG", "F lg"_cp, "FLG", K::None},
    {0x18, "F LN", "F ln"_cp, "FLN", K::None},
    {0x19, "F ARCSIN", "F arcsin"_cp, "FARCSIN", K::None},
    {0x1A, "F ARCCOS", "F arccos"_cp, "FARCCOS", K::None},
    {0x1B, "F ARCTG", "F arctg"_cp, "FARCTG", K::None},
    {0x1C, "F SIN", "F sin"_cp, "FSIN", K::None},
    {0x1D, "F COS", "F cos"_cp, "FCOS", K::None},
    {0x1E, "F TG", "F tg"_cp, "FTG", K::None},
    {0x20, "F PI", "F &pi;"_cp, "FPI", K::None},
    {0x21, "F SQRT", "F &radic;"_cp, "FSQRT", K::None},
    {0x22, "F X^2", "F x<sup>2</sup>"_cp, "FX^2", K::None},
    {0x23, "F 1/X", "F 1/x"_cp, "F1/X", K::None},
    {0x24, "F X^Y", "F x<sup>y</sup>"_cp, "FX^Y", K::None},
    {0x25, "F R", "F O"_cp, "FR", K::None},
    {0x26, "K M->D", "K М&rarr;Г"_cp, "KM->D", K::None},
    {0x27, "K -", "K -"_cp, "K-", K::None},
    {0x28, "K PRGM", "K ИПРГ"_cp, "KPRGM", K::None},
    {0x29, "K /", "K &divide;"_cp, "K/", K::None},
    {0x2A, "K MS->D", "K МС&rarr;Г"_cp, "KMS->D", K::None},
    {0x30, "K D->MS", "K Г&rarr;МС"_cp, "KD->MS", K::None},
    {0x31, "K ABS", "K |x|"_cp, "KABS", K::None},
    {0x32, "K SGN", "K ЗН"_cp, "KSGN", K::None},
    {0x33, "K D->M", "K Г&rarr;М"_cp, "KD->M", K::None},
    {0x34, "K INT", "K [x]"_cp, "KINT", K::None},
    {0x35, "K FRAC", "K {x}"_cp, "KFRAC", K::None},
    {0x36, "K MAX", "K max"_cp, "KMAX", K::None},
    {0x37, "K AND", "K AND"_cp, "KAND", K::None},
    {0x38, "K OR", "K OR"_cp, "KOR", K::None},
    {0x39, "K XOR", "K XOR"_cp, "KXOR", K::None},
    {0x3A, "K NOT", "K NOT"_cp, "KNOT", K::None},
    {0x3B, "K RAN", "K СЧ"_cp, "KRAN", K::None},
    {0x4F, "P M", "P П"_cp, "PM", K::ShortRegister},
    {0x50, "R/S", "С/П"_cp, "R/S", K::None},
    {0x51, "GOTO", "БП"_cp, "GOTO", K::PageAddress},
    {0x52, "RTN", "В/О"_cp, "RTN", K::None},
    {0x53, "GSB", "ПП"_cp, "GSB", K::PageAddress},
    {0x54, "K NOP", "K НОП"_cp, "KNOP", K::None},
    {0x55, "K SCR", "K ЭКР"_cp, "KSCR", K::None},
    {0x56, "K GRPH", "K ГРФ"_cp, "KGRPH", K::None},
    {0x57, "F X!=0", "F x&ne;0"_cp, "FX!=0", K::PageAddress},
    {0x58, "F L2", "F L2"_cp, "FL2", K::PageAddress},
    {0x59, "F X>=0", "F x&ge;0"_cp, "FX>=0", K::PageAddress},
    {0x5A, "F L3", "F L3"_cp, "FL3", K::PageAddress},
    {0x5B, "F L1", "F L1"_cp, "FL1", K::PageAddress},
    {0x5C, "F X<0", "F x&lt;0"_cp, "FX<0", K::PageAddress},
    {0x5D, "F L0", "F L0"_cp, "FL0", K::PageAddress},
    {0x5E, "F X=0", "F x=0"_cp, "FX=0", K::PageAddress},
    {0x6F, "P RM", "P ИП"_cp, "PRM", K::ShortRegister},
    {0x7F, "PK X!=0", "PK x&ne;0"_cp, "PKX!=0", K::ShortRegister},
    {0x8F, "PK GOTO", "PK БП"_cp, "PKGOTO", K::ShortRegister},
    {0x9F, "PK X>=0", "PK x&ge;0"_cp, "PKX>=0", K::ShortRegister},
    {0xAF, "PK GSB", "PK ПП"_cp, "PKGSB", K::ShortRegister},
    {0xBF, "PK M", "PK П"_cp, "PKM", K::ShortRegister},
    {0xCF, "PK X<0", "PK x&lt;0"_cp, "PKX<0", K::ShortRegister},
    {0xDF, "PK RM", "PK ИП"_cp, "PKRM", K::ShortRegister},
    {0xEF, "PK X=0", "PK x=0"_cp, "PKX=0", K::ShortRegister},
    {0xF1, "P GOTO", "P БП"_cp, "PGOTO", K::FullAddress},
    {0xF2, "PP RTN", "PP В/О"_cp, "PPRTN", K::None},
    {0xF3, "P GSB", "P ПП"_cp, "PGSB", K::FullAddress},
    {0xF4, "PP M", "PP П"_cp, "PPM", K::LongRegister},
    {0xF6, "PP RM", "PP ИП"_cp, "PPRM", K::LongRegister},
    {0xF7, "P X!=0", "P x&ne;0"_cp, "PX!=0", K::FullAddress},
    {0xF8, "PF L2", "PF L2"_cp, "PFL2", K::FullAddress},
    {0xF9, "P X>=0", "P x&ge;0"_cp, "PX>=0", K::FullAddress},
    {0xFA, "PF L3", "PF L3"_cp, "PFL3", K::FullAddress},
    {0xFB, "PF L1", "PF L1"_cp, "PFL1", K::FullAddress},
    {0xFC, "P X<0", "P x&lt;0"_cp, "PX<0", K::FullAddress},
    {0xFD, "PF L0", "PF L0"_cp, "PFL0", K::FullAddress},
    {0xFE, "P X=0", "P x=0"_cp, "PX=0", K::FullAddress},
};

// The register digit of a family member, and the digits of an unassigned code.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// One operand for a page address or short register, two for a full address or long register, none
// otherwise.
int OperandCountOf(OperandKind kind) {
  switch (kind) {
    case OperandKind::PageAddress:
    case OperandKind::ShortRegister: return 1;
    case OperandKind::FullAddress:
    case OperandKind::LongRegister: return 2;
    case OperandKind::None: break;
  }
  return 0;
}

// Every form fits its 24-byte slot (23 characters and the terminator); the
// rows above are the only source, so the copy is cut only if a row is wrong.
void PutForm(char (&slot)[24], std::string_view text) {
  std::size_t n = std::min(text.size(), sizeof slot - 1);
  std::memcpy(slot, text.data(), n);
  slot[n] = '\0';
}

// The operand count is derived here from the kind, so the rows cannot state a count that disagrees
// with it.
void Put(Instruction& entry, std::string_view latin, std::string_view display, std::string_view key,
         OperandKind kind) {
  PutForm(entry.latinName, latin);
  PutForm(entry.displayName, display);
  PutForm(entry.keyName, key);
  entry.operandKind = kind;
  entry.operandCount = OperandCountOf(kind);
}

InstructionTable BuildTable() {
  InstructionTable table{};
  for (int d = 0; d <= 9; ++d) {
    // The array has no terminator, so the view needs its explicit length; PutForm adds the
    // terminator to the copy.
    const char digit[1] = {kHexDigits[d]};
    std::string_view form(digit, 1);
    Put(table[d], form, form, form, OperandKind::None);
  }
  for (const FamilyRow& row : kFamilies) {
    // Stops at E because the code ending in F is not a family member: 4Fh, for example, has its
    // own row and takes a short register operand.
    for (int x = 0; x <= 0xE; ++x) {
      char digit = kHexDigits[x];
      // The joined strings are temporaries that live until Put returns, which is enough because
      // Put copies them into the slots. For base 40h and x = 10 the entry 4Ah gets the Latin form
      // "M A" and the key "MA".
      Put(table[row.base + x], std::string(row.latin) + digit, std::string(row.display) + digit,
          std::string(row.key) + digit, OperandKind::None);
    }
  }
  for (const CodeRow& row : kCodes) Put(table[row.code], row.latin, row.display, row.key, row.kind);
  for (std::uint8_t code : kUnassigned) {
    std::string hex = ListingHex(code);
    // A hex number in assembler text must start with a digit, so one starting with a letter gets a
    // zero in front: 1Fh gives ".DB 1Fh", F0h gives ".DB 0F0h". The display form stays without the
    // zero.
    std::string latin = ".DB " + std::string(code >= 0xA0 ? "0" : "") + hex;
    Put(table[code], latin, hex, "?", OperandKind::None);
  }
  return table;
}

/// The table and, beside it, the compact forms sorted (with their codes), so
/// that both look-ups find their entries by binary search instead of a scan.
/// Built in place: the sorted keys point into the table beside them.
struct IndexedTable {
  // Declared first and so filled before the constructor body runs, which reads the keys from it.
  InstructionTable table = BuildTable();
  std::array<std::string_view, 256> sortedKeys{};
  std::array<std::uint8_t, 256> codes{};  // the code of each sorted key

  IndexedTable() {
    for (int code = 0; code < 256; ++code) codes[code] = static_cast<std::uint8_t>(code);
    // Sorts the codes by their keys and leaves the table in code order. Equal keys, such as the
    // shared "?", fall back to the code, so the order is fully determined.
    std::sort(codes.begin(), codes.end(), [&](std::uint8_t a, std::uint8_t b) {
      std::string_view ka = table[a].keyName;
      std::string_view kb = table[b].keyName;
      return ka != kb ? ka < kb : a < b;
    });
    for (int i = 0; i < 256; ++i) sortedKeys[i] = table[codes[i]].keyName;
  }
  // A copy's keys would still point into the table of the object it was copied from.
  IndexedTable(const IndexedTable&) = delete;
  IndexedTable& operator=(const IndexedTable&) = delete;
};

const IndexedTable& Indexed() {
  static const IndexedTable indexed;  // built once, on first use
  return indexed;
}

// A half-open range of positions in the sorted keys, not of codes; first equals last when nothing
// matches.
struct KeyRun {
  int first;
  int last;  // one past
};

// The run of sorted keys that begin with `text` (all of them for an empty text);
// with `whole` set, the run of keys equal to it.
KeyRun FindKeys(std::string_view text, bool whole) {
  const auto& keys = Indexed().sortedKeys;
  // Cutting sorted keys to the same length keeps them in order, so binary search also works on
  // prefixes. "FL" yields the run FL0, FL1, FL2, FL3, FLG, FLN. A key shorter than the text stays
  // whole.
  auto head = [&](std::string_view key) { return whole ? key : key.substr(0, text.size()); };
  auto below = [&](std::string_view key, std::string_view value) { return head(key) < value; };
  auto above = [&](std::string_view value, std::string_view key) { return value < head(key); };
  auto first = std::lower_bound(keys.begin(), keys.end(), text, below);
  auto last = std::upper_bound(first, keys.end(), text, above);
  return {static_cast<int>(first - keys.begin()), static_cast<int>(last - keys.begin())};
}

}  // namespace

const InstructionTable& Instructions() { return Indexed().table; }

int LookupExact(std::string_view text) {
  KeyRun run = FindKeys(text, true);
  // Gives -1 both for an unknown key and for "?", whose run holds more than one code.
  return run.last - run.first == 1 ? Indexed().codes[run.first] : -1;
}

PrefixResult LookupPrefix(std::string_view text) {
  KeyRun run = FindKeys(text, false);
  if (run.first == run.last) return {};
  // A single candidate is not enough; the text must be the whole key. "RTN" is found as 52h, while
  // "RT" stays undecided although only RTN can follow. "+" is undecided too, because "+/-" also
  // begins with it; LookupExact resolves it to 10h.
  if (run.last - run.first == 1 && Indexed().sortedKeys[run.first] == text)
    return {PrefixMatch::Found, Indexed().codes[run.first]};
  return {PrefixMatch::Undecided, -1};
}

}  // namespace zq
