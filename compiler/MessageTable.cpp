/*
 * Stores each compiler message as a code, a line and an optional argument, and turns a code into
 * its wording only when asked. The rows are spread over a 256-slot array on the first lookup, so
 * later lookups are a plain index. Recording never consults that array: a code without a row is
 * stored like any other and reads back as an empty text.
 */
#include "compiler/MessageTable.h"

#include <array>

#include "core/Cp1251.h"

namespace zq {
namespace {

struct MessageRow {
  int code;
  std::string_view text;
};

constexpr MessageRow kMessageRows[] = {
    {kE001, "E001 Переполнение таблицы ошибок (слишком много ошибок)"_cp},
    {kE002, "E002 Недопустимые символы"_cp},
    {kE003, "E003 Переполнение таблицы идентификаторов"_cp},
    {kE004, "E004 Недопустимое имя идентификатора"_cp},
    {kE005, "E005 Недопустимое значение идентификатора"_cp},
    {kE006, "E006 Недопустимый адрес"_cp},
    {kE007, "E007 Значение идентификатора не определено"_cp},
    {kE008, "E008 Неверное значение"_cp},
    {kE009, "E009 Неопознаный оператор"_cp},
    {kE010, "E010 Параметры команды отсутствуют"_cp},
    {kE011, "E011 Значение метки не определено"_cp},
    {kE012, "E012 Переполнение таблицы меток"_cp},
    {kE013, "E013 Недопустимое имя метки"_cp},
    {kE014, "E014 Недопустимое значение метки"_cp},
    {kE015, "E015 Совпадение имени метки и идентификатора"_cp},
    {kW001, "W001 Используется расширенная адресация в пределах страницы"_cp},
    {kW002, "W002 Текст отсутствует"_cp},
    {kW003, "W003 Четырёхзначное число в .NUMT"_cp},
    {kW004, "W004 Ведущие нулевые значения в .NUM или .NUMT"_cp},
    {kW005, "W005 Используется расширенная адресация для R0-R99"_cp},
};

// The texts indexed by code, 256 slots; built once on first use.
const std::array<std::string_view, 256>& MessageTexts() {
  static const auto table = [] {
    std::array<std::string_view, 256> slots{};
    // The code indexes the array unchecked, so each row's code must stay within 0..255; two rows
    // with one code would leave only the later text.
    for (const auto& row : kMessageRows) slots[static_cast<std::size_t>(row.code)] = row.text;
    return slots;
  }();
  return table;
}

}  // namespace

std::string_view MessageText(int code) {
  if (code < 0 || code > 255) return {};
  return MessageTexts()[static_cast<std::size_t>(code)];
}

void AddMessage(CompileContext& context, int code, int line, std::string_view text) {
  // Tested before appending, so the earliest messages are the ones kept and later ones leave only
  // the flag.
  if (context.messages.size() >= static_cast<std::size_t>(kMessageCapacity)) {
    context.messagesOverflowed = true;
    return;
  }
  Message& m = context.messages.emplace_back();
  m.code = code;
  m.line = line;
  // The column is whatever the last reader left in wordColumn, so it must be set before reporting.
  if (context.recordPlaces) m.column = context.wordColumn;  // folded until the line is done
  // A longer argument is left out whole, not cut; code and line still stand.
  if (text.size() <= kMessageArgumentLength) m.text.assign(text);
}

}  // namespace zq
