// Every dialog the window builds, from the keyboard and at any size: Tab goes through the
// controls as they stand on the screen, and a resizable dialog cannot be made so small that its
// controls lie on one another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "app/AboutDlgResource.h"
#include "app/CCompileDlg.h"
#include "app/CDecompileDlg.h"
#include "app/CImageDlg.h"
#include "app/CompileDlgResource.h"
#include "app/DecompileDlgResource.h"
#include "app/ImageDlgResource.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "link/ConnectDialogResource.h"
#include "link/ExchangeParamsDialogResource.h"
#include "link/ReadDlgResource.h"
#include "link/WriteDlgResource.h"
#include "platform/qt/QtDialogHost.h"

namespace zq::qt {
namespace {

/// A dialog with nothing but its resource: the window as built from the table.
class BareDialog final : public framework::Dialog {
 public:
  // The resource is handed straight to the base and no handler is overridden, so the tab order
  // seen in the test comes from the table and the host alone.
  explicit BareDialog(const framework::DialogResource& resource) : Dialog(resource) {}
};

// Searches the table for the control whose widget this is. Static entries are passed over, because
// they share one id and can't be told apart by it. A widget outside the table, or no focused
// widget at all, comes back as kStaticId, which matches no entry of an expected order.
int IdOf(const QtDialogWindow& window, const framework::DialogResource& resource, const QWidget* widget) {
  for (const framework::ControlResource& c : resource.controls)
    if (c.id != framework::kStaticId && window.Widget(c.id) == widget) return c.id;
  return framework::kStaticId;
}

TEST(QtDialogLayout, TabGoesThroughEveryDialogTopToBottomAndLeftToRight) {
  // The order holds the ids where Tab must stop, beginning with the control that gets the focus
  // first.
  struct Case {
    const framework::DialogResource* resource;
    std::vector<int> order;
  };
  // A control with an id that is missing from its list must not be a Tab stop: the connect
  // dialog's log is listed, the read dialog's log and progress are not.
  const Case cases[] = {
      {&kAboutDialogResource, {kAboutTopicListId, framework::kIdOk, kAboutPageId}},
      {&kConnectDialogResource,
       {kConnectPortListId, kConnectNumberId, framework::kIdOk, kConnectSetId, kConnectCheckId, kConnectStopId,
        kConnectLogId}},
      {&WriteDlgResource(), {kWriteStartPageEdit, kWriteStartButton, kWriteStopButton, kWriteExitButton}},
      {&ReadDlgResource(),
       {kReadKindList, kReadStartPageEdit, kReadPageCountEdit, kReadStartGroupEdit, kReadEndGroupEdit,
        kReadStartButton, kReadStopButton, kReadExitButton}},
      {&CompileDlgResource(),
       {kCompilePageList, kCompileGoToButton, kCompileButton, kCompileExitButton, kCompilePageText}},
      {&ImageDlgResource(), {kImageExitButton}},
      {&DecompileDlgResource(),
       {kDecompileCodeButton, kDecompileHexButton, kDecompileTextButton, kDecompileExitButton, kDecompileListing}},
      // The settings stand in rows, the general value then the one for 9600 bit/s.
      {&kExchangeParamsDialogResource,
       {kSpeedListId, 1046, 1056, 1047, 1057, 1048, 1058, 1049, 1059, 1051, 1060, 1054, 1062, 1055, 1063, 1053,
        kRestoreDefaultsId, framework::kIdOk}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource->id);
    BareDialog dialog(*c.resource);
    QtDialogHost host;
    QtDialogWindow* window = host.Open(dialog, QtDialogWindow::Handlers::kOnWindowThread);
    ASSERT_NE(window, nullptr);
    // Controls that start disabled (a stop button) still have their place in the order.
    for (const framework::ControlResource& control : c.resource->controls)
      if (control.id != framework::kStaticId) window->Widget(control.id)->setEnabled(true);
    // QApplication::focusWidget() is null while no window of the program is active, so the keys
    // below would have no receiver without this wait.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->Widget(c.order.front())->setFocus(Qt::TabFocusReason);
    std::vector<int> seen{IdOf(*window, *c.resource, QApplication::focusWidget())};
    // Tab is pressed once for each listed control, which makes one entry more than the list and
    // brings the focus back to the first. With the single button of the image dialog that is one
    // Tab and the button seen twice. An extra stop shifts the sequence and fails as surely as a
    // missing one.
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      // The receiver is looked up again for every key, since the previous Tab has moved the focus.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen.push_back(IdOf(*window, *c.resource, QApplication::focusWidget()));
    }
    std::vector<int> expected = c.order;
    expected.push_back(c.order.front());  // and round again
    EXPECT_EQ(seen, expected);
    host.Destroy(dialog);
  }
}

// The minimum is tested from both sides: at whatever size the window accepts, the visible controls
// lie inside it and apart, and one pixel below the minimum they no longer do.
TEST(QtDialogLayout, TheDialogsThatLayThemselvesOutCannotBeShrunkUntilTheirControlsMeet) {
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  framework::IniProfile profile("/nonexistent/zq.ini");
  auto doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  CCompileDlg compile(*doc, view, prompts, [] {});
  CDecompileDlg decompile(*doc, view);
  CImageDlg image(*doc);
  framework::Dialog* dialogs[] = {&compile, &decompile, &image};
  for (framework::Dialog* dialog : dialogs) {
    SCOPED_TRACE(dialog->Resource().id);
    QtDialogHost host;
    QtDialogWindow* window = host.Open(*dialog, QtDialogWindow::Handlers::kOnWindowThread);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Read before the limit is lifted further down, because the second half still needs the
    // dialog's own value.
    const QSize minimum = window->minimumSize();
    EXPECT_GT(minimum.width(), 0);
    EXPECT_GT(minimum.height(), 0);
    // Qt's resize() raises each direction to the minimum separately, so the last two sizes pair
    // one very long side with one at its limit.
    for (const QSize tiny : {QSize(300, 80), QSize(1, 1), QSize(2000, 1), QSize(1, 2000)}) {
      window->resize(tiny);
      // The controls are measured only after the resize has been delivered and the window is idle;
      // earlier they could still have the geometry of the previous size.
      QCoreApplication::processEvents();
      window->WaitIdle();
      EXPECT_GE(window->width(), minimum.width());
      EXPECT_GE(window->height(), minimum.height());
      std::vector<QRect> shown;
      for (const framework::ControlResource& c : dialog->Resource().controls)
        if (c.id != framework::kStaticId && window->Widget(c.id)->isVisible())
          shown.push_back(window->Widget(c.id)->geometry());
      // Each pair is compared once. QRect counts whole pixels, so controls that merely touch pass:
      // one at x 0 with width 10 ends at pixel 9 and doesn't intersect one that starts at 10.
      for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(window->rect().contains(shown[i])) << tiny.width() << "x" << tiny.height() << " control " << i;
        for (std::size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(shown[i].intersects(shown[j]))
              << tiny.width() << "x" << tiny.height() << " controls " << i << " and " << j;
      }
    }
    // The smallest size is the smallest: a pixel less either way and two controls would meet or
    // one would stand outside.
    window->setMinimumSize(1, 1);
    // With a minimum of 400 x 300 these would be 399 x 300 and 400 x 299. They can be reached only
    // because the limit was just set to 1 x 1; otherwise resize() would bring the window back to
    // the minimum.
    for (const QSize less : {minimum - QSize(1, 0), minimum - QSize(0, 1)}) {
      window->resize(less);
      QCoreApplication::processEvents();
      window->WaitIdle();
      // Turns false at the first control outside the window or the first pair that meets; either
      // is enough, and which one it is doesn't matter.
      bool apart = true;
      std::vector<QRect> shown;
      for (const framework::ControlResource& c : dialog->Resource().controls)
        if (c.id != framework::kStaticId && window->Widget(c.id)->isVisible())
          shown.push_back(window->Widget(c.id)->geometry());
      for (std::size_t i = 0; i < shown.size(); ++i) {
        apart = apart && window->rect().contains(shown[i]);
        for (std::size_t j = i + 1; j < shown.size(); ++j) apart = apart && !shown[i].intersects(shown[j]);
      }
      EXPECT_FALSE(apart) << less.width() << "x" << less.height();
    }
    host.Destroy(*dialog);
  }
}

}  // namespace
}  // namespace zq::qt
