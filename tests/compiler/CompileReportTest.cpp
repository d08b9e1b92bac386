// The report pages byte for byte.
#include <gtest/gtest.h>

#include "tests/support/ImageBytes.h"
#include "compiler/CompileReport.h"
#include "core/Cp1251.h"
#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

// Compiles short sources and compares the report pages built from the result: messages, labels,
// identifiers, two cell dumps and the program listing. Each test compiles once and then asks for
// pages by number through Page, which passes the compilation's context and cells to BuildReport.
// Besides its text, a page carries the source line belonging to each entry, with 0 where there is
// none. Building a page can change the cell store, so the compilation is passed by non-const
// reference.
CompileReport Page(Compiled& c, int page, const ProgramListingRenderer& render = {}) {
  return BuildReport(*c.context, *c.cells, page, render);
}

TEST(CompileReport, MessagesPageOfASuccessfulCompilation) {
  Compiled c = Compile(".ORG 100\nSTART: RM 1\n");
  CompileReport r = Page(c, 0);
  EXPECT_EQ(r.text, "Начальная страница: 1\r\nРазмер программы: 1\r\nКомпиляция завершена"_cp);
  EXPECT_EQ(r.lines, (std::vector<int>{0, 0, 0}));
}

TEST(CompileReport, EmptySourceShowsPage99AndEmptyDumps) {
  Compiled c = Compile("");
  EXPECT_EQ(Page(c, 0).text, "Начальная страница: 99\r\nРазмер программы: 0\r\nКомпиляция завершена"_cp);
  EXPECT_EQ(c.cells->startPage, 99);  // the limited values are stored back
  EXPECT_EQ(Page(c, 3).text, "");
  EXPECT_EQ(Page(c, 4).text, "");
}

TEST(CompileReport, MessagesWithTheirLinesAndNoSummary) {
  Compiled c = Compile("M0\nZ\n.OPT 2\nPP M 12\nGOTO L\n");
  CompileReport r = Page(c, 0);
  EXPECT_EQ(r.text, std::string("E009 Неопознаный оператор в строке 2 - Z\r\n"
                                "W005 Используется расширенная адресация для R0-R99 в строке 4 - 12\r\n"
                                "E011 Значение метки не определено в строке 5 - L\r\n"_cp));
  // One source line for each message. With messages present, the start page and size lines are
  // left out.
  EXPECT_EQ(r.lines, (std::vector<int>{2, 4, 5}));
}

TEST(CompileReport, OverflowEntryFollowsTheStoredMessages) {
  std::string source;
  for (int i = 0; i < 1100; ++i) source += "Z\n";
  Compiled c = Compile(source);
  CompileReport r = Page(c, 0);
  EXPECT_EQ(r.lines.size(), 1021u);
  EXPECT_EQ(r.lines.back(), 0);
  std::string_view last = "E001 Переполнение таблицы ошибок (слишком много ошибок) в строке 0 - \r\n"_cp;
  ASSERT_GE(r.text.size(), last.size());
  EXPECT_EQ(r.text.substr(r.text.size() - last.size()), last);
}

TEST(CompileReport, LabelsAndIdentifiersPages) {
  Compiled c = Compile("X .EQU 1Fh\n.ORG 100\nSTART: RM 1\nGOTO LATER\nLATER: M0\n");
  CompileReport labels = Page(c, 1);
  // RM 1 fills cell 100 and GOTO with its address cells 101 and 102, which puts LATER at 103.
  EXPECT_EQ(labels.text, "START \t100\r\nLATER \t103\r\n");
  EXPECT_EQ(labels.lines, (std::vector<int>{3, 5}));
  CompileReport identifiers = Page(c, 2);
  // The value is shown in decimal: 1Fh is 31.
  EXPECT_EQ(identifiers.text, "X \t31\r\n");
  EXPECT_EQ(identifiers.lines, (std::vector<int>{1}));
}

TEST(CompileReport, MemoryAndProgramFilePages) {
  Compiled c = Compile(".ORG 300\nM0\n.DB 5\n.TEXT \"A\"\n");
  std::string memory, file;
  for (int row = 300; row < 400; row += 10) {
    memory += "\r\n0" + std::to_string(row) + "\t";
    file += "\r\n0" + std::to_string(row) + "\t";
    for (int i = row; i < row + 10; ++i) {
      static const char* const kFirst[] = {"40h,\t", "05h,\t", "41h,\t"};
      // The memory page shows only the low byte of a cell, the file page the whole value: the data
      // byte 5 is 05h on one and 105h on the other.
      static const char* const kFirstWhole[] = {"40h,\t", "105h,\t", "241h,\t"};
      memory += i < 303 ? kFirst[i - 300] : "FFh,\t";
      file += i < 303 ? kFirstWhole[i - 300] : "1FFh,\t";
    }
  }
  EXPECT_EQ(Page(c, 3).text, memory);
  EXPECT_EQ(Page(c, 4).text, file);
  EXPECT_TRUE(Page(c, 3).lines.empty());
}

TEST(CompileReport, ListingPageRendersTheCompiledPages) {
  Compiled c = Compile(".ORG 300\nM0\n.ORG 450\nM1\n");
  std::string seen;
  CompileReport r = Page(c, 5, [&](FileImage& image) {
    // Pages 3 and 4 make 1 + 2 * 200 = 401 bytes, beginning with start page 3. Cell 450 is the
    // 150th after cell 300, so M1 (65) stands at offset 1 + 2 * 150.
    seen = std::to_string(image.Length()) + " " + std::to_string(zq::test::ImageByte(image, 0)) + " " +
           std::to_string(zq::test::ImageByte(image, 1)) + " " +
           std::to_string(zq::test::ImageByte(image, 1 + 2 * 150));
    return std::string("listing");
  });
  EXPECT_EQ(seen, "401 3 64 65");
  EXPECT_EQ(r.text, "listing");
  // Without a renderer the listing page is empty.
  EXPECT_EQ(Page(c, 5).text, "");
}

TEST(CompileReport, UndefinedPage) {
  Compiled c = Compile("M0");
  for (int page : {-1, 6, 10}) {
    CompileReport r = Page(c, page);
    EXPECT_EQ(r.text, "Тип отображаемой информации не определен"_cp);
    EXPECT_TRUE(r.lines.empty());
  }
}

TEST(CompileReport, LongPagesAreCutAtTheirLimit) {
  std::string source;
  for (int i = 0; i < 6000; ++i) source += "LABEL_NUMBER_" + std::to_string(i) + ":\n";
  Compiled c = Compile(source);
  CompileReport r = Page(c, 1);
  EXPECT_EQ(r.text.size(), kReportTextCapacity);
  // Only the text is cut; the line list keeps all 6000 entries and so reaches beyond the last
  // label shown.
  EXPECT_EQ(r.lines.size(), 6000u);
}

}  // namespace
}  // namespace zq::test
