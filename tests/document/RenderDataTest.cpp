// Decimal data, binary data and the notepad, as listings and as HTML pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ImageBytes.h"
#include "core/Cp1251.h"
#include "document/Render.h"
#include "tests/support/ByteString.h"

namespace zq {
namespace {

constexpr std::string_view kHead =
    "<HTML>\r\n"
    "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\"></HEAD>\r\n"
    "<BODY>\r\n<CENTER>\r\n<TABLE BORDER=1 WIDTH=80%><TBODY>\r\n";
constexpr std::string_view kTail = "</TBODY></TABLE>\r\n</BODY></HTML>";

// Couples an image with the stores that Render fills from it. partials collects the texts passed
// to the callback and is not cleared between calls, so tests that count them use a new Doc.
struct Doc {
  FileImage image;
  std::unique_ptr<Stores> stores = std::make_unique<Stores>();
  std::vector<std::string> partials;

  std::string Show(FileKind kind, std::string_view bytes, ViewMode mode = kViewText) {
    image.Assign(bytes);
    return Render({kind, mode, image, *stores, [this](std::string_view t) { partials.emplace_back(t); }});
  }

  // As Show, over a buffer that holds `stale` behind the data (left by an
  // earlier file), to see what padding rewrites.
  std::string ShowOver(FileKind kind, std::string_view bytes, std::uint8_t stale) {
    // The whole buffer is filled first, then the data goes over its start. The length is set to
    // the data alone, so the stale bytes behind it are left for padding to overwrite.
    image.Fill(0, image.Size(), stale);
    image.Write(0, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    image.SetLength(bytes.size());
    return Render({kind, kViewText, image, *stores});
  }
};

using test::Bytes;

std::size_t Lines(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t p = text.find("\r\n"); p != std::string_view::npos; p = text.find("\r\n", p + 2)) ++n;
  return n;
}

// Returns the line with its CR LF, so the comparisons cover the break too. The line must exist: a
// failed find returns npos, and npos + 2 wraps to 1.
std::string Line(std::string_view text, std::size_t index) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < index; ++i) begin = text.find("\r\n", begin) + 2;
  return std::string(text.substr(begin, text.find("\r\n", begin) + 2 - begin));
}

TEST(RenderDecimal, Listing) {
  Doc doc;
  std::string image(8 * 7, '\0');
  // Byte 0 is the sign, bytes 1 to 6 hold twelve digits, two to a byte, and byte 7 is the signed
  // exponent. Here 0x80 means minus, 0x15 starts the digits 1,5 and 0xFD is -3. The 56 zero bytes
  // before it are registers 0 to 6.
  image += Bytes({0x80, 0x15, 0, 0, 0, 0, 0, 0xFD});  // register 7: -0,0015
  image += Bytes({0x80, 0, 0, 0, 0, 0, 0, 0});        // register 8: a negative zero
  image += Bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x90, 0x00, 0x08});
  image += Bytes({0x00, 0x1A, 0x2B, 0xCD, 0xEF, 0x00, 0x00, 0x01});  // digit nibbles A-F read as 0
  std::string text = doc.Show(kKindDecimal, image);
  EXPECT_EQ(Lines(text), 1000u);
  EXPECT_EQ(Line(text, 0), "000 \t 0\r\n");
  EXPECT_EQ(Line(text, 7), "007 \t-1,5E-3\r\n");
  EXPECT_EQ(Line(text, 8), "008 \t-0\r\n");
  EXPECT_EQ(Line(text, 9), "009 \t 1,23456789E8\r\n");
  // The digits 1A 2B read as 1 0 2 0, which is 1,02, and the exponent 1 moves the comma to give
  // 10,2.
  EXPECT_EQ(Line(text, 10), "010 \t 10,2\r\n");
  EXPECT_EQ(Line(text, 999), "999 \t 0\r\n");
  EXPECT_EQ(text.size(), text.rfind("999 \t 0\r\n") + 9);
}

TEST(RenderDecimal, ShortImageIsPaddedInPlaceAndOversizedIsCut) {
  Doc doc;
  // Register 0 is complete and register 1 has only its first two bytes. The other six are padding,
  // so a stale 0xAA among them would change the number.
  std::string image = Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0, 0x00, 0x20});
  doc.ShowOver(kKindDecimal, image, 0xAA);
  // Padding fills the buffer up to 8000 bytes but leaves the length alone, which still tells how
  // much the file held.
  EXPECT_EQ(doc.image.Length(), 10u);
  for (std::size_t i = 10; i < 8000; ++i) ASSERT_EQ(zq::test::ImageByte(doc.image, i), 0) << i;
  EXPECT_EQ(zq::test::ImageByte(doc.image, 8000), 0xAA);  // beyond the kind's size nothing changes
  EXPECT_TRUE(std::equal(doc.stores->decimal.bytes.begin(), doc.stores->decimal.bytes.end(),
                         doc.image.Read(0, doc.stores->decimal.bytes.size()).begin()));

  std::string big(9000, '\0');
  // Byte 7993 is the first digit byte of register 999, so 0x70 shows as 7. Byte 8001 would be the
  // same place in a register 1000, which the listing does not have.
  big[8 * 999 + 1] = 0x70;  // the last register; the bytes behind it are not shown
  big[8000 + 1] = 0x50;
  std::string text = doc.Show(kKindDecimal, big);
  EXPECT_EQ(Lines(text), 1000u);
  EXPECT_EQ(Line(text, 999), "999 \t 7\r\n");
  EXPECT_EQ(doc.image.Length(), 9000u);
}

TEST(RenderDecimal, Html) {
  Doc doc;
  std::string image(8 * 7, '\0');
  image += Bytes({0x80, 0x15, 0, 0, 0, 0, 0, 0xFD});
  std::string page = doc.Show(kKindDecimal, image, kViewHtml);
  std::string start = std::string(kHead) +
                      std::string(
                          "<H2>Десятичные данные ZQ</H2>\r\n"
                          "<TR>\r\n<TD>Регистр</TD>\r\n<TD>Содержимое</TD></TR>\r\n\r\n"_cp) +
                      "<TR><TD>000</TD><TD> 0</TD></TR>\r\n";
  EXPECT_EQ(page.substr(0, start.size()), start);
  EXPECT_NE(page.find("<TR><TD>007</TD><TD>-1,5E-3</TD></TR>\r\n"), std::string::npos);
  std::string end = std::string("<TR><TD>999</TD><TD> 0</TD></TR>\r\n") + std::string(kTail);
  EXPECT_EQ(page.substr(page.size() - end.size()), end);
}

TEST(RenderBinary, ListingLines) {
  struct Case {
    int byte;
    // The symbol at the end is the byte translated to cp1251: 0x80 gives 0xC0 and 0xE0 gives 0xF0.
    // Zero shows as 0x7F, and 1Bh, F0h and FFh show as a space.
    std::string line;
  };
  // clang-format off
  const Case cases[] = {
      {0x41, " \t  65\t ; 41h \tA\r\n"},
      {0x00, " \t   0\t ; 00h \t\x7F\r\n"},
      {0x80, " \t 128\t ; 80h \t\xC0\r\n"},
      {0xE0, " \t 224\t ; E0h \t\xF0\r\n"},
      {0xF0, " \t 240\t ; F0h \t \r\n"},
      {0x1B, " \t  27\t ; 1Bh \t \r\n"},
      {0xFF, " \t 255\t ; FFh \t \r\n"},
  };
  // clang-format on
  std::string image;
  // The seven bytes become registers 1000 to 1006, and the rest of the area comes from padding,
  // which is why register 5095 reads 0.
  for (const Case& c : cases) image += static_cast<char>(c.byte);
  Doc doc;
  std::string text = doc.Show(kKindBinary, image);
  EXPECT_EQ(Lines(text), 4096u);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Line(text, i), std::to_string(1000 + i) + cases[i].line);
  EXPECT_EQ(Line(text, 4095), "5095 \t   0\t ; 00h \t\x7F\r\n");
  EXPECT_EQ(doc.stores->binary.bytes[2], 0x80);
}

TEST(RenderBinary, Html) {
  Doc doc;
  // Pages name the symbol by its Unicode number instead of a cp1251 byte: 0x80 is shown as 1040,
  // the first capital Cyrillic letter, and 0xEF as 1103, the last small one.
  std::string page = doc.Show(kKindBinary, Bytes({0x41, 0x80, 0x00, 0xEF, 0x7E}), kViewHtml);
  std::string start = std::string(kHead) +
                      std::string(
                          "<H2>Двоичные данные ZQ</H2>\r\n"
                          "<TR>\r\n<TD ROWSPAN=2>Регистр</TD>\r\n<TD COLSPAN=2>Содержимое</TD>"
                          "<TD ROWSPAN=2>Символ</TD></TR>\r\n\r\n"_cp) +
                      "<TR><TD>DEC</TD><TD>HEX</TD></TR>\r\n\r\n"
                      "<TR><TD>1000</TD><TD> 65</TD><TD>41h</TD><TD>&#65;</TD></TR>\r\n"
                      "<TR><TD>1001</TD><TD>128</TD><TD>80h</TD><TD>&#1040;</TD></TR>\r\n"
                      "<TR><TD>1002</TD><TD>  0</TD><TD>00h</TD><TD>&#127;</TD></TR>\r\n"
                      "<TR><TD>1003</TD><TD>239</TD><TD>EFh</TD><TD>&#1103;</TD></TR>\r\n"
                      "<TR><TD>1004</TD><TD>126</TD><TD>7Eh</TD><TD>&#126;</TD></TR>\r\n";
  EXPECT_EQ(page.substr(0, start.size()), start);
  std::string end = "<TR><TD>5095</TD><TD>  0</TD><TD>00h</TD><TD>&#127;</TD></TR>\r\n" + std::string(kTail);
  EXPECT_EQ(page.substr(page.size() - end.size()), end);
}

TEST(RenderNotepad, HeadersAndShortImages) {
  const std::string zeroLine = "00000 \t 0 \t 0 \t 0 \t 0\r\n";
  struct Case {
    const char* name;
    std::string image;
    std::string text;
    std::size_t length;  // afterwards
    int first, last;
  };
  // The header holds the first and last group as 16-bit numbers, low byte first. With fewer than
  // four bytes both count as 0, even if the first number is complete. A last group below the first
  // is raised to it, so 20 and 5 show group 20. Numbers above 16383 are cut to that, as with
  // 0xFFFF and 0x9000.
  const Case cases[] = {
      {"empty", "", zeroLine, 4, 0, 0},
      {"one byte", Bytes({7}), zeroLine, 4, 0, 0},
      {"two bytes", Bytes({7, 0}), zeroLine, 4, 0, 0},
      {"header only", Bytes({0, 0, 0, 0}), zeroLine, 4, 0, 0},
      {"first above last", Bytes({20, 0, 5, 0}), "00020 \t 0 \t 0 \t 0 \t 0\r\n", 4, 20, 20},
      {"clamped", Bytes({0xFF, 0xFF, 0x00, 0x90}), "16383 \t 0 \t 0 \t 0 \t 0\r\n", 4, 16383, 16383},
      {"two groups, short", Bytes({1, 0, 2, 0}), "00001 \t 0 \t 0 \t 0 \t 0\r\n00002 \t 0 \t 0 \t 0 \t 0\r\n", 4, 1,
       2},
  };
  for (const Case& c : cases) {
    Doc doc;
    EXPECT_EQ(doc.Show(kKindNotepad, c.image), c.text) << c.name;
    // A short header is brought up to four bytes; the records shown are padding and do not add to
    // the length.
    EXPECT_EQ(doc.image.Length(), c.length) << c.name;
    EXPECT_EQ(doc.stores->notepad.firstGroup, c.first) << c.name;
    EXPECT_EQ(doc.stores->notepad.lastGroup, c.last) << c.name;
  }
}

TEST(RenderNotepad, RecordsEmptiedRecordsAndTheStore) {
  Doc doc;
  std::string image = Bytes({3, 0, 4, 0});
  image += Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0});  // 1,5
  image += Bytes({0xFF, 0x15, 0, 0, 0, 0, 0, 0});  // empty: shown and kept as 0
  image += Bytes({0x80, 0x20, 0, 0, 0, 0, 0, 0});  // -2
  image += Bytes({0x00, 0, 0, 0, 0, 0, 0, 0});     // 0
  // Only the first number of group 4 is present, so the image has 4 + 32 + 8 = 44 bytes and the
  // group's other 24 are padded.
  image += Bytes({0x00, 0x31, 0x41, 0x59, 0x26, 0x53, 0x59, 0x00});
  std::string text = doc.Show(kKindNotepad, image);
  EXPECT_EQ(text,
            "00003 \t 1,5 \t 0 \t-2 \t 0\r\n"
            "00004 \t 3,14159265359 \t 0 \t 0 \t 0\r\n");
  EXPECT_EQ(doc.image.Length(), image.size());
  // The second record starts at byte 12. Rendering clears all eight bytes of it in the image,
  // digits included, not just the mark in front.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(zq::test::ImageByte(doc.image, 4 + 8 + i), 0) << i;
  for (std::size_t i = image.size(); i < 4 + 64; ++i) EXPECT_EQ(zq::test::ImageByte(doc.image, i), 0) << i;
  // The store holds the groups at their own numbers, the emptied record with
  // its empty mark as the file had it.
  EXPECT_EQ(doc.stores->notepad.bytes[32 * 3 + 8], 0xFF);
  EXPECT_EQ(doc.stores->notepad.bytes[32 * 3 + 1], 0x15);
  EXPECT_EQ(doc.stores->notepad.bytes[32 * 4 + 1], 0x31);
  EXPECT_EQ(doc.stores->notepad.bytes[32 * 2 + 1], 0);
}

TEST(RenderNotepad, Html) {
  Doc doc;
  // The one number is -2,5 with exponent 1, shown as -25. The image ends there, so the other three
  // cells come from padding.
  std::string page = doc.Show(kKindNotepad, Bytes({0, 0, 0, 0, 0x80, 0x25, 0, 0, 0, 0, 0, 1}), kViewHtml);
  std::string expected =
      std::string(kHead) +
      std::string(
          "<H2>Блокнот ZQ</H2>\r\n"
          "<TR><TD ROWSPAN=2>Группа</TD><TD COLSPAN=4>Запись</TD></TR>\r\n\r\n"_cp) +
      "<TR><TD>0</TD><TD>1</TD><TD>2</TD><TD>3</TD></TR>\r\n\r\n"
      "<TR>\r\n<TD>00000</TD>\r\n<TD>-25</TD>\r\n<TD> 0</TD>\r\n<TD> 0</TD>\r\n<TD> 0</TD>\r\n</TR>\r\n\r\n" +
      std::string(kTail);
  EXPECT_EQ(page, expected);
}

TEST(RenderNotepad, PartialTextOncePerThousandGroups) {
  struct Case {
    int first, last;
    ViewMode mode;
    std::vector<int> groups;  // after which the view is shown the text so far
  };
  std::vector<int> all;
  // Partial texts come after group 256 and each 1024 groups on, up to 15616, which is 16 times for
  // a full notepad. The range 300 to 1279 falls between two of these points and gives none.
  for (int g = 256; g < 16384; g += 1024) all.push_back(g);
  const Case cases[] = {
      {0, 16383, kViewText, all},
      {0, 16383, kViewHtml, all},
      {300, 1279, kViewText, {}},
      {256, 256, kViewText, {256}},
  };
  for (const Case& c : cases) {
    Doc doc;
    std::string image = Bytes({c.first & 0xFF, c.first >> 8, c.last & 0xFF, c.last >> 8});
    std::string text = doc.Show(kKindNotepad, image, c.mode);
    ASSERT_EQ(doc.partials.size(), c.groups.size()) << c.first << " " << c.mode;
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
      const std::string& part = doc.partials[i];
      EXPECT_EQ(text.compare(0, part.size(), part), 0);
      char number[8];
      std::snprintf(number, sizeof number, "%05d", c.groups[i]);
      // The text so far ends with the whole row of that group.
      if (c.mode == kViewHtml) {
        EXPECT_EQ(part.substr(part.rfind("<TR>\r\n<TD>") + 10, 5), number);
        EXPECT_EQ(part.substr(part.size() - 9), "</TR>\r\n\r\n");
      } else {
        // The search starts before the closing CR LF and finds the end of the row above. With a
        // single row, as for group 256 alone, there is none and the row begins at 0.
        std::size_t end = part.rfind("\r\n", part.size() - 3);
        EXPECT_EQ(part.substr(end == std::string::npos ? 0 : end + 2, 5), number);
        EXPECT_EQ(part.substr(part.size() - 2), "\r\n");
      }
    }
  }
}

// Two long texts compared without the line diff of the test framework (which
// needs memory square in their lines): where they first differ, if anywhere.
::testing::AssertionResult SameText(std::string_view got, std::string_view want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const std::size_t line = got.substr(0, at).rfind('\n') + 1;  // npos + 1 is 0
  return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size() << ", first difference at "
                                       << at << ": \"" << got.substr(line, 80) << "\" / \"" << want.substr(line, 80)
                                       << '"';
}

// Runs of units holding zeros are copied from lines written once. The images
// below reach the same lines through the line writer, unit by unit: in one
// image a unit holds zeros, in the other bytes that read as zero (an emptied
// notepad record, decimal digits Ah..Fh), in runs of every length between
// units of data; both must render alike, and alike with a short image whose
// padding holds the zeros.
TEST(RenderZeroUnits, ZerosReadAsTheLineWriterWritesThem) {
  struct Case {
    const char* name;
    FileKind kind;
    std::string header;
    std::size_t units, unitSize;
    std::string readsAsZero;  // a unit that is not zeros but shows as zero
  };
  // Each number in the notepad unit begins with the empty mark 0xFF, whatever follows it. The
  // decimal unit has only digit nibbles A to F between its zero sign and zero exponent.
  const Case cases[] = {
      {"notepad", kKindNotepad, Bytes({0, 0, 0xFF, 0x3F}), NotepadStore::kGroups, 32,
       Bytes({0xFF, 1, 2, 3, 4, 5, 6, 7}) + Bytes({0xFF, 0, 0, 0, 0, 0, 0, 0}) +
           Bytes({0xFF, 0x99, 0, 0, 0, 0, 0, 0xF0}) + std::string(8, '\xFF')},
      {"decimal", kKindDecimal, "", DecimalStore::kRegisters, 8,
       Bytes({0x00, 0xAB, 0xCD, 0xEF, 0xFA, 0xBC, 0xDE, 0x00})},
  };
  std::mt19937 random(99);
  for (const Case& c : cases) {
    std::string zeros = c.header, aliases = c.header;
    // u moves on inside the body, in the run and after the data unit, so zeros and aliases stay
    // the same length and differ only in the runs.
    for (std::size_t u = 0; u < c.units;) {
      // A run of zero units of random length, then one unit of data.
      for (std::size_t run = random() % 40; run > 0 && u < c.units; --run, ++u) {
        zeros += std::string(c.unitSize, '\0');
        aliases += c.readsAsZero;
      }
      if (u == c.units) break;
      std::string data(c.unitSize, '\0');
      // Each 8-byte number gets a first digit byte from 0x10 to 0x98, so its leading digit is 1 to
      // 9 and no data unit can read as zero.
      for (std::size_t b = 0; b < c.unitSize; b += 8) data[b + 1] = static_cast<char>(0x10 + random() % 0x89);
      zeros += data;
      aliases += data;
      ++u;
    }
    for (ViewMode mode : {kViewText, kViewHtml}) {
      // New for each view mode, since the partial texts are compared after one call on each Doc
      // and would pile up otherwise.
      Doc byRuns, byUnits, padded;
      const std::string text = byRuns.Show(c.kind, zeros, mode);
      EXPECT_TRUE(SameText(byUnits.Show(c.kind, aliases, mode), text)) << c.name << " " << mode;
      EXPECT_TRUE(byUnits.partials == byRuns.partials) << c.name << " " << mode;
      std::string allAliases = c.header;
      for (std::size_t u = 0; u < c.units; ++u) allAliases += c.readsAsZero;
      // Only the header is given here, so all units come from padding. Whole images of aliases and
      // of real zeros must both match it.
      const std::string shortImage = padded.Show(c.kind, c.header, mode);
      EXPECT_TRUE(SameText(byUnits.Show(c.kind, allAliases, mode), shortImage)) << c.name << " " << mode;
      EXPECT_TRUE(SameText(byRuns.Show(c.kind, c.header + std::string(c.units * c.unitSize, '\0'), mode), shortImage))
          << c.name << " " << mode;
    }
  }
}

// Binary registers have no other bytes that show as zero: every line of a
// listing with runs of zero registers among data is checked against the line
// as written out here.
TEST(RenderZeroUnits, BinaryZeroRegistersAmongData) {
  std::mt19937 random(5);
  std::string image(4096, '\0');
  // Starts with data at register 1000 and then leaves 0 to 49 registers at zero before the next.
  // The value written is 1 to 255, so a zero in the image belongs to a run.
  for (std::size_t i = 0; i < image.size(); i += 1 + random() % 50) image[i] = static_cast<char>(1 + random() % 255);
  // Splits without copying, so the text must outlive the views, and drops whatever follows the
  // last CR LF.
  const auto lines = [](std::string_view text) {
    std::vector<std::string_view> all;
    for (std::size_t p = 0, end; (end = text.find("\r\n", p)) != std::string_view::npos; p = end + 2)
      all.push_back(text.substr(p, end - p));
    return all;
  };
  Doc doc;
  const std::string text = doc.Show(kKindBinary, image);
  const std::string page = doc.Show(kKindBinary, image, kViewHtml);
  const std::vector<std::string_view> listing = lines(text), rows = lines(page);
  // Skips the page head to the row of register 1000. If that row were absent, first would equal
  // rows.size() and the check on the row count below would stop the test.
  const auto first = static_cast<std::size_t>(
      std::find_if(rows.begin(), rows.end(), [](std::string_view row) { return row.starts_with("<TR><TD>1000<"); }) -
      rows.begin());
  ASSERT_EQ(listing.size(), 4096u);
  ASSERT_GE(rows.size(), first + 4096);
  for (std::size_t i = 0; i < 4096; ++i) {
    if (image[i] != 0) continue;
    const std::string r = std::to_string(1000 + i);
    EXPECT_EQ(listing[i], r + " \t   0\t ; 00h \t\x7F");
    EXPECT_EQ(rows[first + i], "<TR><TD>" + r + "</TD><TD>  0</TD><TD>00h</TD><TD>&#127;</TD></TR>");
  }
}

}  // namespace
}  // namespace zq
