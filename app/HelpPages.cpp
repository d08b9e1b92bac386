/*
 * Supplies the topic list of the help browser and builds the register page by looking up each
 * register number in ascending order, so the page follows the reference it is given.
 */
#include "app/HelpPages.h"

#include <array>

#include "core/Cp1251.h"

namespace zq {

namespace {

constexpr std::array<std::string_view, kHelpTopicCount> kTopics{
    "О программе"_cp, "Подключение ZQ"_cp,          "Файлы программы"_cp,
    "Язык ZQ"_cp,     "Псевдооператоры и метки"_cp, "Регистры функций ZQ"_cp,
};

}  // namespace

std::span<const std::string_view> HelpTopics() { return kTopics; }

std::string RegisterHelpPage(const FunctionRegisterReference& registers) {
  std::string text;
  int previousGroup = -1;
  for (int r = FunctionRegisterReference::kFirstRegister; r <= FunctionRegisterReference::kLastRegister; ++r) {
    FunctionRegister reg = registers.Lookup(r);
    // A skipped register leaves previousGroup alone, so a gap inside a group brings no second
    // heading: groups 1, -1, 1, 2 give two headings.
    if (reg.group == -1) continue;
    if (reg.group != previousGroup) {
      text += "\r\n";
      text += registers.GroupName(reg.group);
      text += "\r\n";
      previousGroup = reg.group;
    }
    text += "R";
    text += std::to_string(r);
    text += "  ";
    text += reg.description;
    if (!reg.valueDescription.empty()) {
      text += " (";
      text += reg.valueDescription;
      text += ")";
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace zq
