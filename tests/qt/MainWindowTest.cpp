// The main window over the application: menus and shortcuts from the tables, check marks and
// enabling that follow the document, the status pane, the guard, drops, printing and /p.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/CTarnApp.h"
#include "app/CommandIds.h"
#include "app/MenuTable.h"
#include "core/Cp1251.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/IniProfile.h"
#include "framework/XdgShellRegistry.h"
#include "platform/qt/FindBar.h"
#include "platform/qt/MenuMnemonics.h"
#include "platform/qt/QtApplicationSetup.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"
#include "tests/qt/MainWindowHarness.h"
#include "tests/qt/PdfText.h"

namespace zq::qt {
namespace {

namespace fs = std::filesystem;
namespace c = command;

using testing::Window;

// Start is not called here: the actions must exist as soon as the harness has attached the window
// to the application. An id without an action is reported by Action() itself, which then hands
// back an empty action, so the walk goes on to the remaining items.
TEST(MainWindowMenus, EveryCommandOfTheTableHasItsActionAndShortcuts) {
  Window w;
  const QStringList titles = [&] {
    QStringList t;
    for (QAction* a : w.window.menuBar()->actions()) t << a->text();
    return t;
  }();
  EXPECT_EQ(titles, (QStringList{"&Файл", "&Правка", "&Вид", "&ZQ", "&Помощь"}));

  std::function<void(std::span<const MenuItem>)> walk = [&](std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
      if (item.kind == MenuItemKind::kSubmenu) walk(item.submenu);
      if (item.kind != MenuItemKind::kCommand && item.kind != MenuItemKind::kCheck) continue;
      QAction& action = w.Action(item.id);
      EXPECT_EQ(WithoutMnemonic(action.text()), FromCp1251(item.caption));
      EXPECT_EQ(action.isCheckable(), item.kind == MenuItemKind::kCheck) << item.id;
      if (!item.accelerator.empty()) {
        EXPECT_EQ(action.shortcut(),
                  QKeySequence(QString::fromLatin1(item.accelerator.data(), item.accelerator.size())));
      }
    }
  };
  for (const MenuPopup& popup : MainMenu()) walk(popup.items);

  // The second keys of the accelerator table work as well.
  struct Keys {
    int id;
    QKeySequence key;
  };
  // shortcut() above gives just the first key of an action; these are further keys, so the whole
  // list is searched.
  for (const Keys& k :
       {Keys{c::kEditUndo, QKeySequence("Alt+Backspace")}, Keys{c::kEditCut, QKeySequence("Shift+Del")},
        Keys{c::kEditCopy, QKeySequence("Ctrl+Ins")}, Keys{c::kEditPaste, QKeySequence("Shift+Ins")},
        Keys{c::kEditFindNext, QKeySequence(Qt::Key_F3)}})
    EXPECT_TRUE(w.Action(k.id).shortcuts().contains(k.key)) << k.id;
}

TEST(MainWindowMenus, MnemonicsAreOnePerItemOfAMenu) {
  struct Case {
    QStringList in;
    QStringList out;
  };
  // In the second row "Вырезать" takes "В", "Вставить" finds it taken and moves on to "с", and
  // "Выбрать все" to "ы". In the third, "Заменить" keeps the mark it came with. Case does not make
  // letters different: in the last row "a" gets nothing, because "A" has the letter already.
  const Case cases[] = {
      {{"Текст", "HTML", "Изображение"}, {"&Текст", "&HTML", "&Изображение"}},
      {{"Вырезать", "Вставить", "Выбрать все"}, {"&Вырезать", "В&ставить", "В&ыбрать все"}},
      {{"Найти", "&Заменить", "Найти следующий"}, {"&Найти", "&Заменить", "Н&айти следующий"}},
      {{"A", "a", "R&&D"}, {"&A", "a", "&R&&D"}},  // no letter left for the second; "&&" is a "&"
  };
  for (const Case& c : cases) EXPECT_EQ(WithMnemonics(c.in), c.out);

  // Every menu of the window: no mnemonic taken twice.
  Window w;
  // The set is created anew for each menu, so a submenu may use the letters of its parent again. A
  // failed ASSERT leaves the current call of the lambda and not the test.
  std::function<void(QMenu*)> check = [&](QMenu* menu) {
    QSet<QChar> seen;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
      const qsizetype at = a->text().indexOf(u'&');
      ASSERT_GE(at, 0) << a->text().toStdString();
      const QChar m = a->text()[at + 1].toLower();
      EXPECT_FALSE(seen.contains(m)) << a->text().toStdString();
      seen.insert(m);
      if (a->menu()) check(a->menu());
    }
  };
  // The bar's own titles are not checked against each other: "Правка" and "Помощь" both have "П".
  for (QAction* top : w.window.menuBar()->actions()) check(top->menu());
}

TEST(MainWindowMenus, TheMenusOpenFromTheKeyboardAlone) {
  Window w;
  ASSERT_EQ(w.Start(), StartResult::kRun);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  w.window.activateWindow();
  w.window.View().setFocus();
  QTest::keyClick(&w.window.View(), Qt::Key_Alt, Qt::AltModifier);  // Alt alone: the menu bar
  ASSERT_TRUE(w.window.menuBar()->hasFocus());
  // The bar has the focus with its first menu current, so Down opens "Файл". The popup then has
  // the keyboard, so further keys are sent to it and not to the view.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), QStringLiteral("&Файл"));
  QTest::keyClick(menu, Qt::Key_Right);
  menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), QStringLiteral("&Правка"));
  QTest::keyClick(menu, Qt::Key_Escape);
}

// The menus' mnemonics are Cyrillic letters: under the Latin layout Alt and a letter is a key no
// menu took, and it must not be typed into the document.
TEST(MainWindowMenus, AltChordsNeverTypeAndTheMenusOpenFromTheirKeysInEitherLayout) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  QtTextView& view = w.window.View();
  view.setFocus();
  const std::string before = view.Text();
  // On a Russian keyboard these keys give "А", "М" and "Й", and no menu title has one of them, or
  // F, V or Q, as its mnemonic, so the chord is left over for the view.
  for (Qt::Key key : {Qt::Key_F, Qt::Key_V, Qt::Key_Q}) {
    QTest::keyClick(&view, key, Qt::AltModifier);
    QTest::keyClick(&view, key, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&view, key, Qt::MetaModifier);
  }
  EXPECT_TRUE(view.Text() == before);
  EXPECT_FALSE(view.Modified());
  EXPECT_FALSE(w.app.Document().typedChange);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // AltGr (Ctrl+Alt on Windows) with the character it makes still types it.
  QKeyEvent altGr(QEvent::KeyPress, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
  QApplication::sendEvent(&view, &altGr);
  EXPECT_NE(view.Text().find('@'), std::string::npos);
  EXPECT_TRUE(view.Modified());
  QTest::keyClick(&view, Qt::Key_Backspace);  // the source as it was, for the checks below
  view.SetModified(false);

  // In a program an Alt chord is no attempt to type either: no refusal pops up.
  {
    // A window of its own, gone at the end of the block. It can take the activation from the first
    // one, which is why that is activated again afterwards.
    Window p;
    ASSERT_EQ(p.Start({p.Example("demo.zqp")}), StartResult::kRun);
    const std::string program = p.window.View().Text();
    p.window.View().setFocus();
    QTest::keyClick(&p.window.View(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(&p.window.View(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(p.prompts.messages.empty());
    EXPECT_EQ(p.window.View().Text(), program);
  }
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));

  // The key of each menu's mnemonic in the other layout opens that menu; the menu's own letter
  // still does.
  struct Case {
    QString letter;
    QString title;
  };
  const Case cases[] = {
      {"a", "&Файл"},  // the key of "Ф"
      {"d", "&Вид"},   // "В"
      {"я", "&ZQ"},    // the key of "Z" under the Russian layout
      {"ф", "&Файл"},  // "Ф" itself
      {"z", "&ZQ"},
  };
  for (const Case& c : cases) {
    view.setFocus();
    // Qt's key code for a letter is the Unicode value of its capital: "a" becomes 0x41, which is
    // Qt::Key_A, and "ф" becomes 0x424, which has no named constant.
    const auto key = static_cast<Qt::Key>(c.letter.toUpper().front().unicode());
    QTest::sendKeyEvent(QTest::Press, &view, key, c.letter, Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, &view, key, c.letter, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << c.title.toStdString();
    EXPECT_EQ(menu->title(), c.title);
    QTest::keyClick(menu, Qt::Key_Escape);
    // One Escape may leave another popup open and the menu bar still in keyboard mode; both are
    // cleared so that the next chord starts from the view.
    if (QApplication::activePopupWidget()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(w.window.menuBar(), Qt::Key_Escape);
  }
  // "Правка" and "Помощь" share "П": its key under the Latin layout, pressed again, goes on to the
  // other, as the letter itself does.
  QStringList opened;
  // The G key gives "П" in the Russian layout. Which of the two menus comes first is left open:
  // the titles are collected and sorted, "&Помощь" before "&Правка", since "о" precedes "р".
  for (int i = 0; i < 2; ++i) {
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_G, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    opened << menu->title();
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(w.window.menuBar(), Qt::Key_Escape);
  }
  opened.sort();
  EXPECT_EQ(opened, (QStringList{"&Помощь", "&Правка"}));
  EXPECT_TRUE(view.Text() == before);
  EXPECT_FALSE(view.Modified());
}

TEST(MainWindowMenus, CheckMarksAndEnablingFollowTheDocument) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zqp")}), StartResult::kRun);
  EXPECT_TRUE(w.Checked(c::kKindProgram));
  EXPECT_FALSE(w.Checked(c::kKindSource));
  EXPECT_TRUE(w.Checked(c::kViewText));
  EXPECT_FALSE(w.Checked(c::kViewHtml));
  EXPECT_TRUE(w.Checked(c::kViewToolBar));
  EXPECT_TRUE(w.Checked(c::kViewStatusBar));
  EXPECT_FALSE(w.Enabled(c::kEditCopy));  // nothing selected
  EXPECT_FALSE(w.Enabled(c::kEditUndo));

  w.Action(c::kViewHtml).trigger();
  EXPECT_TRUE(w.Checked(c::kViewHtml));
  EXPECT_FALSE(w.Checked(c::kViewText));
  EXPECT_TRUE(w.window.View().toPlainText().contains(QStringLiteral("<")));

  w.Action(c::kViewText).trigger();
  w.Action(c::kKindSource).trigger();
  EXPECT_TRUE(w.Checked(c::kKindSource));
  EXPECT_FALSE(w.Checked(c::kKindProgram));

  w.Action(c::kViewToolBar).trigger();
  // isHidden() tells whether the bar itself was put away; isVisible() would also be false for a
  // bar in a window that is not shown.
  EXPECT_TRUE(w.window.ToolBar().isHidden());
  EXPECT_FALSE(w.Checked(c::kViewToolBar));

  // A change of kind that comes from elsewhere than a menu command (a dialog) shows too.
  w.app.Document().OnSetKind(kKindDecimal);
  // The change went past the actions, and the marks may follow only when the event loop runs, so
  // the check is retried while events are processed. Once it has passed, the next mark can be read
  // directly.
  QTRY_VERIFY(w.Checked(c::kKindDecimal));
  EXPECT_FALSE(w.Checked(c::kKindSource));

  // A selection the user makes enables Copy at once, without a menu being opened.
  w.window.View().selectAll();
  // Read without running the event loop, so the enabling has to happen within the selection change
  // itself.
  EXPECT_TRUE(w.Enabled(c::kEditCopy));
  EXPECT_TRUE(w.Enabled(c::kEditCut));
}

TEST(MainWindowMenus, TheStatusPaneShowsPromptsAndReadyWhenIdle) {
  Window w;
  ASSERT_EQ(w.Start(), StartResult::kRun);
  EXPECT_EQ(w.window.StatusText(), QStringLiteral("Ready"));
  w.Action(c::kLinkRead).hover();
  EXPECT_EQ(w.window.StatusText(), QStringLiteral("Считывание информации из ZQ"));
  w.Action(c::kFileNew).hover();
  EXPECT_EQ(w.window.StatusText(), QStringLiteral("Create a new document"));
  QStatusTipEvent leave{QString()};
  // Qt sends an empty status tip when the pointer leaves an item; here it is sent by hand and must
  // bring "Ready" back.
  QCoreApplication::sendEvent(&w.window, &leave);
  EXPECT_EQ(w.window.StatusText(), QStringLiteral("Ready"));
}

TEST(MainWindowMenus, ToolBarHasItsButtonsWithIconsAndNames) {
  Window w;
  QStringList names;
  // Separators go into the list as "|", so that one comparison covers names, order and grouping.
  // The names are read from the buttons, because that is where a screen reader finds them.
  for (QAction* a : w.window.ToolBar().actions()) {
    if (a->isSeparator()) {
      names << "|";
      continue;
    }
    EXPECT_FALSE(a->icon().isNull());
    QWidget* button = w.window.ToolBar().widgetForAction(a);
    ASSERT_NE(button, nullptr);
    names << button->accessibleName();
  }
  EXPECT_EQ(names, (QStringList{"Создать", "Открыть...", "Сохранить...", "|", "Вырезать", "Копировать", "Вставить",
                                "|", "Печать...", "|", "О программе..."}));
}

TEST(MainWindow, TypedKeysMeetTheGuardOfTheDocumentsKind) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zqp")}), StartResult::kRun);
  const std::string before = w.window.View().Text();
  QTest::keyClicks(&w.window.View(), "ab");
  ASSERT_EQ(w.prompts.messages.size(), 2u);
  EXPECT_EQ(w.prompts.messages[0].text, "Файл программы не может быть изменен"_cp);
  EXPECT_FALSE(w.prompts.messages[0].caption.empty());
  EXPECT_EQ(w.window.View().Text(), before);

  QApplication::clipboard()->setText(QStringLiteral("; вставка\n"));
  w.window.View().moveCursor(QTextCursor::Start);
  w.Action(c::kEditPaste).trigger();
  // A paste is let through where typing is not, and asks nothing: the count of messages stays at
  // two. The clipboard's "\n" comes out of Text() as "\r\n", with the text in CP1251.
  EXPECT_EQ(w.window.View().Text(), std::string("; вставка\r\n"_cp) + before);
  EXPECT_EQ(w.prompts.messages.size(), 2u);
}

TEST(MainWindow, TypingIntoASourceGoesIn) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  w.window.View().moveCursor(QTextCursor::End);
  QTest::keyClicks(&w.window.View(), "x");
  QTest::keyClick(&w.window.View(), Qt::Key_Return);
  EXPECT_TRUE(w.prompts.messages.empty());
  EXPECT_TRUE(w.window.View().Modified());
  EXPECT_TRUE(w.app.Document().typedChange);
  // Text() ends lines with two characters, so "x" and Return make three at the end, and the text
  // is at least that long by then.
  EXPECT_EQ(w.window.View().Text().substr(w.window.View().Text().size() - 3), "x\r\n");
}

TEST(MainWindow, GoToLinePutsTheCaretAtTheLinesStartAcrossTheLineEnds) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  w.window.resize(600, 300);  // a few lines on the screen, so that the view scrolls
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  QtTextView& view = w.window.View();
  ASSERT_GT(view.document()->blockCount(), 30);

  w.app.View().GoToLine(12);
  EXPECT_EQ(view.textCursor().blockNumber(), 11);
  EXPECT_EQ(view.textCursor().positionInBlock(), 0);
  EXPECT_FALSE(view.textCursor().hasSelection());
  EXPECT_EQ(view.FirstVisibleLine(), 11);

  w.app.View().GoToLine(1);
  EXPECT_EQ(view.textCursor().position(), 0);
  EXPECT_EQ(view.FirstVisibleLine(), 0);

  w.app.View().GoToLine(7);
  const int caret = view.textCursor().position();
  w.app.View().GoToLine(view.document()->blockCount() + 5);  // beyond the end: the caret stays
  EXPECT_EQ(view.textCursor().position(), caret);
}

TEST(MainWindow, FindAndReplaceCommandsOpenTheBar) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  EXPECT_TRUE(w.window.Find().isHidden());
  w.Action(c::kEditReplace).trigger();
  EXPECT_FALSE(w.window.Find().isHidden());
  EXPECT_FALSE(w.window.Find().ReplaceField().isHidden());
  w.window.Find().FindField().setText(QStringLiteral("loop"));
  // The search goes on from the caret, so the caret is put at the start first. The field says
  // "loop" and the match is "LOOP": case is ignored unless asked for, and the match is left
  // selected.
  w.window.View().moveCursor(QTextCursor::Start);
  w.Action(c::kEditFindNext).trigger();
  EXPECT_EQ(w.window.View().textCursor().selectedText(), QStringLiteral("LOOP"));
}

TEST(MainWindow, ADropAsksOpensQuestionAboutAChangedTextEvenAPastedOne) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  QtTextView& view = w.window.View();
  const std::string other = w.Example("tables.zql");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
  // A drag has to enter before it can drop, so both events are sent. They point to the one data
  // object, which must outlive each call.
  auto drop = [&] {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.window, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.window, &event);
  };
  // Changed by a paste alone: no character typed.
  QApplication::clipboard()->setText(QStringLiteral("; pasted\n"));
  view.moveCursor(QTextCursor::Start);
  w.Action(c::kEditPaste).trigger();
  ASSERT_TRUE(view.toPlainText().startsWith(QStringLiteral("; pasted")));

  struct Case {
    framework::Answer answer;
    bool opened;
  };
  // The order matters: Cancel keeps the pasted text, so the second round still has a change to ask
  // about; No gives it up and opens the file.
  for (const Case& k : {Case{framework::Answer::Cancel, false}, Case{framework::Answer::No, true}}) {
    const std::size_t asked = w.prompts.messages.size();
    w.prompts.answers = {k.answer};
    drop();
    ASSERT_EQ(w.prompts.messages.size(), asked + 1);
    EXPECT_EQ(w.prompts.messages.back().caption, "Закрытие документа ZQ"_cp);
    EXPECT_EQ(view.toPlainText().startsWith(QStringLiteral("; pasted")), !k.opened);
    EXPECT_EQ(w.window.windowTitle().contains(QStringLiteral("tables")), k.opened);
  }
  // An unchanged text asks nothing.
  const std::size_t asked = w.prompts.messages.size();
  // After "No" the window holds tables.zql as read from disk, so dropping it again meets an
  // unmodified text.
  drop();
  EXPECT_EQ(w.prompts.messages.size(), asked);
}

TEST(MainWindow, ADroppedFileIsOpenedAndListed) {
  Window w;
  ASSERT_EQ(w.Start(), StartResult::kRun);
  const std::string path = w.Example("demo.zql");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.window, &enter);
  // The events are sent straight to the window, so Qt would not hold back the drop after a refused
  // entry; the acceptance has to be checked here.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.window, &drop);

  EXPECT_TRUE(w.Checked(c::kKindSource));
  EXPECT_TRUE(w.window.View().toPlainText().contains(QStringLiteral("START:")));
  EXPECT_TRUE(w.window.windowTitle().endsWith(QStringLiteral("demo - ZQ"))) << w.window.windowTitle().toStdString();
  ASSERT_FALSE(w.app.RecentFiles().empty());
  EXPECT_EQ(fs::path(w.app.RecentFiles()[0]).filename(), "demo.zql");
  QAction& first = w.Action(c::kRecentFile1);
  EXPECT_TRUE(first.isVisible());
  EXPECT_TRUE(first.isEnabled());
  EXPECT_TRUE(first.text().startsWith(QStringLiteral("&1 ")));
  EXPECT_TRUE(first.text().endsWith(QStringLiteral("demo.zql")));
  EXPECT_FALSE(w.Action(c::kRecentFile1 + 1).isVisible());

  // The menu's entry opens it again.
  w.Action(c::kKindText).trigger();
  EXPECT_FALSE(w.window.View().toPlainText().contains(QStringLiteral("START:")));
  first.trigger();
  EXPECT_TRUE(w.Checked(c::kKindSource));
  EXPECT_TRUE(w.window.View().toPlainText().contains(QStringLiteral("START:")));
}

TEST(MainWindow, RecentFileTextIsNumberedAndShortened) {
  // The menu shows the system's own separators (backslashes on Windows).
  EXPECT_EQ(RecentFileText(0, "/tmp/a&b.zqp"), QStringLiteral("&1 ") + QDir::toNativeSeparators("/tmp/a&&b.zqp"));
  // The index counts from 0 and the number shown from 1, so 3 gives "&4 ". The path has 110
  // characters: it is cut in the middle to at most 60, to which the three of the prefix are added.
  const QString longer = RecentFileText(3, "/" + std::string(100, 'x') + "/Файл.zqp");
  EXPECT_TRUE(longer.startsWith(QStringLiteral("&4 ") + QDir::toNativeSeparators("/xxx")));
  EXPECT_TRUE(longer.contains(QStringLiteral("...")));
  EXPECT_TRUE(longer.endsWith(QStringLiteral("Файл.zqp")));
  EXPECT_LE(longer.size(), 3 + 60);
}

// Gives an empty string when the file cannot be opened, which then fails the comparison with the
// view. The text it is compared with has to pass through test::Drawn as well, since the PDF's text
// does.
QString PrintedText(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return test::Drawn(test::PdfText(file.readAll()));
}

TEST(MainWindow, PrintsTheViewsTextToAPdf) {
  Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  const QString pdf = w.dir.filePath(QStringLiteral("view.pdf"));
  w.window.Printer().setOutputFormat(QPrinter::PdfFormat);
  w.window.Printer().setOutputFileName(pdf);
  ASSERT_TRUE(w.window.PrintView(PrintTarget::kPrinter, {}));
  const QString printed = PrintedText(pdf);
  EXPECT_EQ(printed, test::Drawn(w.window.View().toPlainText()));
  // Guards the equality above: two empty texts would also be equal.
  EXPECT_TRUE(printed.contains(QStringLiteral("Выводимрезультат")) || printed.contains(QStringLiteral("START:")));
}

TEST(MainWindow, SlashPPrintsTheFileAndEnds) {
  Window w;
  const QString pdf = w.dir.filePath(QStringLiteral("p.pdf"));
  // Must come before Start: with /p the file is printed during InitInstance, which returns kDone,
  // and there is no later moment to redirect the output.
  w.window.Printer().setOutputFormat(QPrinter::PdfFormat);
  w.window.Printer().setOutputFileName(pdf);
  EXPECT_EQ(w.Start({"/p", w.Example("demo.zqp")}), StartResult::kDone);
  EXPECT_FALSE(w.window.isVisible());
  EXPECT_FALSE(w.window.PrintFailed());
  const QString printed = PrintedText(pdf);
  EXPECT_TRUE(printed.contains(QStringLiteral("0003")));
  EXPECT_EQ(printed, test::Drawn(w.window.View().toPlainText()));
}

TEST(MainWindow, TheCloseBoxAsksTheApplication) {
  Window w;
  ASSERT_EQ(w.Start(), StartResult::kRun);
  w.window.View().SetModified(true);
  // The answer must be waiting before close(), because the question is asked and answered inside
  // that call. close() returns false when the window stays open.
  w.prompts.answers.push_back(framework::Answer::Cancel);  // "Сохранить изменения?" → Cancel
  EXPECT_FALSE(w.window.close());
  EXPECT_EQ(w.prompts.messages.size(), 1u);
  w.prompts.answers.push_back(framework::Answer::No);
  EXPECT_TRUE(w.window.close());
}

}  // namespace
}  // namespace zq::qt

// The program's own icon travels in the window's library, for a window run from the build.
inline void InitWindowIcons() { Q_INIT_RESOURCE(WindowIcons); }

namespace zq::qt {
namespace {

TEST(MainWindow, TheProgramsIconIsBuiltIn) {
  // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a global function. The call
  // has to come before the icon is read: the resources of a static library are not registered
  // unless something refers to them.
  InitWindowIcons();
  EXPECT_FALSE(BuiltInProgramIcon().pixmap(48, 48).isNull());
}

}  // namespace
}  // namespace zq::qt
