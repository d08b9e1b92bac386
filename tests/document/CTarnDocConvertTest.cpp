/*
 * Typed or opened text goes through OnConvert, and the outcome is read back from the document's
 * image, text, bitmap and cells. Data listings are parsed into the image and rendered again, a
 * screen yields a bitmap, and source and program turn into one another through the cells. The
 * later tests feed over-long, random and wrongly typed input to the same commands and check
 * lengths against fixed capacities. Load comes first in these tests because the kind is taken from
 * the file name, and what is typed afterwards exists only in the view until a command picks it up.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/Cp1251.h"
#include "core/DecimalNumber.h"
#include "DocumentFixture.h"

namespace zq {
namespace {

using namespace std::string_literals;

class ConvertDocumentTest : public DocumentTest {
 protected:
  // The kind's letter becomes the last character of the extension, so OpenByName picks the kind
  // under test. A failed ASSERT returns from Load alone, not from the test that called it.
  void Load(FileKind kind, std::string_view bytes) {
    ASSERT_TRUE(doc->OpenByName(Put(std::string("in.zq") + static_cast<char>(kind), bytes)));
  }
};

TEST_F(ConvertDocumentTest, DataListingsBecomeTheImage) {
  struct Case {
    FileKind kind;
    std::string typed;
    std::size_t length;
    std::string textStart;  // of the listing rendered afterwards
  };
  // The typed entry touches one place and the rest reads as zero: R1 leaves register 000 at 0 and
  // shows 7,5E-2 on the second line. For binary data, 65 is 41h, the letter A, in the first listed
  // byte. Except for the notepad, the length is the full size of the kind, however little was
  // typed.
  const Case cases[] = {
      {kKindDecimal, "R1 7,5E-2", 8000, "000 \t 0\r\n001 \t 7,5E-2\r\n"},
      {kKindBinary, "1000 65", 4096, "1000 \t  65\t ; 41h \tA\r\n"},
      {kKindNotepad, "3 1 2 3 4", 36, "00003 \t 1 \t 2 \t 3 \t 4\r\n"},
      {kKindText, std::string("Привет"_cp), 3072, std::string("Привет"_cp)},
  };
  for (const Case& c : cases) {
    Load(c.kind, "");
    doc->savePath = "keep";
    view.Type(c.typed);
    doc->OnConvert();
    EXPECT_EQ(doc->image.Length(), c.length) << c.kind;
    EXPECT_EQ(doc->text.substr(0, c.textStart.size()), c.textStart) << c.kind;
    EXPECT_EQ(view.Text(), doc->text);
    EXPECT_EQ(doc->kind, c.kind);
    EXPECT_EQ(doc->savePath, "keep");
  }
  EXPECT_TRUE(doc->stores.textFormatted);
  EXPECT_EQ(shell.compileShown + shell.decompileShown, 0);
}

TEST_F(ConvertDocumentTest, ScreenBuildsOnlyTheBitmap) {
  // The s suffix keeps the embedded zero bytes; a plain C string would end at the first one. The
  // size is 5 + 1023 = 1028 bytes, with the first pixel in bit 0 of byte 4.
  std::string screen = "\0\0\x80\x40\x01"s + std::string(1023, '\0');
  Load(kKindScreen, screen);
  std::string listing = doc->text;
  doc->OnConvert();
  EXPECT_EQ(doc->image.View(), screen);
  EXPECT_EQ(doc->text, listing);
  // BMP rows run bottom up, so pixel row 0 is the last of 64 rows of 16 bytes: 62 + 63 * 16 =
  // 1070. Its leftmost pixel is bit 7, cleared for dark, hence 7Fh. The picture doubles pixels, so
  // two bits are cleared there: 3Fh.
  EXPECT_EQ(doc->bmp[62 + 63 * 16], 0x7F);
  EXPECT_EQ(doc->BuildPicture().bits[0], 0x3F);
}

TEST_F(ConvertDocumentTest, SourceCompilesAndProgramDecompiles) {
  Load(kKindSource, ".ORG 200\r\nM0\r\n");
  doc->OnConvert();
  EXPECT_EQ(shell.compileShown, 1);
  EXPECT_EQ(doc->text, ".ORG 200\r\nM0\r\n");
  EXPECT_TRUE(doc->compileContext.succeeded);
  EXPECT_EQ(doc->stores.cells.startPage, 2);
  EXPECT_EQ(doc->stores.cells.cells[200], 0x40);

  doc->OnSetKind(kKindProgram);
  // One byte for the start page and two for each of the page's 100 cells: 1 + 2 * 100 = 201. Cell
  // 200 holds 40h, which gives the leading bytes 02 40 00.
  ASSERT_EQ(doc->image.Length(), 201u);
  std::string compiled(doc->image.View());
  EXPECT_EQ(compiled.substr(0, 3), "\x02\x40\x00"s);

  doc->OnConvert();  // decompile, then compile the text again: the same program
  EXPECT_EQ(shell.decompileShown, 1);
  EXPECT_EQ(shell.compileShown, 1);
  EXPECT_EQ(doc->kind, kKindSource);
  EXPECT_EQ(doc->savePath, "");
  doc->OnConvert();
  EXPECT_EQ(shell.compileShown, 2);
  EXPECT_TRUE(doc->compileContext.succeeded);
  doc->OnSetKind(kKindProgram);
  EXPECT_EQ(doc->image.View(), compiled);
}

TEST_F(ConvertDocumentTest, TooLongAViewTextIsRefused) {
  Load(kKindDecimal, std::string(8000, '\x01'));
  std::string image(doc->image.View());
  std::string text = doc->text;
  // One character over the limit is enough to be refused; the image and doc->text must then stay
  // as they were before the conversion.
  view.Type(std::string(kDocumentTextCapacity + 1, '1'));
  doc->OnConvert();
  EXPECT_EQ(prompts.beeps.size(), 1u);
  EXPECT_EQ(doc->image.View(), image);
  EXPECT_EQ(doc->text, text);
  EXPECT_EQ(view.Text().size(), kDocumentTextCapacity + 1);  // the view keeps what it holds
  doc->savePath = Path("long.zqd");
  EXPECT_TRUE(doc->OnSave());  // the image does not need the text
  EXPECT_EQ(Get(Path("long.zqd")), image);
  prompts.saveChoices.push_back(framework::FileChoice{Path("long.txt"), 2});
  EXPECT_FALSE(doc->OnSaveAs());  // the listing would be cut short: not written
  EXPECT_FALSE(std::filesystem::exists(Path("long.txt")));
  EXPECT_EQ(prompts.messages.back().text, "Файл не сохранен!"_cp);

  // Setting the field directly changes the kind without OnSetKind's emptying, so savePath still
  // points at long.zqd. Source is saved from the text, so the same Save that worked for decimal
  // data now fails.
  doc->kind = kKindSource;
  view.Type(std::string(kDocumentTextCapacity + 1, ';'));
  EXPECT_FALSE(doc->OnSave());
  EXPECT_EQ(Get(Path("long.zqd")), image);  // the old file stays as it was
  EXPECT_TRUE(view.Modified());
  doc->OnSetKind(kKindSource);  // the current kind again: the typed text stays in the view
  EXPECT_EQ(view.Text().size(), kDocumentTextCapacity + 1);

  doc->stores.cells.pageCount = 1;  // a program decompiles from its cells, not from the text
  doc->kind = kKindProgram;
  doc->OnConvert();
  EXPECT_EQ(doc->kind, kKindSource);
  EXPECT_TRUE(doc->text.starts_with(".CHARSET"));
}

TEST_F(ConvertDocumentTest, MalformedTextNeverBreaksTheImage) {
  std::mt19937 random(3);
  // 2 << 20 is 2,097,152 characters. The fixed seed makes the noise the same on each run, so a
  // failure can be repeated.
  std::string noise(2 << 20, '\0');
  for (char& ch : noise) ch = "0123456789R;,E- \t\r\nxh\xFF"[random() % 21];
  noise[noise.size() / 2] = '\0';  // the parse ends there
  struct Case {
    FileKind kind;
    std::size_t length;
  };
  for (const Case c :
       {Case{kKindDecimal, 8000}, Case{kKindBinary, 4096}, Case{kKindText, 3072}, Case{kKindNotepad, 524292}}) {
    Load(c.kind, "");
    view.Type(noise);
    doc->OnConvert();
    // A notepad image is as long as its records need, so only its upper limit is known; the other
    // kinds must come out at their full size.
    if (c.kind == kKindNotepad) {
      EXPECT_LE(doc->image.Length(), c.length);
    } else {
      EXPECT_EQ(doc->image.Length(), c.length) << c.kind;
    }
    EXPECT_FALSE(doc->text.empty());
  }
}

// Any file opened as any kind survives every command, within the fixed capacities.
TEST_F(ConvertDocumentTest, EveryCommandOnOddFilesStaysInBounds) {
  std::mt19937 random(11);
  // Several sizes lie one byte above a kind's full image: 1029 over a screen's 1028, 3073 over
  // 3072, 8001 over 8000 and 524293 over 524292. 201 is exactly a one-page program.
  const std::size_t sizes[] = {0, 1, 2, 3, 5, 201, 1029, 3073, 8001, 20003, 524293};
  // The std::string leaves out the literal's terminating zero, which a loop over the bare literal
  // would visit as one more kind.
  for (char kind : std::string("PLDBTNI0Y")) {
    for (std::size_t size : sizes) {
      std::string bytes(size, '\0');
      for (char& b : bytes) b = static_cast<char>(random());
      std::string name = std::string("f.zq") + kind;
      ASSERT_TRUE(doc->OpenByName(Put(name, bytes)));
      doc->kind = kind;  // also the letters that the name rule cannot give
      doc->OnViewHtml();
      doc->OnViewText();
      doc->OnConvert();
      EXPECT_LE(doc->text.size(), kDocumentTextCapacity);
      // The switches are chained: each starts from the kind, image and text that the previous one
      // left, not from a freshly opened file.
      for (char target : std::string("PLDBTNI")) {
        doc->OnSetKind(target);
        EXPECT_EQ(doc->kind, target);
        EXPECT_LE(doc->image.Length(), FileImage::kCapacity);
        EXPECT_LE(doc->text.size(), kDocumentTextCapacity);
      }
    }
  }
}

}  // namespace
}  // namespace zq
