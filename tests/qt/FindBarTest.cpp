// The find and replace bar over the view's text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "core/Cp1251.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/QtTextView.h"

namespace zq::qt {
namespace {

// Drives the find and replace bar against a real QtTextView, with no application around them. A
// test fills the bar's fields, calls its find and replace methods, then reads the outcome from the
// view's selection, text and undo. Positions are those of QTextCursor, where a line end counts as
// one, though the text itself has CR LF.
struct Bar {
  QtTextView view;
  // Built from view, so it must stay declared after it.
  FindBar bar{view};
  explicit Bar(std::string_view text) { view.SetText(text); }
  QString Selected() const { return view.textCursor().selectedText(); }
  int Caret() const { return view.textCursor().selectionStart(); }
};

TEST(FindBar, FindsForwardWrapsAndTellsWhenNothingMatches) {
  Bar b("Метка: X\r\nметка Y\r\nМЕТКАZ\r\n"_cp);
  b.bar.OpenFind();
  EXPECT_FALSE(b.bar.isHidden());
  b.bar.FindField().setText(QStringLiteral("метка"));
  ASSERT_TRUE(b.bar.FindNext());
  EXPECT_EQ(b.Caret(), 0);
  ASSERT_TRUE(b.bar.FindNext());
  // The first line's 8 characters and one line end put the second line at 9; 7 more and another
  // line end put the third at 17.
  EXPECT_EQ(b.Caret(), 9);
  ASSERT_TRUE(b.bar.FindNext());
  EXPECT_EQ(b.Caret(), 17);
  ASSERT_TRUE(b.bar.FindNext());  // round again from the start
  EXPECT_EQ(b.Caret(), 0);
  ASSERT_TRUE(b.bar.FindPrevious());
  EXPECT_EQ(b.Caret(), 17);

  b.bar.MatchCase().setChecked(true);
  ASSERT_TRUE(b.bar.FindNext());
  // The search goes on from 17 and wraps; "Метка" at 0 differs in case, so 9 is the only match.
  EXPECT_EQ(b.Caret(), 9);
  b.bar.MatchCase().setChecked(false);
  b.bar.WholeWords().setChecked(true);
  b.view.moveCursor(QTextCursor::Start);
  ASSERT_TRUE(b.bar.FindNext());
  ASSERT_TRUE(b.bar.FindNext());
  ASSERT_TRUE(b.bar.FindNext());
  EXPECT_EQ(b.Caret(), 0);  // "МЕТКАZ" is no whole word

  b.bar.FindField().setText(QStringLiteral("нет такого"));
  EXPECT_FALSE(b.bar.FindNext());
  EXPECT_FALSE(b.bar.Status().isEmpty());
}

TEST(FindBar, FindNextWithNothingToFindOpensTheBar) {
  Bar b("abc");
  EXPECT_TRUE(b.bar.isHidden());
  EXPECT_FALSE(b.bar.FindNext());
  EXPECT_FALSE(b.bar.isHidden());
}

TEST(FindBar, ASelectionOnOneLineBecomesTheTextToFind) {
  Bar b("один два\r\nтри"_cp);
  b.view.SetSelection({5, 8});
  b.bar.OpenReplace();
  EXPECT_EQ(b.bar.FindField().text(), QStringLiteral("два"));
  EXPECT_FALSE(b.bar.ReplaceField().isHidden());
}

TEST(FindBar, ReplaceGoesPastTheGuardAndReplaceAllIsOneUndo) {
  Bar b("ab ab ab\r\nab"_cp);
  int asked = 0;
  // Answers false and counts its calls; the zero at the end shows that replacing never asked it.
  b.view.SetTypedGuard([&] {
    ++asked;
    return false;
  });
  b.bar.OpenReplace();
  b.bar.FindField().setText(QStringLiteral("ab"));
  b.bar.ReplaceField().setText(QStringLiteral("Щ"));
  EXPECT_TRUE(b.bar.ReplaceOne());  // the first press only finds
  EXPECT_EQ(b.view.Text(), "ab ab ab\r\nab");
  EXPECT_TRUE(b.bar.ReplaceOne());
  EXPECT_EQ(b.view.Text(), "Щ ab ab\r\nab"_cp);
  EXPECT_EQ(b.Selected(), QStringLiteral("ab"));
  EXPECT_TRUE(b.view.Modified());

  b.bar.ReplaceField().setText(QStringLiteral("abab"));  // holds what it replaces: no loop
  // Three are left, as ReplaceOne has already turned the first into "Щ".
  EXPECT_EQ(b.bar.ReplaceAll(), 3);
  EXPECT_EQ(b.view.Text(), "Щ abab abab\r\nabab"_cp);
  b.view.undo();
  EXPECT_EQ(b.view.Text(), "Щ ab ab\r\nab"_cp);
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace zq::qt
