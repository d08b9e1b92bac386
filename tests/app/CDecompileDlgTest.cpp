#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/DecompileDlgResource.h"
#include "core/Cp1251.h"
#include "decompiler/Decompile.h"
#include "decompiler/DecompileExact.h"
#include "document/Render.h"
#include "tests/app/ConvertDialogsFixture.h"

namespace zq {
namespace {

using framework::Answer;
using framework::HeadlessWindow;
using framework::Rect;

// Eight command cells from page 2 on: 200 M0, 201 RM 1, 202-203 GOTO 201, 204-207 M1..M4.
constexpr std::string_view kProgram = ".ORG 200\r\nM0\r\nRM 1\r\nGOTO 201\r\nM1\r\nM2\r\nM3\r\nM4\r\n";

class DecompileDlgTest : public ConvertDialogsTest {
 protected:
  /// A program file opened and converted: the dialog shows its listing, the view its source.
  HeadlessWindow& OpenAndDecompile(ViewMode mode = kViewText) {
    OpenProgram(kProgram, mode);
    // Taken before the conversion, so later expectations are built from the cells as compiled,
    // whatever a marking does to the document's stores.
    original = doc->stores.cells;
    doc->OnConvert();
    return DecompileWindow();
  }

  /// What the view and the dialog must show for these cells.
  std::string SourceOf(const CellStore& cells) const { return Decompile(cells, doc->title, doc->registers); }
  // Renders from an image and stores of its own, so the document under test has no part in the
  // expected text. The mode is fixed to kViewText, the form the dialog shows after a marking even
  // when it opened with HTML.
  static std::string ListingOf(const CellStore& cells) {
    auto image = std::make_unique<FileImage>();
    auto stores = std::make_unique<Stores>();
    StoreProgramCells(cells, *image);
    return Render(RenderInput{kKindProgram, kViewText, *image, *stores});
  }

  CellStore original;
};

TEST_F(DecompileDlgTest, TheFirstConvertShowsTheListingAndDecompiles) {
  HeadlessWindow& w = OpenAndDecompile();
  EXPECT_TRUE(w.IsShown());
  EXPECT_TRUE(w.IsModeless());
  EXPECT_EQ(w.Text(kDecompileListing), ListingOf(original));
  EXPECT_EQ(w.Text(kDecompileListing).substr(0, 10), "0200 \t40h ");
  EXPECT_EQ(doc->kind, kKindSource);
  EXPECT_EQ(view.Text(), SourceOf(original));
}

TEST_F(DecompileDlgTest, MarkingTheSelectedLines) {
  struct Case {
    const char* name;
    int button;
    int startLine, startColumn;  // the selection, by listing line (from 0) and column
    int endLine, endColumn;
    int first, last;    // the cells marked
    std::int32_t mark;  // added to the low byte; -1: "Код"
  };
  const Case cases[] = {
      {"caret in line 0", kDecompileHexButton, 0, 2, 0, 2, 200, 200, 256},
      {"lines 3 to 5", kDecompileTextButton, 3, 0, 5, 8, 203, 205, 512},
      {"lines 3 to 5 and their line feed", kDecompileTextButton, 3, 0, 6, 0, 203, 206, 512},
      {"commands only", kDecompileCodeButton, 1, 0, 4, 3, 201, 204, -1},
  };
  for (const Case& c : cases) {
    HeadlessWindow& w = OpenAndDecompile();
    const std::string& listing = w.Text(kDecompileListing);
    w.SetEditSelection(kDecompileListing, LineStart(listing, c.startLine) + c.startColumn,
                       LineStart(listing, c.endLine) + c.endColumn);
    // Read after the opening conversion, which sets the view's text itself; only the click may
    // raise it.
    const int setTexts = view.SetTextCount();
    ASSERT_TRUE(w.Click(c.button)) << c.name;

    CellStore expected = original;
    // A mark replaces everything above the low byte: M1 in cell 204, marked as text, becomes 41h +
    // 512 = 577. For the code button the expected cells stay as compiled.
    if (c.mark >= 0)
      for (int cell = c.first; cell <= c.last; ++cell) expected.cells[cell] = (original.cells[cell] & 0xFF) + c.mark;
    EXPECT_EQ(doc->stores.cells.cells, expected.cells) << c.name;
    EXPECT_EQ(w.Text(kDecompileListing), ListingOf(expected)) << c.name;
    EXPECT_EQ(view.Text(), SourceOf(expected)) << c.name;
    EXPECT_GT(view.SetTextCount(), setTexts) << c.name;  // decompiled again, even when nothing changed
    EXPECT_EQ(doc->kind, kKindSource) << c.name;
  }
  EXPECT_EQ(host.Created(), 1);
}

TEST_F(DecompileDlgTest, AMarkReplacesTheOldOneAndCodeTakesItBack) {
  HeadlessWindow& w = OpenAndDecompile();
  const std::string& listing = w.Text(kDecompileListing);
  const int line4 = LineStart(listing, 4);
  w.SetEditSelection(kDecompileListing, line4, line4);
  w.Click(kDecompileTextButton);
  EXPECT_EQ(doc->stores.cells.cells[204], 512 + 0x41);
  w.SetEditSelection(kDecompileListing, line4, line4);
  w.Click(kDecompileHexButton);
  EXPECT_EQ(doc->stores.cells.cells[204], 256 + 0x41);
  CellStore expected = original;
  expected.cells[204] = 256 + 0x41;
  EXPECT_EQ(view.Text(), SourceOf(expected));
  EXPECT_NE(view.Text().find("\t.DB 41h"), std::string::npos);

  w.SetEditSelection(kDecompileListing, 0, LineStart(listing, 7));
  w.Click(kDecompileCodeButton);
  EXPECT_EQ(doc->stores.cells.cells, original.cells);
  EXPECT_EQ(view.Text(), SourceOf(original));
}

// With the exact decompilation, a marking shows the exact text of the re-marked
// cells: text cells as .TEXT, so that compiling it keeps the marks.
TEST_F(DecompileDlgTest, MarkingWithTheExactSettingShowsTheExactText) {
  // Must precede the conversion, which already uses the setting for its first text.
  doc->exactDecompile = true;
  HeadlessWindow& w = OpenAndDecompile();
  EXPECT_EQ(view.Text(), DecompileExact(original, doc->title, doc->registers).text);
  const std::string& listing = w.Text(kDecompileListing);
  w.SetEditSelection(kDecompileListing, LineStart(listing, 4), LineStart(listing, 4));
  ASSERT_TRUE(w.Click(kDecompileTextButton));
  CellStore expected = original;
  expected.cells[204] = 512 + 0x41;
  EXPECT_EQ(doc->stores.cells.cells, expected.cells);
  EXPECT_EQ(view.Text(), DecompileExact(expected, doc->title, doc->registers).text);
  EXPECT_NE(view.Text().find("\t.TEXT \"A\"\r\n"), std::string::npos);
}

TEST_F(DecompileDlgTest, TheFirstMarkingReplacesAnHtmlFormByTheListing) {
  HeadlessWindow& w = OpenAndDecompile(kViewHtml);
  // Guards the premise: with a listing opened as text, the rest would pass without any change of
  // form.
  ASSERT_EQ(w.Text(kDecompileListing).front(), '<');
  w.SetEditSelection(kDecompileListing, 0, 0);
  w.Click(kDecompileHexButton);
  CellStore expected = original;
  expected.cells[200] = 256 + 0x40;
  EXPECT_EQ(w.Text(kDecompileListing), ListingOf(expected));
  EXPECT_EQ(view.Text(), SourceOf(expected));
}

TEST_F(DecompileDlgTest, HiddenAndShownAgainItKeepsItsLastListing) {
  HeadlessWindow& w = OpenAndDecompile();
  w.SetEditSelection(kDecompileListing, 0, 0);
  w.Click(kDecompileHexButton);
  const std::string listing = w.Text(kDecompileListing);
  w.Click(kDecompileExitButton);
  EXPECT_FALSE(w.IsShown());
  EXPECT_TRUE(w.IsOpen());

  OpenProgram("M5\r\n");
  doc->OnConvert();
  EXPECT_TRUE(w.IsShown());
  EXPECT_EQ(w.Text(kDecompileListing), listing);
  EXPECT_EQ(host.Created(), 1);
  EXPECT_EQ(decompileShown, 3);
}

// The question comes before anything is touched: Cancel leaves the cells, the typed text and the
// modified flag alone, while No drops the edits and lets the marking through.
TEST_F(DecompileDlgTest, EditsInTheViewAreOfferedForSavingBeforeTheyAreReplaced) {
  HeadlessWindow& w = OpenAndDecompile();
  view.Type("; my notes\r\n" + view.Text());
  const std::string edited = view.Text();

  prompts.answers.push_back(Answer::Cancel);
  w.SetEditSelection(kDecompileListing, 0, 0);
  w.Click(kDecompileHexButton);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(doc->stores.cells.cells, original.cells);
  EXPECT_EQ(view.Text(), edited);
  EXPECT_TRUE(view.Modified());

  prompts.answers.push_back(Answer::No);
  w.Click(kDecompileHexButton);
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(doc->stores.cells.cells[200], 256 + 0x40);
  EXPECT_NE(view.Text(), edited);

  w.Click(kDecompileHexButton);  // nothing typed since: no question
  EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(DecompileDlgTest, ResizingPlacesTheControls) {
  struct Case {
    int width, height;  // asked
    int w, h;           // laid out for
  };
  HeadlessWindow& w = OpenAndDecompile();
  // A window of 700 by 400 gives a listing of 680 by 350, which leaves a margin of 10 on the left,
  // right and bottom. The two smaller sizes are laid out as 450 by 100, with a listing of 430 by
  // 50.
  for (Case c : {Case{700, 400, 700, 400}, Case{449, 99, 450, 100}, Case{100, 20, 450, 100}}) {
    w.Resize(c.width, c.height);
    EXPECT_EQ(w.ItemRect(kDecompileCodeButton), (Rect{10, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kDecompileHexButton), (Rect{140, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kDecompileTextButton), (Rect{270, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kDecompileExitButton), (Rect{c.w - 130, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kDecompileListing), (Rect{10, 40, c.w - 20, c.h - 50})) << c.width;
  }
  w.ShowItem(kDecompileTextButton, false);
  const Rect before = w.ItemRect(kDecompileTextButton);
  w.Resize(800, 300);
  EXPECT_EQ(w.ItemRect(kDecompileTextButton), before);
  EXPECT_FALSE(w.IsItemVisible(kDecompileTextButton));
}

}  // namespace
}  // namespace zq
