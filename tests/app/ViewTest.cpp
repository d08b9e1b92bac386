// The view's logic: the typed-character guard by kind, go-to-line, the font from the profile and
// from the font dialog.
#include <gtest/gtest.h>

#include "app/CommandIds.h"
#include "app/CTarnView.h"
#include "core/Cp1251.h"
#include "tests/app/AppHarness.h"

namespace zq {
namespace {

// The same four keys are sent to every kind. In a read-only kind each key brings its own message
// and changes neither the text nor the two change marks; in the others the keys go in silently and
// both marks are set.
TEST(TypedCharacterGuardTest, RefusesEachKeyInReadOnlyKindsAndLetsTheOthersEdit) {
  struct Case {
    int kindCommand;
    FileKind kind;
    std::string_view refusal;  // empty: the characters go in
  } cases[] = {
      {command::kKindProgram, kKindProgram, "Файл программы не может быть изменен"_cp},
      {command::kKindScreen, kKindScreen, "Файл изображения не может быть изменен"_cp},
      {0, kKindUnknown, "Файл не может быть изменен"_cp},
      {command::kKindSource, kKindSource, {}},
      {command::kKindDecimal, kKindDecimal, {}},
      {command::kKindBinary, kKindBinary, {}},
      {command::kKindText, kKindText, {}},
      {command::kKindNotepad, kKindNotepad, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    AppHarness h;
    // The name gives the document the unknown kind. The row without a command tests that state as
    // it is, and the other rows switch away from it.
    std::string path = h.scratch.Put("file.dat", "bytes");  // not recognised
    ASSERT_EQ(h.Start({path}), StartResult::kRun);
    if (c.kindCommand) h.app->OnCommand(c.kindCommand);
    ASSERT_EQ(h.app->Document().kind, c.kind);
    std::string before = h.view.Text();
    // Whatever the opening and the change of kind left behind is cleared here, so the checks below
    // see only the effect of the keys.
    h.view.SetModified(false);
    h.prompts.messages.clear();
    for (char key : std::string_view("ab\r\b")) h.TypeCharacter(key);  // Enter and Backspace too
    if (c.refusal.empty()) {
      EXPECT_TRUE(h.prompts.messages.empty());
      EXPECT_NE(h.view.Text(), before);
      EXPECT_TRUE(h.view.Modified());
      EXPECT_TRUE(h.app->Document().typedChange);
    } else {
      ASSERT_EQ(h.prompts.messages.size(), 4u);  // once per key
      EXPECT_EQ(h.prompts.messages[0].text, c.refusal);
      EXPECT_EQ(h.prompts.messages[0].caption, "ZQ");
      EXPECT_EQ(h.prompts.messages[0].buttons, framework::Buttons::Ok);
      EXPECT_EQ(h.view.Text(), before);
      EXPECT_FALSE(h.view.Modified());
      EXPECT_FALSE(h.app->Document().typedChange);
    }
    // Paste is an edit command, never guarded.
    h.prompts.messages.clear();
    // The command goes to the frame as an edit action and does not pass through the
    // typed-character check, so even the read-only kinds give no refusal.
    h.app->OnCommand(command::kEditPaste);
    EXPECT_TRUE(h.prompts.messages.empty());
    EXPECT_EQ(h.frame.edits.back(), EditAction::kPaste);
  }
}

TEST(GoToLineTest, LineOnePutsTheCaretAtTheStartAndALineBeyondTheEndOnlyScrolls) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  h.view.SetText("one\r\ntwo\r\nthree\r\n");
  // The selection starts away from the beginning, so the first jump has to both move the caret and
  // collapse the selection.
  h.view.SetSelection({7, 9});
  h.app->View().GoToLine(1);
  EXPECT_EQ(h.view.Selection().start, 0u);
  EXPECT_EQ(h.view.Selection().end, 0u);
  EXPECT_EQ(h.view.FirstVisibleLine(), 0);
  h.app->View().GoToLine(3);
  EXPECT_EQ(h.view.Selection().start, 10u);
  EXPECT_EQ(h.view.FirstVisibleLine(), 2);
  h.app->View().GoToLine(9);
  EXPECT_EQ(h.view.Selection().start, 10u);  // the caret stays
  EXPECT_NE(h.view.FirstVisibleLine(), 2);   // but the view scrolled
}

TEST(FontTest, SizeFromTheStoredHeight) {
  // A negative height is converted at 15 twips a unit, so -13 gives 195 and -16 gives 240. Zero
  // and positive heights are not converted: they all give 200 twips, which is 10 points.
  const std::pair<int, int> cases[] = {{-13, 195}, {-16, 240}, {-1, 15}, {0, 200}, {140, 200}, {12, 200}};
  for (const auto& [height, twips] : cases) EXPECT_EQ(FontSizeTwips(height), twips) << height;
}

TEST(FontTest, ProfileFontAtStartAndTheFontDialogStoresItsChoice) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  EXPECT_EQ(h.view.FaceName(), "Courier");
  EXPECT_EQ(h.view.SizeTwips(), 200);  // the default 140 at 10 pt

  h.prompts.fontChoices = {framework::FontChoice{"DejaVu Sans Mono", -13}};
  h.app->OnCommand(command::kViewFont);
  ASSERT_EQ(h.prompts.fontRequests.size(), 1u);
  EXPECT_EQ(h.prompts.fontRequests[0].faceName, "Courier");
  // The dialog is offered the stored height as it stands, not the 200 twips that the view shows
  // for it.
  EXPECT_EQ(h.prompts.fontRequests[0].height, 140);
  EXPECT_EQ(h.view.FaceName(), "DejaVu Sans Mono");
  // The choice takes effect at once, 13 times 15 twips, and the profile keeps the height itself,
  // so the next start can convert it the same way.
  EXPECT_EQ(h.view.SizeTwips(), 195);
  EXPECT_EQ(h.profile.ReadInt("Font", "Height", 0), -13);
  EXPECT_EQ(h.profile.ReadString("Font", "FaceName", ""), "DejaVu Sans Mono");

  h.prompts.fontChoices = {std::nullopt};  // cancelled: nothing changes
  h.app->OnCommand(command::kViewFont);
  // A cancelled dialog must leave both the view and the profile with the earlier choice.
  EXPECT_EQ(h.view.SizeTwips(), 195);
  EXPECT_EQ(h.profile.ReadInt("Font", "Height", 0), -13);

  // The next start shows the stored font.
  AppHarness again("app-again");
  // This harness has a profile of its own, so the font is written into it by hand, before the
  // start that reads it. The height of -20 then shows as 300 twips.
  again.profile.WriteString("Font", "FaceName", "Liberation Mono");
  again.profile.WriteInt("Font", "Height", -20);
  ASSERT_EQ(again.Start(), StartResult::kRun);
  EXPECT_EQ(again.view.FaceName(), "Liberation Mono");
  EXPECT_EQ(again.view.SizeTwips(), 300);
}

}  // namespace
}  // namespace zq
