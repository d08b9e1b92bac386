/*
 * Turns a command code into its description by trying progressively more general rules.
 * CommandDescription takes the digit codes first, then searches kSingle for an exact match, and
 * only then splits the code into nibbles to index the two family tables. An empty entry in those
 * tables means that the family does not exist, and a code that no rule claims gets the "not used"
 * text. The tables are constant and nothing is stored between calls.
 */
#include "app/CommandDescriptions.h"

#include <array>

#include "core/Cp1251.h"

namespace zq {

namespace {

// One exact code with its text. The search stops at the first match, so a code should stand in the
// table once; the order of the rows does not matter.
struct Described {
  std::uint8_t code;
  std::string_view text;
};

// The codes that follow no family rule.
constexpr std::array kSingle{
    Described{0x0A, "десятичная запятая"_cp},
    Described{0x0B, "смена знака числа или порядка"_cp},
    Described{0x0C, "ввод порядка числа"_cp},
    Described{0x0D, "очистка регистра X"_cp},
    Described{0x0E, "ввод числа, подъём стека"_cp},
    Described{0x0F, "восстановление предыдущего X"_cp},
    Described{0x10, "сложение Y + X"_cp},
    Described{0x11, "вычитание Y - X"_cp},
    Described{0x12, "умножение Y * X"_cp},
    Described{0x13, "деление Y / X"_cp},
    Described{0x14, "обмен X и Y"_cp},
    Described{0x15, "десять в степени X"_cp},
    Described{0x16, "экспонента X"_cp},
    Described{0x17, "десятичный логарифм X"_cp},
    Described{0x18, "натуральный логарифм X"_cp},
    Described{0x19, "арксинус X"_cp},
    Described{0x1A, "арккосинус X"_cp},
    Described{0x1B, "арктангенс X"_cp},
    Described{0x1C, "синус X"_cp},
    Described{0x1D, "косинус X"_cp},
    Described{0x1E, "тангенс X"_cp},
    Described{0x20, "число пи"_cp},
    Described{0x21, "квадратный корень X"_cp},
    Described{0x22, "квадрат X"_cp},
    Described{0x23, "обратная величина 1/X"_cp},
    Described{0x24, "X в степени Y"_cp},
    Described{0x25, "поворот стека"_cp},
    Described{0x26, "минуты в градусы"_cp},
    Described{0x27, "служебная операция K -"_cp},
    Described{0x28, "служебная операция ИПРГ"_cp},
    Described{0x29, "служебная операция K /"_cp},
    Described{0x2A, "минуты и секунды в градусы"_cp},
    Described{0x30, "градусы в минуты и секунды"_cp},
    Described{0x31, "модуль X"_cp},
    Described{0x32, "знак X"_cp},
    Described{0x33, "градусы в минуты"_cp},
    Described{0x34, "целая часть X"_cp},
    Described{0x35, "дробная часть X"_cp},
    Described{0x36, "наибольшее из X и Y"_cp},
    Described{0x37, "логическое И"_cp},
    Described{0x38, "логическое ИЛИ"_cp},
    Described{0x39, "исключающее ИЛИ"_cp},
    Described{0x3A, "логическое НЕ"_cp},
    Described{0x3B, "случайное число"_cp},
    Described{0x4F, "запись X в регистр, номер в байте операнда"_cp},
    Described{0x50, "стоп / пуск программы"_cp},
    Described{0x51, "переход по адресу на странице"_cp},
    Described{0x52, "возврат из подпрограммы"_cp},
    Described{0x53, "вызов подпрограммы на странице"_cp},
    Described{0x54, "пустая операция"_cp},
    Described{0x55, "работа с экраном"_cp},
    Described{0x56, "графическая операция"_cp},
    Described{0x57, "условный переход по условию X != 0, адрес на странице"_cp},
    Described{0x58, "цикл по регистру 2"_cp},
    Described{0x59, "условный переход по условию X >= 0, адрес на странице"_cp},
    Described{0x5A, "цикл по регистру 3"_cp},
    Described{0x5B, "цикл по регистру 1"_cp},
    Described{0x5C, "условный переход по условию X < 0, адрес на странице"_cp},
    Described{0x5D, "цикл по регистру 0"_cp},
    Described{0x5E, "условный переход по условию X = 0, адрес на странице"_cp},
    Described{0x6F, "чтение регистра в X, номер в байте операнда"_cp},
    Described{0xF1, "переход по полному адресу"_cp},
    Described{0xF2, "возврат из подпрограммы с полным адресом"_cp},
    Described{0xF3, "вызов подпрограммы по полному адресу"_cp},
    Described{0xF4, "запись X в регистр 0-9999"_cp},
    Described{0xF6, "чтение регистра 0-9999 в X"_cp},
    Described{0xF7, "условный переход по условию X != 0, полный адрес"_cp},
    Described{0xF8, "цикл по регистру 2, полный адрес"_cp},
    Described{0xF9, "условный переход по условию X >= 0, полный адрес"_cp},
    Described{0xFA, "цикл по регистру 3, полный адрес"_cp},
    Described{0xFB, "цикл по регистру 1, полный адрес"_cp},
    Described{0xFC, "условный переход по условию X < 0, полный адрес"_cp},
    Described{0xFD, "цикл по регистру 0, полный адрес"_cp},
    Described{0xFE, "условный переход по условию X = 0, полный адрес"_cp},
};

// The families of 0h–Eh by register (high nibble 4, 6..E) and their PK form in xFh.
constexpr std::array<std::string_view, 16> kFamily{{
    {},
    {},
    {},
    {},
    "запись X в регистр"_cp,
    {},
    "чтение регистра в X"_cp,
    "условный переход по условию X != 0, адрес в регистре"_cp,
    "переход по адресу из регистра"_cp,
    "условный переход по условию X >= 0, адрес в регистре"_cp,
    "вызов подпрограммы по адресу из регистра"_cp,
    "запись X в регистр, номер которого в регистре"_cp,
    "условный переход по условию X < 0, адрес в регистре"_cp,
    "чтение регистра, номер которого в регистре"_cp,
    "условный переход по условию X = 0, адрес в регистре"_cp,
    {},
}};

// Indexed by the high nibble, like kFamily, for codes whose low nibble is F. Rows 4 and 6 stay
// empty although kFamily fills them, because 0x4F and 0x6F have their own entries in kSingle and
// are found there first.
constexpr std::array<std::string_view, 16> kFamilyFromOperand{{
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    "условный переход по условию X != 0, адрес в регистре операнда"_cp,
    "переход по адресу из регистра операнда"_cp,
    "условный переход по условию X >= 0, адрес в регистре операнда"_cp,
    "вызов подпрограммы по адресу из регистра операнда"_cp,
    "запись X в регистр, номер которого в регистре операнда"_cp,
    "условный переход по условию X < 0, адрес в регистре операнда"_cp,
    "чтение регистра, номер которого в регистре операнда"_cp,
    "условный переход по условию X = 0, адрес в регистре операнда"_cp,
    {},
}};

}  // namespace

// The returned view points at constant text that lasts as long as the program, so callers may keep
// it without copying.
std::string_view CommandDescription(std::uint8_t code) {
  // A code has eight bits, so the high nibble is 0 to 15 and always a valid index into the
  // 16-entry family tables.
  int high = code >> 4;
  int low = code & 0x0F;
  // Codes 0x00 to 0x09 share one text and have no rows in kSingle; without this test they would
  // end as unused, since row 0 of kFamily is empty.
  if (code <= 0x09) return "ввод цифры"_cp;
  // Exact codes come before the families, so an entry in kSingle overrides whatever the nibbles
  // would give.
  for (const Described& d : kSingle)
    if (d.code == code) return d.text;
  // 0x73 splits into 7 and 3 and gets the X != 0 jump of row 7. The low nibble only has to be
  // within 0 to E: 0x40 and 0x4E return the same text, with no register named in it.
  if (low <= 0x0E && !kFamily[high].empty()) return kFamily[high];
  // 0x7F has the low nibble F, so it takes row 7 of the operand table, where the register comes
  // from the operand.
  if (low == 0x0F && !kFamilyFromOperand[high].empty()) return kFamilyFromOperand[high];
  // Reached by gaps such as 0x1F, 0x5F and 0xF0, whose family rows are empty and which kSingle
  // does not list.
  return "не используется"_cp;
}

}  // namespace zq
