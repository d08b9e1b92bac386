// What only the Qt host does: widgets placed from the table in the dialog
// font's units, names for screen readers, a log that grows by its tail, the
// close box, modal and modeless runs, crisp pictures.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/AboutDlgResource.h"
#include "app/CAboutDlg.h"
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "core/FunctionRegisterReference.h"
#include "framework/HeadlessPrompts.h"
#include "framework/IniProfile.h"
#include "link/CConnectDlg.h"
#include "link/CExchangeParamsDlg.h"
#include "link/CReadDlg.h"
#include "link/CWriteDlg.h"
#include "link/ReadDlgResource.h"
#include "platform/qt/QtMonoPicture.h"
#include "tests/qt/QtTestDriver.h"
#include "tests/support/DialogHostContract.h"

namespace zq::qt {
namespace {

using framework::ControlKind;

// The order of the members matters: the dialog is built from the three stores above it, and the
// driver, declared last, is destroyed first, while the dialog it has opened still exists.
struct ReadWindow {
  SharedState shared;
  FileImage image;
  NotepadStore notepad;
  CReadDlg dialog{shared, image, notepad, DevicePathOpener("/nonexistent")};
  testing::QtDriver driver;
  QtDialogWindow* Open() {
    driver.Open(dialog);
    return driver.Window();
  }
};

TEST(QtDialogWindow, ControlsStandWhereTheTableSaysInTheDialogFontsUnits) {
  ReadWindow r;
  QtDialogWindow* w = r.Open();
  const DialogFont& font = w->Font();
  // The real values depend on the desktop's font, so they get only a lower bound here and the
  // sizes below are computed from them.
  EXPECT_GT(font.baseX, 3);
  EXPECT_GT(font.baseY, 8);
  const framework::DialogResource& res = ReadDlgResource();
  // A dialog unit is a quarter of baseX across and an eighth of baseY down, and the division drops
  // the remainder: with a baseX of 7, 200 units make 350 pixels and 201 make 351.
  EXPECT_EQ(w->size(), QSize(res.width * font.baseX / 4, res.height * font.baseY / 8));
  for (const framework::ControlResource& c : res.controls) {
    // Static controls share one id, so Widget() can't single one out.
    if (c.id == framework::kStaticId) continue;
    const framework::Rect px = framework::DialogUnitsToPixels(c.rect, font.baseX, font.baseY);
    const QRect g = w->Widget(c.id)->geometry();
    EXPECT_EQ(g.topLeft(), QPoint(px.x, px.y)) << c.id;
    EXPECT_EQ(g.width(), px.width) << c.id;
    // A closed drop-down list is one line high; its table height is the open list.
    EXPECT_EQ(g.height(), c.kind == ControlKind::kDropDownList ? w->Widget(c.id)->sizeHint().height() : px.height)
        << c.id;
  }
}

TEST(QtDialogWindow, EveryControlHasANameAndTheDialogATitle) {
  ReadWindow r;
  QtDialogWindow* w = r.Open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Считать с ZQ"));
  struct Case {
    int id;
    const char* name;
  };
  const Case cases[] = {
      {kReadKindList, "Тип файла"},
      {kReadStartPageEdit, "Начальная страница"},
      {kReadPageCountEdit, "Число страниц"},
      {kReadStartGroupEdit, "Начальная группа"},
      {kReadEndGroupEdit, "Конечная группа"},
      {kReadLog, "Журнал"},
      {kReadStartButton, "Считать"},
      {kReadStopButton, "Останов"},
      {kReadExitButton, "Выход"},
      {kReadProgress, "Ход выполнения"},
  };
  for (const Case& c : cases) EXPECT_EQ(w->Widget(c.id)->accessibleName(), QString::fromUtf8(c.name)) << c.id;
  // This reaches the static controls too, which the table of cases can't name by id. Only direct
  // children are asked, as the inner parts of a combo box or a scrolling text are Qt's own.
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(child->accessibleName().isEmpty()) << child->metaObject()->className();
}

TEST(QtDialogLayout, AColumnUnderAHeadingIsNamedByItsRowAndTheHeading) {
  using framework::kStaticId;
  using framework::kStyleNone;
  // The heading's box covers x 100 to 150. The edit with id 21 starts at 110 and lies within it,
  // while the edit with id 20 ends at 92, to the left of it; both stand beside the same label.
  constexpr framework::ControlResource table[] = {
      {kStaticId, ControlKind::kGroupBox, "Для 9600"_cp, kStyleNone, {100, 0, 50, 60}},
      {kStaticId, ControlKind::kLabel, "Время"_cp, kStyleNone, {0, 12, 60, 8}},
      {20, ControlKind::kEdit, "", kStyleNone, {62, 10, 30, 12}},
      {21, ControlKind::kEdit, "", kStyleNone, {110, 10, 30, 12}},
      {kStaticId, ControlKind::kLabel, "&Период"_cp, kStyleNone, {0, 28, 60, 8}},
      {22, ControlKind::kEdit, "", kStyleNone, {62, 26, 30, 12}},
  };
  // The second argument is an index into the table, not a control id: 2 is the edit with id 20.
  EXPECT_EQ(AccessibleName(table, 2), QStringLiteral("Время"));
  EXPECT_EQ(AccessibleName(table, 3), QStringLiteral("Время (Для 9600)"));
  EXPECT_EQ(AccessibleName(table, 5), QStringLiteral("Период"));
  // The label is found at index 1 although another edit stands between it and this one.
  EXPECT_EQ(LabelFor(table, 3), 1);
}

TEST(QtDialogWindow, AGrowingLogTakesOnlyItsTailAndStaysAtItsEnd) {
  contract::RecordingDialog d;
  testing::QtDriver driver;
  framework::DialogWindow& w = driver.Open(d);
  auto* log = qobject_cast<QPlainTextEdit*>(driver.Window()->Widget(contract::kLog));
  ASSERT_NE(log, nullptr);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  w.SetItemText(contract::kLog, text);
  // Scrolled to the end first, since the last checks are about a view that was already there when
  // the text grew.
  log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
  // Qt raises a block's revision when its content changes, so an equal number afterwards shows
  // that the first line was left alone.
  const int firstBlock = log->document()->firstBlock().revision();
  QTextBlock first = log->document()->firstBlock();
  first.setUserState(7);  // a mark that a rewrite of the whole text would lose
  text += "Поиск завершен\r\n"_cp;
  // The whole text is passed again, not just the new line; finding out that only the tail is new
  // is up to the window.
  w.SetItemText(contract::kLog, text);
  EXPECT_EQ(log->document()->firstBlock().userState(), 7);
  EXPECT_EQ(log->document()->firstBlock().revision(), firstBlock);
  EXPECT_EQ(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
  // The text was set with CR LF line ends, but Qt gives it back with a plain LF, so a stray CR
  // would fail here.
  EXPECT_TRUE(log->toPlainText().endsWith(QStringLiteral("line 199\nПоиск завершен\n")));
}

TEST(QtDialogWindow, EveryCaptionFitsItsControlInTheDesktopFont) {
  // The tables were laid out for a narrower face than the desktop's: no caption may be cut off.
  SharedState shared;
  framework::IniProfile profile("/nonexistent/zq.ini");
  framework::HeadlessPrompts prompts;
  auto image = std::make_unique<FileImage>();
  auto notepad = std::make_unique<NotepadStore>();
  auto stores = std::make_unique<Stores>();
  auto registers = std::make_unique<FunctionRegisterReference>();
  CReadDlg read(shared, *image, *notepad, DevicePathOpener("/nonexistent"));
  CWriteDlg write(shared, *stores, DevicePathOpener("/nonexistent"));
  CConnectDlg connect(shared, profile, DevicePathOpener("/nonexistent"));
  CExchangeParamsDlg params(shared, profile, prompts);
  CAboutDlg about(*registers);
  framework::Dialog* dialogs[] = {&read, &write, &connect, &params, &about};
  for (framework::Dialog* d : dialogs) {
    testing::QtDriver driver;
    driver.Open(*d);
    SCOPED_TRACE(driver.Window()->windowTitle().toStdString());
    for (const framework::ControlResource& c : d->Resource().controls) {
      if (c.text.empty()) continue;
      const bool label = c.kind == ControlKind::kLabel;
      // Of the controls with a text, only labels and push buttons are measured; a group box, for
      // one, is passed over.
      if (!label && c.kind != ControlKind::kPushButton && c.kind != ControlKind::kDefaultButton) continue;
      // The ampersand marks the access key and takes no room on the screen, so it is removed here
      // and from the widget's text before the two are compared.
      const QString caption = FromCp1251(c.text).remove(u'&');
      // Labels have no id of their own, so the widget is found by its type and its caption
      // instead.
      for (QWidget* w : driver.Window()->findChildren<QWidget*>()) {
        const auto* l = qobject_cast<QLabel*>(w);
        const auto* b = qobject_cast<QPushButton*>(w);
        if (!(label ? l && l->text().remove(u'&') == caption : b && b->text().remove(u'&') == caption)) continue;
        // A button needs 8 pixels more than its caption for the frame: a caption 60 pixels wide
        // asks for a button of at least 68, but for a label of only 60.
        EXPECT_LE(w->fontMetrics().horizontalAdvance(caption) + (label ? 0 : 8), w->width()) << caption.toStdString();
      }
    }
  }
}

TEST(QtDialogWindow, APageOfTextIsReadFromItsStart) {
  auto registers = std::make_unique<FunctionRegisterReference>();
  CAboutDlg about(*registers);
  testing::QtDriver driver;
  driver.Open(about);
  auto* page = qobject_cast<QPlainTextEdit*>(driver.Window()->Widget(kAboutPageId));
  ASSERT_NE(page, nullptr);
  // If the page fitted its control, the scroll position would be 0 in any case and the next check
  // would prove nothing.
  ASSERT_GT(page->verticalScrollBar()->maximum(), 0);  // longer than the control
  EXPECT_EQ(page->verticalScrollBar()->value(), 0);
}

// However the focus leaves an edit, the dialog takes the edit's value as after a Tab: a screen
// reader's focus action, a program's setFocus, another window taking the activation.
TEST(QtDialogWindow, AnEditLeftInAnyWayTellsTheDialog) {
  // One way to take the focus from the edit, with the id Focus() must report afterwards; kStaticId
  // stands for no control of this window.
  struct Way {
    const char* name;
    std::function<void(QtDialogWindow&, QWidget& elsewhere)> leave;
    int focusAfter;
  };
  const Way ways[] = {
      {"the accessibility bus's focus action",
       [](QtDialogWindow& w, QWidget&) {
         // Asks for the focus as assistive software does, with no key or mouse event. A failed
         // ASSERT in here ends only the lambda, and the checks after the call still run.
         QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w.Widget(contract::kButton));
         ASSERT_NE(button, nullptr);
         ASSERT_NE(button->actionInterface(), nullptr);
         button->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
       },
       contract::kButton},
      {"focus set by a program", [](QtDialogWindow& w, QWidget&) { w.Widget(framework::kIdOk)->setFocus(); },
       framework::kIdOk},
      {"another window activated",
       [](QtDialogWindow&, QWidget& elsewhere) {
         elsewhere.show();
         elsewhere.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
       },
       framework::kStaticId},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    contract::RecordingDialog d;
    testing::QtDriver driver;
    driver.Open(d);
    // Without a parent this is a window of its own, but it stays hidden unless the way taken shows
    // it.
    QWidget elsewhere;
    ASSERT_TRUE(driver.FocusOn(contract::kEdit));
    // Drops what opening the dialog recorded, so that the list compared below holds only what
    // leaving the edit caused.
    d.calls.clear();
    way.leave(*driver.Window(), elsewhere);
    driver.Settle();
    // The comparison is exact: a loss reported twice fails just like one not reported.
    EXPECT_EQ(d.calls, contract::Calls{"lost 10"});
    EXPECT_EQ(driver.Window()->Focus(), way.focusAfter);
  }
}

TEST(QtDialogWindow, AnEditLeftWithItsWindowHasTheFocusAgainWhenTheWindowComesBack) {
  contract::RecordingDialog d;
  testing::QtDriver driver;
  driver.Open(d);
  ASSERT_TRUE(driver.FocusOn(contract::kEdit));
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  driver.Settle();
  driver.Reactivate();
  EXPECT_EQ(driver.Window()->Focus(), contract::kEdit);
  // Leaving it again is heard again.
  QTest::keyClick(driver.Window()->Widget(contract::kEdit), Qt::Key_Tab);
  driver.Settle();
  // The calls were not cleared, so this is the full history: the opening, the loss to the other
  // window and the loss by Tab. Coming back to the window adds no entry.
  EXPECT_EQ(d.calls, (contract::Calls{"init", "lost 10", "lost 10"}));
}

TEST(QtDialogWindow, TheCloseBoxIsEscape) {
  contract::RecordingDialog d;
  testing::QtDriver driver;
  driver.Open(d);
  d.calls.clear();
  // Closing must go through the dialog's cancel handler, once, and end the dialog with kIdCancel,
  // rather than just hide the window.
  driver.Window()->close();
  driver.Settle();
  EXPECT_EQ(d.calls, contract::Calls{"cancel"});
  EXPECT_TRUE(driver.Window()->IsEnded());
  EXPECT_EQ(driver.Window()->Result(), framework::kIdCancel);
}

// A transfer whose ticks each take longer than its timer's period: every tick starts as the last
// one ends, so the window is never idle while the timer runs.
class BackToBackTicks final : public contract::RecordingDialog {
 public:
  // At 20 ms or more a tick, 100 ticks last at least 2 seconds, which leaves ample time for a
  // click, and yet the timer stops by itself if the click is never handled.
  static constexpr int kTicks = 100;
  // Atomic because the handlers may run on another thread than the test that reads these values.
  std::atomic<int> ticks{0};
  std::atomic<bool> clicked{false};
  bool OnInitDialog() override {
    SetTimer(1, 5);
    return RecordingDialog::OnInitDialog();
  }
  void OnTimer(int id) override {
    // Four times the 5 ms period, so the next tick is already due when this one returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (++ticks == kTicks) KillTimer(id);
  }
  void OnClicked(int id) override {
    if (id == contract::kButton) clicked = true;
  }
};

TEST(QtDialogWindow, AClickIsHandledWhileTicksFollowEachOtherWithoutAPause) {
  BackToBackTicks d;
  testing::QtDriver driver;
  driver.Open(d);
  // Three ticks need only about 60 ms; the deadline keeps the loop from running forever if the
  // timer never starts.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (d.ticks < 3 && std::chrono::steady_clock::now() < until) QCoreApplication::processEvents();
  ASSERT_GE(d.ticks, 3);
  // The click's wait ends with its handler, not with the timer: the ticks go on behind it.
  ASSERT_TRUE(driver.Click(contract::kButton));
  EXPECT_TRUE(d.clicked);
  // Ticks still to come show that Click() returned before the timer had run out, and the busy
  // window below confirms it.
  EXPECT_LT(d.ticks, BackToBackTicks::kTicks);
  EXPECT_TRUE(driver.Window()->IsBusy());
  // Stops the timer first, as WaitIdle() would otherwise have to sit through the remaining ticks.
  driver.Window()->KillTimer(1);
  driver.Window()->WaitIdle();
}

TEST(QtDialogHost, RunModalReturnsWhenTheDialogEndsAndCanRunAgain) {
  contract::RecordingDialog d;
  QtDialogHost host;
  for (int run = 0; run < 2; ++run) {
    // RunModal() doesn't return until the dialog ends, so the key press is scheduled beforehand
    // and arrives while it is running. The window is looked up inside the callback because it
    // doesn't exist yet at this point.
    QTimer::singleShot(20, [&] {
      QtDialogWindow* w = host.WindowOf(d);
      ASSERT_NE(w, nullptr);
      QTest::keyClick(w->Widget(contract::kEdit), Qt::Key_Return);
    });
    EXPECT_EQ(host.RunModal(d), framework::kIdOk);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(host.WindowOf(d), nullptr);
  }
  // Each run builds a window of its own, and the one from the first run is not kept for the
  // second.
  EXPECT_EQ(host.Created(), 2);
  EXPECT_EQ(d.calls, (contract::Calls{"init", "ok", "init", "ok"}));
}

TEST(QtDialogHost, ModelessOkOnlyHidesAndTheWindowStays) {
  QtDialogHost host;
  // The steps and checks are shared between hosts; only the way to press OK, here a real mouse
  // click, is supplied by this one.
  contract::ExpectModelessOkOnlyHides<QtDialogHost>(host, [](QtDialogHost& h, framework::Dialog& d) {
    QTest::mouseClick(h.WindowOf(d)->Widget(framework::kIdOk), Qt::LeftButton);
  });
}

TEST(QtMonoPicture, EachBitIsOnePixelBlackOrWhiteAndEnlargedWithoutBlur) {
  // 10 x 2: row 0 alternates from white, row 1 is white in its last two pixels only.
  const std::uint8_t bits[] = {0xAA, 0x80, 0x00, 0xC0};
  // A row of 10 pixels takes two bytes, highest bit first. In row 1 the second byte, 0xC0, has its
  // top two bits set, so pixels 8 and 9 are white; its other six bits lie beyond the width and are
  // not shown.
  const QImage image = MonoImage(10, 2, bits);
  ASSERT_EQ(image.size(), QSize(10, 2));
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(image.pixel(x, 0), x % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
    EXPECT_EQ(image.pixel(x, 1), x >= 8 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
  }
  const QImage doubled = CrispPixmap(image, 2.0).toImage();
  ASSERT_EQ(doubled.size(), QSize(20, 4));
  // Each source pixel covers two columns: columns 6 and 7 both repeat pixel 3, which is black.
  // Smooth scaling would mix neighbours at the edges and give other values.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(doubled.pixel(x, 1), image.pixel(x / 2, 0)) << x;  // no grey
  // A picture without width gives a null image, even though there are bytes to read.
  EXPECT_TRUE(MonoImage(0, 5, bits).isNull());
  // 16 x 4 pixels need 8 bytes and only one is passed; row 3 would begin at byte 6, and its pixels
  // come out black.
  EXPECT_EQ(MonoImage(16, 4, std::span<const std::uint8_t>(bits, 1)).pixel(0, 3), qRgb(0, 0, 0));  // short data
}

}  // namespace
}  // namespace zq::qt
