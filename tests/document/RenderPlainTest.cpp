// The screen listing, the text area, source text, unrecognised kinds, and what
// holds for every kind: the dispatch on the view mode, random images, the size bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "tests/support/ImageBytes.h"
#include "core/Cp1251.h"
#include "document/Render.h"

namespace zq {
namespace {

// Render works on the image and the stores by reference and leaves its results in both, so the
// tests inspect them once the text is back. A second Show on one Doc meets the stores that the
// first one filled.
struct Doc {
  FileImage image;
  std::unique_ptr<Stores> stores = std::make_unique<Stores>();

  std::string Show(FileKind kind, std::string_view bytes, ViewMode mode = kViewText) {
    image.Assign(bytes);
    return Render({kind, mode, image, *stores});
  }

  // As Show, over a buffer that holds `stale` behind the data (left by an
  // earlier file), to see what padding rewrites.
  std::string ShowOver(FileKind kind, std::string_view bytes, std::uint8_t stale) {
    // The order matters: a fill after the write would wipe the data. SetLength then puts the stale
    // bytes behind the end of the data.
    image.Fill(0, image.Size(), stale);
    image.Write(0, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    image.SetLength(bytes.size());
    return Render({kind, kViewText, image, *stores});
  }
};

std::size_t Lines(std::string_view text) {
  std::size_t n = 0;
  // The search resumes behind the pair just found. Text after the last pair is not counted.
  for (std::size_t p = text.find("\r\n"); p != std::string_view::npos; p = text.find("\r\n", p + 2)) ++n;
  return n;
}

constexpr std::string_view kUnrecognised =
    "Тип открытого файла не опознан\r\nРекомендуется закрыть файл без сохранения"_cp;

TEST(RenderScreen, OneLinePerImageByte) {
  Doc doc;
  // The length is given because a zero byte would end the literal. The first four bytes get lines
  // without a number; byte 4, here 01h, is the one numbered 0.
  std::string image("\x00\x00\x80\x40\x01\xFF", 6);
  image.resize(1030, '\x55');  // two bytes beyond the screen are not shown
  image[1027] = '\x3C';
  for (ViewMode mode : {kViewText, kViewHtml}) {
    std::string text = doc.Show(kKindScreen, image, mode);
    // Four unnumbered lines and those numbered 0 to 1023 make 1028. The store leaves the four
    // leading bytes out, so its byte 1023 is image byte 1027.
    EXPECT_EQ(Lines(text), 1028u);
    EXPECT_EQ(text.substr(0, 56), " \t 00h \r\n \t 00h \r\n \t 80h \r\n \t 40h \r\n0 \t 01h \r\n1 \t FFh \r\n");
    EXPECT_EQ(text.substr(text.size() - 13), "1023 \t 3Ch \r\n");
    EXPECT_EQ(doc.stores->screen.bytes[0], 0x01);
    EXPECT_EQ(doc.stores->screen.bytes[1023], 0x3C);
    EXPECT_TRUE(doc.stores->screenLoaded);
  }
}

TEST(RenderScreen, ShortImageReadsAsZero) {
  Doc doc;
  std::string text = doc.ShowOver(kKindScreen, "\x07", 0xEE);
  EXPECT_EQ(text.substr(0, 18), " \t 07h \r\n \t 00h \r\n");
  EXPECT_EQ(text.substr(text.size() - 13), "1023 \t 00h \r\n");
  // Padding writes zeros up to index 1027 and stops there, so index 1028 keeps its EEh. The length
  // stays 1: padding changes the buffer, not the size of the data.
  EXPECT_EQ(doc.image.Length(), 1u);
  EXPECT_EQ(zq::test::ImageByte(doc.image, 1027), 0);
  EXPECT_EQ(zq::test::ImageByte(doc.image, 1028), 0xEE);
}

// Runs of zero bytes are copied from lines written once: each line of a screen
// with runs of zeros among data, and of a short one, is the line as written out here.
TEST(RenderScreen, ZeroBytesAmongData) {
  std::mt19937 random(3);
  std::string image(1028, '\0');
  // Steps of 1 to 30 leave up to 29 zeros between data bytes, which are 1 to 255. The fixed seed
  // repeats the same image on each run.
  for (std::size_t i = 0; i < image.size(); i += 1 + random() % 30) image[i] = static_cast<char>(1 + random() % 255);
  for (const std::string& bytes : {image, image.substr(0, 100), std::string()}) {
    Doc doc;
    const std::string text = doc.Show(kKindScreen, bytes);
    std::size_t at = 0;
    for (std::size_t i = 0; i < 1028; ++i) {
      const std::size_t end = text.find("\r\n", at);
      // ASSERT, not EXPECT: with no line end found, end + 2 would wrap round to 1 and the later
      // passes would compare the wrong lines.
      ASSERT_NE(end, std::string::npos) << i;
      if (i >= bytes.size() || bytes[i] == 0) {
        EXPECT_EQ(text.substr(at, end - at), (i >= 4 ? std::to_string(i - 4) : "") + " \t 00h ") << i;
      }
      at = end + 2;
    }
    EXPECT_EQ(at, text.size());
  }
}

TEST(RenderTextArea, LinesAndCharacters) {
  Doc doc;
  // The thirteen leading bytes try the character conversion: 80h and AFh move up by 40h, E0h and
  // EFh by 10h, while 0Ah, B0h and FEh come out as spaces.
  std::string line0 = std::string("\x00\x0A\xB0\x80\xAF\xE0\xEF\xF0\xF1\xFA\xFC\xFD\xFE", 13) + "Hello~\x7F";
  line0.resize(24, 'x');
  std::string text = doc.Show(kKindText, line0 + "AB");
  EXPECT_EQ(Lines(text), 128u);
  // 3072 bytes in lines of 24 make 128 lines, each 26 characters long with its line break.
  EXPECT_EQ(text.size(), 128u * 26);
  EXPECT_EQ(text.substr(0, 26), std::string("\x7F  \xC0\xEF\xF0\xFF\xA8\xB8\xB7\xB9\xA4 Hello~\x7Fxxxx\r\n"));
  EXPECT_EQ(text.substr(26, 26), "AB" + std::string(22, ' ') + "\r\n");
  EXPECT_EQ(text.substr(text.size() - 26), std::string(24, ' ') + "\r\n");
  // The store keeps the calculator's bytes; the image is padded with spaces.
  EXPECT_EQ(doc.stores->text.bytes[0], 0x00);
  EXPECT_EQ(doc.stores->text.bytes[2], 0xB0);
  EXPECT_EQ(doc.stores->text.bytes[3071], 0x20);
  EXPECT_EQ(zq::test::ImageByte(doc.image, 26), 0x20);
  EXPECT_EQ(doc.image.Length(), 26u);
  EXPECT_TRUE(doc.stores->textFormatted);
}

TEST(RenderSource, CopiedWithTheCharacterSetDirective) {
  struct Case {
    const char* name;
    std::string source;
    std::string text;
  };
  // A directive acts on what follows it, so the 80h before the first .CHARSET 866 stays while a
  // later one becomes C0h. 362h is 3 * 256 + 6 * 16 + 2 = 866. F0h and F1h turn into spaces here,
  // unlike in the text area, where they give A8h and B8h.
  const Case cases[] = {
      {"plain cp1251 stays", "; \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0\r\nM0\r\n",
       "; \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0\r\nM0\r\n"},
      {"a zero byte ends the text", std::string("AB\0CD", 5), "AB"},
      {"866 converts from the directive on", "\x80.CHARSET 866\r\n\x80\xAF\xE0\xEF\xF0\xF1\xB0\x7F",
       "\x80.CHARSET 866\r\n\xC0\xEF\xF0\xFF   \x7F"},
      {"1251 switches back", ".CHARSET 866 ;c\r\n\x80.CHARSET 1251\r\n\x80",
       ".CHARSET 866 ;c\r\n\xC0.CHARSET 1251\r\n\x80"},
      {"the number is read in any base", ".CHARSET 362h\r\n\x80", ".CHARSET 362h\r\n\xC0"},
      {"other numbers change nothing", ".CHARSET 867\r\n\x80", ".CHARSET 867\r\n\x80"},
      {"lower case is no directive", ".charset 866\r\n\x80", ".charset 866\r\n\x80"},
      {"the number stops at the line end", ".CHARSET\r\n866\x80", ".CHARSET\r\n866\x80"},
      {"a directive at the very end", "x.CHARSET", "x.CHARSET"},
      {"a dot alone", "a.b..", "a.b.."},
  };
  for (const Case& c : cases) {
    Doc doc;
    EXPECT_EQ(doc.Show(kKindSource, c.source), c.text) << c.name;
    // Source has no page form, so both modes give the same text. The second render must not
    // inherit the character set that the first one ended with.
    EXPECT_EQ(doc.Show(kKindSource, c.source, kViewHtml), c.text) << c.name;
  }
}

TEST(Render, UnrecognisedKindsGiveTheFixedText) {
  for (FileKind kind : {kKindUnknown, 'Y', '\0'}) {
    Doc doc;
    EXPECT_EQ(doc.Show(kind, "anything"), kUnrecognised);
    EXPECT_EQ(doc.Show(kind, "anything", kViewHtml), kUnrecognised);
    EXPECT_EQ(doc.image.Length(), 8u);
  }
}

TEST(Render, ViewModeDispatch) {
  struct Case {
    FileKind kind;
    ViewMode mode;
    bool html;
  };
  // A program becomes a page in each mode but text; decimal, binary and notepad data only in HTML
  // mode; the text area, the screen and source in neither mode.
  const Case cases[] = {
      {kKindProgram, kViewText, false}, {kKindProgram, kViewHtml, true}, {kKindProgram, 'X', true},
      {kKindDecimal, kViewHtml, true},  {kKindDecimal, 'X', false},      {kKindBinary, kViewHtml, true},
      {kKindBinary, 'X', false},        {kKindNotepad, kViewHtml, true}, {kKindNotepad, 'X', false},
      {kKindText, kViewHtml, false},    {kKindScreen, kViewHtml, false}, {kKindSource, kViewHtml, false},
  };
  for (const Case& c : cases) {
    Doc doc;
    std::string text = doc.Show(c.kind, std::string("\x00\x50\x00", 3), c.mode);
    // rfind from position 0 can match only at the very start, so a tag further on does not count.
    EXPECT_EQ(text.rfind("<HTML>\r\n", 0) == 0, c.html) << c.kind << " " << c.mode;
  }
}

// Every kind, random images of every size class: no crash, and the line count
// that the kind's layout fixes.
TEST(Render, RandomImages) {
  std::mt19937 random(1234);
  // Some sizes sit on the edge of a layout: 201 is one program page, 1 + 100 * 2, 1028 a full
  // screen, 3072 a full text area and 20001 a program of 10000 cells.
  const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 41, 200, 201, 1027, 1028, 3072, 4096, 8000, 20001, 30000};
  for (std::size_t size : sizes) {
    for (int round = 0; round < 3; ++round) {
      std::string bytes(size, '\0');
      for (char& b : bytes) b = static_cast<char>(random());
      for (ViewMode mode : {kViewText, kViewHtml}) {
        Doc doc;
        const std::size_t lines[] = {
            Lines(doc.Show(kKindScreen, bytes, mode)), Lines(doc.Show(kKindText, bytes, mode)),
            Lines(doc.Show(kKindDecimal, bytes, kViewText)), Lines(doc.Show(kKindBinary, bytes, kViewText))};
        EXPECT_EQ(lines[0], 1028u);
        EXPECT_EQ(lines[1], 128u);
        EXPECT_EQ(lines[2], 1000u);
        EXPECT_EQ(lines[3], 4096u);

        std::string notepad = doc.Show(kKindNotepad, bytes, kViewText);
        const auto& n = doc.stores->notepad;
        // Both group numbers are inclusive, hence the + 1.
        EXPECT_EQ(Lines(notepad), static_cast<std::size_t>(n.lastGroup - n.firstGroup + 1));

        std::string program = doc.Show(kKindProgram, bytes, kViewText);
        // Two bytes hold a start page and half a cell: pageCount is then 0, and the formulas below
        // give the two checksum lines and a length of 1.
        if (size < 2) {
          EXPECT_EQ(program, "");
        } else {
          EXPECT_EQ(Lines(program), static_cast<std::size_t>(doc.stores->cells.pageCount) * 100 + 2);
          EXPECT_EQ(doc.image.Length(), static_cast<std::size_t>(doc.stores->cells.pageCount) * 200 + 1);
        }
        doc.Show(kKindProgram, bytes, kViewHtml);
        doc.Show(kKindSource, bytes, mode);
      }
    }
  }
}

// An image whose buffer holds only the file's bytes renders as one that holds
// the full capacity: rendering grows it where the kind pads it.
TEST(Render, BufferOfJustTheFileRendersTheSame) {
  const std::string bytes("\x01\x00\x03\x00\x51\x00\x12\x00\xFF\x41", 10);
  for (FileKind kind : {kKindProgram, kKindSource, kKindDecimal, kKindBinary, kKindText, kKindNotepad, kKindScreen}) {
    for (ViewMode mode : {kViewText, kViewHtml}) {
      // Each prefix, from none to all ten bytes, starts from fresh stores on both sides, so a
      // difference can only come from the buffer.
      for (std::size_t size = 0; size <= bytes.size(); ++size) {
        Doc full;
        std::string expected = full.Show(kind, bytes.substr(0, size), mode);
        FileImage lean = FileImage::Lean(bytes.substr(0, size));
        auto stores = std::make_unique<Stores>();
        EXPECT_EQ(Render({kind, mode, lean, *stores}), expected) << kind << " " << mode << " " << size;
        EXPECT_EQ(lean.Length(), full.image.Length()) << kind << " " << size;
      }
    }
  }
}

// The largest texts of the kinds stay within the document's capacity.
TEST(Render, LargestTextsFitTheDocument) {
  Doc doc;
  std::string source(FileImage::kCapacity, 'A');
  EXPECT_EQ(doc.Show(kKindSource, source).size(), FileImage::kCapacity);

  // A full notepad of the longest numbers, as an HTML page.
  std::string notepad("\x00\x00\xFF\x3F", 4);
  const std::string longest("\x80\x12\x34\x56\x78\x90\x12\x9D", 8);  // -1,23456789012E-99
  for (int i = 0; i < 4 * NotepadStore::kGroups; ++i) notepad += longest;
  std::string page = doc.Show(kKindNotepad, notepad, kViewHtml);
  // Finding the number shows that the bytes really were read as the 18-character form, without
  // which the size check would prove little.
  EXPECT_NE(page.find("<TD>-1,23456789012E-99</TD>"), std::string::npos);
  EXPECT_LT(page.size(), kDocumentTextCapacity);

  // A full program of two-operand commands, in both forms.
  std::string program(1, '\0');
  // One cell in three acts as the command and the next two as its operands. Cell 9999 is a command
  // again and takes its operands from the start of the store.
  for (int i = 0; i < kCellCount; ++i) program += std::string("\xF1\x00", 2);
  EXPECT_LT(doc.Show(kKindProgram, program, kViewText).size(), kDocumentTextCapacity);
  EXPECT_LT(doc.Show(kKindProgram, program, kViewHtml).size(), kDocumentTextCapacity);
}

}  // namespace
}  // namespace zq
