// The program listing and the program page, byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Cp1251.h"
#include "document/Render.h"

namespace zq {
namespace {

// The document's data for one render.
struct Doc {
  FileImage image;
  // The stores outlive a Show, so cells set by a test or left by an earlier render are there for
  // the next one.
  std::unique_ptr<Stores> stores = std::make_unique<Stores>();

  std::string Show(std::string_view bytes, ViewMode mode = kViewText) {
    image.Assign(bytes);
    return Render({kKindProgram, mode, image, *stores});
  }
};

// A program image: start page, then (byte, mark) per cell.
std::string Program(int startPage, std::initializer_list<int> cells) {
  std::string image(1, static_cast<char>(startPage));
  for (int v : cells) {
    // The low byte of v is the cell's byte and goes first, the high byte is its mark: 0x1AB gives
    // ABh with mark 1, 0x50 gives 50h with mark 0.
    image += static_cast<char>(v & 0xFF);
    image += static_cast<char>(v >> 8);
  }
  return image;
}

// The listing line of the empty-cell filler (byte FFh, mark 1).
std::string FillerLine(int address) {
  char a[8];
  std::snprintf(a, sizeof a, "%04d", address);
  return std::string(a) + " \tFFh \tFFh             \t; \r\n";
}

std::string Sums(long add, int exclusiveOr) {
  return std::string("; Контрольная сумма ADD "_cp) + std::to_string(add) + "\r\n" +
         std::string("; Контрольная сумма XOR "_cp) + std::to_string(exclusiveOr) + "\r\n";
}

TEST(RenderProgram, ImagesWithoutCells) {
  Doc doc;
  EXPECT_EQ(doc.Show(""), "");
  EXPECT_EQ(doc.image.Length(), 0u);
  // A start page alone is no program: the text is empty and the image is cut from one byte to
  // none.
  EXPECT_EQ(doc.Show("\x05"), "");
  EXPECT_EQ(doc.image.Length(), 0u);
  // The second byte is only half a cell and is dropped, leaving length 1. No cell is listed, yet
  // both checksum lines appear.
  EXPECT_EQ(doc.Show(std::string("\x05\x00", 2)), Sums(0, 0));
  EXPECT_EQ(doc.image.Length(), 1u);
  EXPECT_EQ(doc.Show(std::string("\x05\x00", 2), kViewHtml).find("<P>Контрольная сумма ADD 0\r\n</P>"_cp) !=
                std::string::npos,
            true);
}

TEST(RenderProgram, JumpOperandAndStopExample) {
  Doc doc;
  // GOTO takes the next cell as its operand: 12 is printed on the command's line, and the command
  // field of its own line stays blank.
  std::string text = doc.Show(Program(0, {0x51, 0x12, 0x50}));
  std::string expected =
      "0000 \t51h \tGOTO 12          \t;Q\r\n"
      "0001 \t12h \t                \t; \r\n"
      "0002 \t50h \tR/S              \t;P\r\n";
  for (int a = 3; a < 100; ++a) expected += FillerLine(a);
  // 51h + 12h + 50h + 97 fillers; the odd number of FFh leaves XOR 13h ^ FFh.
  expected += Sums(0x51 + 0x12 + 0x50 + 97 * 0xFF, 0x13 ^ 0xFF);
  // ADD is 81 + 18 + 80 + 97 * 255 = 24914 and XOR is ECh = 236. The fillers carry mark 1 but add
  // just FFh each: marks do not enter the sums.
  EXPECT_EQ(text, expected);
  EXPECT_EQ(doc.image.Length(), 201u);
}

TEST(RenderProgram, CommandFieldCases) {
  struct Case {
    const char* name;
    std::initializer_list<int> cells;
    std::string firstLines;
  };
  // In the first case GOTO prints AB, the cell right behind it, although that is data; the blank
  // field still goes to 12h, the next cell of mark 0. The printed operand and the count of pending
  // operands thus follow different rules. F0h is written 0F0h because a hexadecimal number in
  // assembler notation has to begin with a digit.
  const Case cases[] = {
      {"hex data between a command and its operand keeps the operand pending",
       {0x51, 0x1AB, 0x12, 0x50},
       "0000 \t51h \tGOTO AB          \t;Q\r\n"
       "0001 \tABh \tABh             \t;\xEB\r\n"
       "0002 \t12h \t                \t; \r\n"
       "0003 \t50h \tR/S              \t;P\r\n"},
      {"two operand bytes, text data and an undefined mark",
       {0xF1, 0x12, 0x34, 0x241, 0x341, 0x00},
       "0000 \tF1h \tP GOTO 1234      \t; \r\n"
       "0001 \t12h \t                \t; \r\n"
       "0002 \t34h \t                \t;4\r\n"
       "0003 \t41h \t41h             \t;A\r\n"
       "0004 \t41h \t41h ?           \t;A\r\n"
       "0005 \t00h \t0                \t;\x7F\r\n"},
      {"unassigned codes and the character column",
       {0x1F, 0xF0, 0x80, 0xE5, 0xB0},
       "0000 \t1Fh \t.DB 1Fh          \t; \r\n"
       "0001 \tF0h \t.DB 0F0h         \t; \r\n"
       "0002 \t80h \tK GOTO 0         \t;\xC0\r\n"
       "0003 \tE5h \tK X=0 5          \t;\xF5\r\n"
       "0004 \tB0h \tK M 0            \t; \r\n"},
      {"a register operand",
       {0x4F, 0xA5, 0x6F, 0x99},
       "0000 \t4Fh \tP M A5           \t;O\r\n"
       "0001 \tA5h \t                \t;\xE5\r\n"
       "0002 \t6Fh \tP RM 99          \t;o\r\n"
       "0003 \t99h \t                \t;\xD9\r\n"},
  };
  for (const Case& c : cases) {
    Doc doc;
    std::string text = doc.Show(Program(0, c.cells));
    EXPECT_EQ(text.substr(0, c.firstLines.size()), c.firstLines) << c.name;
  }
}

TEST(RenderProgram, OperandsBeyondTheLoadedPagesComeFromTheStore) {
  Doc doc;
  // The image loads addresses 0 to 99 only, so the jump in cell 99 reads its operand from what the
  // store still holds in cell 100: the low byte of 0x1234, 34h. Clearing the cells behind the
  // loaded pages would change the listing.
  doc.stores->cells.cells[100] = 0x1234;  // left by an earlier program
  std::string cells(1, '\0');
  for (int i = 0; i < 100; ++i) cells += std::string(i == 99 ? "\x51\x00" : "\xFF\x01", 2);
  std::string text = doc.Show(cells);
  EXPECT_NE(text.find("0099 \t51h \tGOTO 34          \t;Q\r\n"), std::string::npos);
}

TEST(RenderProgram, OperandsRunOnIntoTheNextPage) {
  std::string image(1, '\0');
  for (int a = 0; a < 200; ++a) {
    // The count of pending operands has to carry over the page boundary, or 12h and 34h would be
    // listed as commands. The 50h behind them shows that it ends after two.
    int v = a == 99 ? 0xF1 : a == 100 ? 0x12 : a == 101 ? 0x34 : a == 102 ? 0x50 : 0x1FF;
    image += static_cast<char>(v & 0xFF);
    image += static_cast<char>(v >> 8);
  }
  Doc doc;
  std::string text = doc.Show(image);
  EXPECT_NE(text.find("0099 \tF1h \tP GOTO 1234      \t; \r\n"
                      "0100 \t12h \t                \t; \r\n"
                      "0101 \t34h \t                \t;4\r\n"
                      "0102 \t50h \tR/S              \t;P\r\n"),
            std::string::npos);
  std::string page = doc.Show(image, kViewHtml);
  EXPECT_NE(page.find("<TD>P БП</TD>\r\n</TR>\r\n\r\n<TR>\r\n<TD>100</TD>\r\n<TD>12</TD>\r\n<TD>34</TD>\r\n"
                      "<TD>С/П</TD>"_cp),
            std::string::npos);
}

TEST(RenderProgram, CommandsInTheLastCellsTakeOperandsFromTheStart) {
  struct Case {
    int address;
    std::string line;
  };
  const Case cases[] = {
      {9999, "9999 \tF1h \tP GOTO 1234      \t; \r\n"},
      {9998, "9998 \tF1h \tP GOTO FF12      \t; \r\n"},
  };
  for (const Case& c : cases) {
    std::string image(1, '\0');
    for (int a = 0; a < kCellCount; ++a) {
      // Addresses wrap at the end of the store. The operands of 9999 are cells 0 and 1, 12h and
      // 34h; those of 9998 are cell 9999, a filler FFh, and cell 0, hence FF12.
      int v = a == 0 ? 0x12 : a == 1 ? 0x34 : a == c.address ? 0xF1 : 0x1FF;
      image += static_cast<char>(v & 0xFF);
      image += static_cast<char>(v >> 8);
    }
    Doc doc;
    std::string text = doc.Show(image);
    EXPECT_NE(text.find(c.line), std::string::npos) << c.address;
    EXPECT_EQ(doc.stores->cells.pageCount, 100);
  }
}

TEST(RenderProgram, ShortImageIsPaddedToAWholePage) {
  Doc doc;
  // 1 + 20 * 2 + 1 = 42 bytes, the last one half a cell, grow to 1 + 200. With start page 3 the
  // addresses run from 300 to 399.
  std::string image(1, '\x03');
  for (int i = 0; i < 20; ++i) image += std::string("\x00\x00", 2);
  image += '\x00';  // 42 bytes
  std::string text = doc.Show(image);
  EXPECT_EQ(doc.image.Length(), 201u);
  EXPECT_EQ(text.substr(0, 4), "0300");
  EXPECT_NE(text.find(FillerLine(399)), std::string::npos);
  EXPECT_EQ(text.find("\r\n0400 "), std::string::npos);
}

TEST(RenderProgram, HtmlRowLabels) {
  struct Case {
    int startPage;
    int pages;
    std::initializer_list<const char*> labels;
  };
  // Labels are as wide as the last address of the program: 99 gives two digits, 199 and 599 three,
  // 1099 four.
  const Case cases[] = {
      {0, 1, {"00", "10", "90"}},
      {0, 2, {"000", "010", "190"}},
      {0, 11, {"0000", "0010", "0100", "1000"}},
      {5, 1, {"500", "590"}},
  };
  for (const Case& c : cases) {
    Doc doc;
    std::string image(1, static_cast<char>(c.startPage));
    // With fillers throughout, each row opens with FFh, so the text searched for ties a label to
    // the start of its row.
    for (int i = 0; i < 100 * c.pages; ++i) image += std::string("\xFF\x01", 2);
    std::string page = doc.Show(image, kViewHtml);
    for (const char* label : c.labels)
      EXPECT_NE(page.find(std::string("<TR>\r\n<TD>") + label + "</TD>\r\n<TD>FFh</TD>"), std::string::npos)
          << c.startPage << "/" << c.pages << ": " << label;
    std::size_t rows = 0;
    for (std::size_t p = page.find("<TR>"); p != std::string::npos; p = page.find("<TR>", p + 1)) ++rows;
    // One heading row, then ten rows of ten cells for each page.
    EXPECT_EQ(rows, 1u + 10u * c.pages);
  }
}

TEST(RenderProgram, HtmlPageOfNoCells) {
  Doc doc;
  std::string page = doc.Show(std::string("\x00\x00", 2), kViewHtml);
  // The heading row and the checksums stay when there are no cells to put between them.
  std::string expected =
      std::string(
          "<HTML>\r\n"
          "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\"></HEAD>\r\n"
          "<BODY>\r\n<CENTER>\r\n<TABLE BORDER=1 WIDTH=80%><TBODY>\r\n"
          "<TR>\r\n<TD>&nbsp;</TD>\r\n<TD>0</TD>\r\n<TD>1</TD>\r\n<TD>2</TD>\r\n<TD>3</TD>\r\n<TD>4</TD>\r\n"
          "<TD>5</TD>\r\n<TD>6</TD>\r\n<TD>7</TD>\r\n<TD>8</TD>\r\n<TD>9</TD>\r\n</TR>\r\n\r\n"
          "</TBODY></TABLE>\r\n\r\n") +
      std::string("<P>Контрольная сумма ADD 0\r\n</P>\r\n<P>Контрольная сумма XOR 0\r\n</P>\r\n"_cp) +
      "</BODY></HTML>\r\n";
  EXPECT_EQ(page, expected);
}

TEST(RenderProgram, HtmlCellContents) {
  Doc doc;
  // On the page an operand keeps its own table cell, as 12 does here, instead of moving to the
  // command's line. Text data adds its character in quotes; 0Ah has none to show, and characters
  // with a meaning in HTML are escaped.
  std::string page = doc.Show(Program(0, {0x51, 0x1AB, 0x12, 0x50, 0x241, 0x20A, 0x23C, 0x23E, 0x226, 0x222, 0x280,
                                          0x341, 0x0E, 0xF4, 0x12, 0x34}),
                              kViewHtml);
  const std::string_view cells =
      ("<TR>\r\n<TD>00</TD>\r\n"
       "<TD>БП</TD>\r\n<TD>ABh</TD>\r\n<TD>12</TD>\r\n<TD>С/П</TD>\r\n<TD>41h 'A'</TD>\r\n"
       "<TD>0Ah</TD>\r\n<TD>3Ch '&lt;'</TD>\r\n<TD>3Eh '&gt;'</TD>\r\n<TD>26h '&amp;'</TD>\r\n"
       "<TD>22h '&quot;'</TD>\r\n</TR>\r\n\r\n"
       "<TR>\r\n<TD>10</TD>\r\n"
       "<TD>80h 'А'</TD>\r\n<TD>41h ?</TD>\r\n<TD>B&uarr;</TD>\r\n<TD>PP П</TD>\r\n<TD>12</TD>\r\n"
       "<TD>34</TD>\r\n<TD>FFh</TD>\r\n"_cp);
  EXPECT_NE(page.find(cells), std::string::npos) << page.substr(0, 1200);
}

TEST(RenderProgram, ModeOtherThanTextGivesHtml) {
  Doc doc;
  // 'X' is neither of the two view modes; a program falls back to the page, where decimal, binary
  // and notepad data fall back to text.
  std::string page = doc.Show(Program(0, {0x50}), 'X');
  EXPECT_EQ(page.substr(0, 8), "<HTML>\r\n");
}

}  // namespace
}  // namespace zq
