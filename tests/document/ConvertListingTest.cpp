/*
 * Checks the converters that turn listing text into the byte image of a decimal, binary, notepad
 * or text-area file. The line cutter is tested first, on chosen text and against a plain
 * character-by-character reference. The converter tests then pass text, a store and the fixture's
 * image to a converter and read the image back at computed offsets. One image and one set of
 * stores serve a whole test, so a conversion must also clear what the case before it left. The
 * last test renders random images and converts the text back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "tests/support/ImageBytes.h"
#include "core/Cp1251.h"
#include "core/DecimalNumber.h"
#include "document/ConvertListing.h"
#include "document/ListingLines.h"
#include "document/Render.h"

namespace zq {
namespace {

using namespace std::string_literals;

DecimalNumber Number(std::string_view text) { return ParseDecimal(text, 0, false).bytes; }

// Registers lie 8 bytes apart from the start of the image, so register 12 is read from bytes 96 to
// 103.
DecimalNumber DecimalAt(const FileImage& image, int reg) {
  DecimalNumber n;
  auto bytes = image.Read(8 * static_cast<std::size_t>(reg), 8);
  std::copy(bytes.begin(), bytes.end(), n.begin());
  return n;
}

class ConvertTest : public ::testing::Test {
 protected:
  std::unique_ptr<FileImage> image = std::make_unique<FileImage>();
  std::unique_ptr<Stores> stores = std::make_unique<Stores>();

  std::string RenderKind(FileKind kind) { return Render(RenderInput{kind, kViewText, *image, *stores}); }
};

TEST(ListingLinesTest, CutsUpperCasesAndSkipsEmptyLines) {
  // 3 + 300 + 1 = 304 characters, so the cut has to drop 48 of the x's and still end in the z.
  std::string longLine = "r1 " + std::string(300, 'x') + "z";
  std::string text = "\r\n\r\nab;c\r\rd\n" + longLine + "\nlast\0hidden"s;
  ListingLines lines(text);
  std::string_view line;
  std::vector<std::string> seen;
  while (lines.Next(line)) seen.emplace_back(line);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "AB;C");
  EXPECT_EQ(seen[1], "D");
  EXPECT_EQ(seen[2].size(), kListingLineLength);
  EXPECT_EQ(seen[2].substr(0, 4), "R1 X");
  EXPECT_EQ(seen[2].back(), 'Z');  // a longer line keeps its last character in the 256th place
  EXPECT_EQ(seen[3], "LAST");      // the text ends at a zero byte
  // The search gives up at a semicolon: in AB;R1 the R comes after it, while in X R1; the R at
  // index 2 comes first.
  EXPECT_EQ(ListingLines::FindStart("AB;R1", "R0123456789"), std::string_view::npos);
  EXPECT_EQ(ListingLines::FindStart("X R1;", "R0123456789"), 2u);
}

// The lines of any text as a character-by-character cut gives them: ends at CR
// and LF, empty lines skipped, the first 255 characters and the last of a
// longer line, a..z upper-cased and every other byte (cp1251 letters too) kept.
TEST(ListingLinesTest, SameLinesAsACutCharacterByCharacter) {
  auto reference = [](std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
      if (line.size() > kListingLineLength) line = line.substr(0, kListingLineLength - 1) + line.back();
      if (!line.empty()) lines.push_back(line);
      line.clear();
    };
    for (char c : text) {
      if (c == '\r' || c == '\n') flush();
      else line += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    flush();
    return lines;
  };
  // The characters sit on the edges of the ranges that matter: the backquote and { enclose a..z, @
  // and [ enclose A..Z. 0x8D, 0x8A and 0xFA are CR, LF and z with the top bit set, so a scan that
  // drops this bit would take them for breaks or a letter.
  constexpr std::string_view kAlphabet = "azAZmq09 ;\t\r\n\r\n`{@[\x7F\x80\xE0\xFA\xFF\x8D\x8A";
  std::mt19937 random(99);
  for (int i = 0; i < 3000; ++i) {
    // Lines of every length around the word size and the cut, now and then a zero byte.
    std::string text(random() % 700, 'x');
    const bool longLines = random() % 2 == 0;
    for (char& c : text) {
      c = kAlphabet[random() % kAlphabet.size()];
      // CR and LF fill 4 of the 26 places in the alphabet. Keeping one in 64 of them leaves a
      // break about every 416 characters, so that lines longer than 256 come up.
      if (longLines && (c == '\r' || c == '\n') && random() % 64 != 0) c = 'w';
    }
    if (random() % 10 == 0 && !text.empty()) text[random() % text.size()] = '\0';
    ListingLines lines(text);
    std::string_view line;
    std::vector<std::string> seen;
    while (lines.Next(line)) seen.emplace_back(line);
    ASSERT_EQ(seen, reference(text)) << testing::PrintToString(text);
  }
}

TEST_F(ConvertTest, DecimalLines) {
  struct Case {
    const char* name;
    std::string text;
    int reg;
    const char* value;  // what the register holds afterwards
  };
  const Case cases[] = {
      {"R, blank, exponent", "R12 7,5E-2", 12, "7,5E-2"},
      {"lower case r", "r5\t-3", 5, "-3"},
      {"listing line", "007 \t-1,5E-3\r\n", 7, "-1,5E-3"},
      {"register clamped", "R5000 4", 999, "4"},
      {"missing number is register 0", "R 0 ignored;", 0, "0"},
      {"later line wins", "R3 1\r\nR3 2\r\n", 3, "2"},
      {"last line without a break", "; head\r\nR4 8", 4, "8"},
      {"comment line skipped", "; R6 1\r\n", 6, "0"},
      {"start after the comment mark", "X ; R6 1", 6, "0"},
      {"zero byte ends the text", "R1 1\r\n\0R6 1"s, 6, "0"},
  };
  for (const Case& c : cases) {
    ConvertDecimalListing(c.text, stores->decimal, *image);
    EXPECT_EQ(image->Length(), 8000u) << c.name;
    EXPECT_EQ(DecimalAt(*image, c.reg), Number(c.value)) << c.name;
  }
  // The last case stored 1 in register 1, so 8000 zeros show that an empty listing clears the
  // registers instead of leaving them.
  ConvertDecimalListing("", stores->decimal, *image);
  EXPECT_EQ(image->View(), std::string(8000, '\0'));
}

TEST_F(ConvertTest, BinaryLines) {
  struct Case {
    const char* name;
    std::string text;
    int reg;
    int value;
  };
  const Case cases[] = {
      {"listing line", "1000 \t  65\t ; 41h \tA\r\n", 1000, 65},
      {"hex value", "R1001 0FFh", 1001, 255},
      {"value clamped", "1002 300", 1002, 255},
      {"no value", "1003", 1003, 0},
      {"value one behind", "1004 ", 1004, 0},
      {"last register", "5095 7", 5095, 7},
      {"later line wins", "1005 1\n1005 2", 1005, 2},
  };
  for (const Case& c : cases) {
    ConvertBinaryListing(c.text, stores->binary, *image);
    ASSERT_EQ(image->Length(), 4096u) << c.name;
    EXPECT_EQ(zq::test::ImageByte(*image, static_cast<std::size_t>(c.reg - 1000)), c.value) << c.name;
  }
  // Registers outside the binary area change nothing.
  ConvertBinaryListing("999 5\r\n5096 5\r\nR 5\r\n", stores->binary, *image);
  // Out-of-range registers are dropped here, not clamped as in the decimal listing, where 5000
  // becomes 999. Clamping would have put a 5 at one end of the area.
  EXPECT_EQ(image->View(), std::string(4096, '\0'));
}

TEST_F(ConvertTest, NotepadLines) {
  ConvertNotepadListing("; Блокнот\r\n9 \t 1 \t 2\r\n00005 \t-1,5 \t 0 \t 3 \t 4 \t 99\r\n"_cp, stores->notepad,
                        *image);
  // The lines name groups 9 and 5 in that order, yet the image runs from the lowest to the
  // highest: groups 5 to 9, each 32 bytes, behind a header of two 16-bit numbers, low byte first.
  // That makes 4 + 160 = 164 bytes.
  ASSERT_EQ(image->Length(), 4u + 5 * 32);
  EXPECT_EQ(image->View().substr(0, 4), "\x05\x00\x09\x00"s);
  // groupIndex counts from the first group in the image, not from group 0: index 4 is group 9, at
  // byte 4 + 128 = 132.
  auto record = [&](int groupIndex, int k) {
    DecimalNumber n;
    auto bytes = image->Read(static_cast<std::size_t>(4 + 32 * groupIndex + 8 * k), 8);
    std::copy(bytes.begin(), bytes.end(), n.begin());
    return n;
  };
  EXPECT_EQ(record(0, 0), Number("-1,5"));
  EXPECT_EQ(record(0, 3), Number("4"));  // a fifth number is not read
  EXPECT_EQ(record(4, 0), Number("1"));
  EXPECT_EQ(record(4, 1), Number("2"));
  EXPECT_EQ(record(4, 2), DecimalNumber{});  // no more text: zero
  EXPECT_EQ(image->View().substr(4 + 32, 3 * 32), std::string(96, '\0'));

  ConvertNotepadListing("R99999 1", stores->notepad, *image);  // "R" is no start; clamped
  EXPECT_EQ(image->View().substr(0, 4), "\xFF\x3F\xFF\x3F"s);
  ConvertNotepadListing("; nothing\r\n", stores->notepad, *image);
  // Without any group line the image spans all groups: 4 + 16384 * 32 = 524292 bytes, with the
  // header reading 0 to 16383.
  EXPECT_EQ(image->Length(), 524292u);
  EXPECT_EQ(image->View().substr(0, 4), "\x00\x00\xFF\x3F"s);
}

TEST_F(ConvertTest, TextAreaLines) {
  struct Case {
    const char* name;
    std::string text;
    std::string line0;
    std::string line1;
  };
  const std::string a24(24, 'A');
  const Case cases[] = {
      {"30 characters run on", std::string(24, 'A') + "BBBBBB", a24, "BBBBBB"},
      {"full line and a break", a24 + "\r\nB", a24, "B"},
      {"23 characters and a break", std::string(23, 'A') + "\r\nB", std::string(23, 'A') + " ", "B"},
      {"lone CR and LF skipped", "A\rB\nC", "ABC", ""},
      {"tab kept", "\tX", "\tX", ""},
      {"cyrillic to the calculator", std::string("Ёа№"_cp) + "\r\n\r\n", "\xF0\xA0\xFC", ""},
      {"zero byte ends", "AB\0CD"s, "AB", ""},
  };
  for (const Case& c : cases) {
    // Reset before each case, so that the check below proves this conversion set the flag and not
    // an earlier one.
    stores->textFormatted = false;
    ConvertTextArea(c.text, *stores, *image);
    ASSERT_EQ(image->Length(), 3072u) << c.name;
    EXPECT_TRUE(stores->textFormatted);
    auto pad = [](std::string s) { return s + std::string(24 - s.size(), ' '); };
    EXPECT_EQ(image->View().substr(0, 24), pad(c.line0)) << c.name;
    EXPECT_EQ(image->View().substr(24, 24), pad(c.line1)) << c.name;
    EXPECT_EQ(image->View().substr(48), std::string(3072 - 48, ' ')) << c.name;
  }
  std::string many;
  for (int i = 0; i < 200; ++i) many += "L\r\n";
  ConvertTextArea(many, *stores, *image);
  EXPECT_EQ(image->Length(), 3072u);
  // 128 lines of 24 characters fit into 3072 bytes. Of the 200 lines given, the one at index 127
  // takes the last place, at byte 3048, and the rest are dropped.
  EXPECT_EQ(zq::test::ImageByte(*image, 127 * 24), 'L');
}

// A lean image, holding only a file's bytes, grows to the size of the kind.
TEST_F(ConvertTest, LeanImagesGrowToTheKindsSize) {
  struct Case {
    const char* name;
    void (*convert)(std::string_view, Stores&, FileImage&);
    std::string text;
    std::size_t length;
  };
  const Case cases[] = {
      {"decimal", [](std::string_view t, Stores& s, FileImage& i) { ConvertDecimalListing(t, s.decimal, i); },
       "R999 1,5\r\n", 8000},
      {"binary", [](std::string_view t, Stores& s, FileImage& i) { ConvertBinaryListing(t, s.binary, i); },
       "R5095 7\r\n", 4096},
      {"notepad", [](std::string_view t, Stores& s, FileImage& i) { ConvertNotepadListing(t, s.notepad, i); }, "",
       4 + 16384 * 32},
      {"text area", [](std::string_view t, Stores& s, FileImage& i) { ConvertTextArea(t, s, i); }, "AB", 3072},
  };
  for (const Case& c : cases) {
    // A new lean image for each case, as one that has already grown would hide a converter that
    // fails to grow it.
    FileImage lean = FileImage::Lean();
    c.convert(c.text, *stores, lean);
    EXPECT_EQ(lean.Length(), c.length) << c.name;
    EXPECT_GE(lean.Size(), c.length) << c.name;
  }
}

// Every listing that Render writes converts back to the image it came from.
TEST_F(ConvertTest, ListingsConvertBackToTheSameImage) {
  std::mt19937 random(7);
  const char* numbers[] = {
      "0", "1", "-1", "1,5", "-2,25E10", "1,23456789012E-50", "9,99E99", "3,14159265358", "-7,5E-2", "1234567"};
  // Half from the list, half random normalized numbers of 12 digits and any exponent.
  auto anyNumber = [&] {
    if (random() % 2) return Number(numbers[random() % std::size(numbers)]);
    std::string text = random() % 2 ? "-" : "";
    text += static_cast<char>('1' + random() % 9);
    text += ',';
    for (int i = 0; i < 11; ++i) text += static_cast<char>('0' + random() % 10);
    // The cast to int comes before the subtraction, because an unsigned 0 - 99 would wrap. The
    // exponent runs from -99 to 99.
    text += "E" + std::to_string(static_cast<int>(random() % 199) - 99);
    return Number(text);
  };

  for (int reg = 0; reg < 1000; ++reg) {
    DecimalNumber n = anyNumber();
    image->Write(8 * static_cast<std::size_t>(reg), n);
  }
  image->SetLength(8000);
  // A copy is needed, as the converter writes to the very image that View looks into. The text is
  // rendered before the converter runs, so it still shows the original bytes.
  std::string original(image->View());
  ConvertDecimalListing(RenderKind(kKindDecimal), stores->decimal, *image);
  EXPECT_EQ(image->View(), original);

  for (int i = 0; i < 4096; ++i) image->Room(static_cast<std::size_t>(i), 1)[0] = static_cast<std::uint8_t>(random());
  image->SetLength(4096);
  original = image->View();
  // Several codes, such as 1Bh and FFh, share a space in the symbol column, so the bytes can come
  // back only from the numbers.
  ConvertBinaryListing(RenderKind(kKindBinary), stores->binary, *image);
  EXPECT_EQ(image->View(), original);

  const std::string shown = [] {  // calculator bytes that the text area shows and takes back
    std::string s;
    for (int b = 0x20; b <= 0xAF; ++b) s += static_cast<char>(b);
    for (int b = 0xE0; b <= 0xF1; ++b) s += static_cast<char>(b);
    return s + "\xFA\xFC\xFD";
  }();
  for (int i = 0; i < 3072; ++i)
    image->Room(static_cast<std::size_t>(i), 1)[0] = static_cast<std::uint8_t>(shown[random() % shown.size()]);
  image->SetLength(3072);
  original = image->View();
  ConvertTextArea(RenderKind(kKindText), *stores, *image);
  EXPECT_EQ(image->View(), original);

  const int first = 100, last = 163;
  image->Room(0, 1)[0] = first;
  image->Room(1, 1)[0] = 0;
  image->Room(2, 1)[0] = last;
  image->Room(3, 1)[0] = 0;
  // Group 100 is written at byte 4, since positions count from the first group. The 64 groups up
  // to 163 give a length of 4 + 2048 = 2052.
  for (int g = 0; g <= last - first; ++g)
    for (int k = 0; k < 4; ++k) {
      DecimalNumber n = anyNumber();
      image->Write(static_cast<std::size_t>(4 + 32 * g + 8 * k), n);
    }
  image->SetLength(4 + 32 * (last - first + 1));
  original = image->View();
  ConvertNotepadListing(RenderKind(kKindNotepad), stores->notepad, *image);
  EXPECT_EQ(image->View(), original);
}

}  // namespace
}  // namespace zq
