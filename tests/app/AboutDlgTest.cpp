// The About dialog: its six topics, the fixed pages, and the register page built from the
// reference.
#include <gtest/gtest.h>

#include "app/AboutDlgResource.h"
#include "app/CAboutDlg.h"
#include "app/HelpPages.h"
#include "core/Cp1251.h"
#include "framework/HeadlessDialogHost.h"

namespace zq {
namespace {

struct Reference {
  Reference() { registers.BuildRegisterReference(); }
  FunctionRegisterReference registers;
};

TEST(AboutDlgTest, TopicsAndPagesFollowTheSelection) {
  Reference ref;
  CAboutDlg dialog(ref.registers);
  framework::HeadlessDialogHost host;
  framework::HeadlessWindow& window = host.Open(dialog);
  EXPECT_EQ(
      window.ListItems(kAboutTopicListId),
      (std::vector<std::string>{std::string("О программе"_cp), std::string("Подключение ZQ"_cp),
                                std::string("Файлы программы"_cp), std::string("Язык ZQ"_cp),
                                std::string("Псевдооператоры и метки"_cp), std::string("Регистры функций ZQ"_cp)}));
  EXPECT_EQ(window.ListSelection(kAboutTopicListId), 0);
  EXPECT_EQ(window.Text(kAboutPageId), FixedHelpPage(0));
  ASSERT_TRUE(window.Choose(kAboutTopicListId, 5));
  EXPECT_EQ(window.Text(kAboutPageId), RegisterHelpPage(ref.registers));
  ASSERT_TRUE(window.Choose(kAboutTopicListId, 2));
  EXPECT_EQ(window.Text(kAboutPageId), FixedHelpPage(2));
  window.PressEnter();
  EXPECT_FALSE(window.IsOpen());
}

TEST(AboutDlgTest, RegisterPageWithoutABuiltReferenceKeepsThePreviousPage) {
  FunctionRegisterReference empty;
  CAboutDlg dialog(empty);
  framework::HeadlessDialogHost host;
  framework::HeadlessWindow& window = host.Open(dialog);
  ASSERT_TRUE(window.Choose(kAboutTopicListId, 5));
  EXPECT_EQ(window.Text(kAboutPageId), FixedHelpPage(0));
}

TEST(RegisterPageTest, LinesAndGroupHeadingsAsTheReferenceGivesThem) {
  Reference ref;
  std::string page = RegisterHelpPage(ref.registers);
  // It opens with an empty line and the first group's heading.
  std::string_view start = "\r\nГрафический экран\r\nR9000  Начальные координаты объекта (X=0-127, Y=0-63)\r\n"_cp;
  EXPECT_EQ(page.substr(0, start.size()), start);
  // 9002's description ends with a blank: two blanks before the parenthesis.
  EXPECT_NE(page.find("\r\nR9002  Расстояние между символами  (X=0-15)\r\n"_cp), std::string::npos);
  // 9032 has no value description, so no parentheses.
  std::size_t at = page.find("\r\nR9032  ");
  ASSERT_NE(at, std::string::npos);
  std::string line = page.substr(at + 2, page.find("\r\n", at + 2) - at - 2);
  EXPECT_EQ(line.find('('), std::string::npos) << line;
  // Registers without a function do not appear.
  for (const char* absent : {"R9017 ", "R9018 ", "R9019 ", "R9054 ", "R9999 "})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  // Group 1 follows group 0 after 9024; group 4's heading comes twice, before 9040 and 9110.
  EXPECT_NE(page.find("\r\n\r\nСтрока комментариев\r\nR9025  "_cp), std::string::npos);
  std::string_view heading = "\r\n\r\nДополнительные функции\r\n"_cp;
  std::size_t first = page.find(heading);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(page.compare(first + heading.size(), 5, "R9040"), 0);
  std::size_t second = page.find(heading, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(page.compare(second + heading.size(), 5, "R9110"), 0);
  // Every line ends in CR LF: 169 registers, and an empty line and a heading per run of a group.
  int lines = 0;
  for (std::size_t p = page.find("\r\n"); p != std::string::npos; p = page.find("\r\n", p + 2)) ++lines;
  int runs = 0;
  for (std::size_t p = page.find("\r\n\r\n"); p != std::string::npos; p = page.find("\r\n\r\n", p + 2)) ++runs;
  EXPECT_EQ(lines, 169 + 2 * (runs + 1));
}

TEST(HelpPagesTest, FixedPagesCoverTheirFacts) {
  struct Case {
    int page;
    std::vector<std::string_view> facts;
  } cases[] = {
      {1, {"9049", "0-255", "9600", "Подключить ZQ..."_cp, "Параметры обмена..."_cp, "контакт 5"_cp}},
      {2, {".zqp", ".zql", ".zqd", ".zqb", ".zqt", ".zqn", ".zqi", "INI", "BMP", "HTML"}},
      {3, {"10000", "00  0", "F4  PP M", "FF  .DB 0FFh"}},
      {4, {".ORG", ".CHARSET", ".NUMI", ".DWB", ".ENDP", ".FORM", ".RETUL", ".JNEZ", ".END"}},
  };
  for (const Case& c : cases) {
    std::string text = FixedHelpPage(c.page);
    for (std::string_view fact : c.facts) EXPECT_NE(text.find(fact), std::string::npos) << c.page << " " << fact;
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << c.page;  // CR LF lines
  }
  // The code table has a line per code; the two-byte commands carry their mark.
  std::string codes = FixedHelpPage(3);
  EXPECT_NE(codes.find("F1  P GOTO     **"), std::string::npos);
  EXPECT_NE(codes.find("51  GOTO       * "), std::string::npos);
}

}  // namespace
}  // namespace zq
