// The read, write and connect dialogs hold their port from the first exchange
// to the last closing step, and a port another program holds ends at "нет
// связи" with nothing sent: the calculator in process, a lock that a test
// grants or refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Stores.h"
#include "link/CConnectDlg.h"
#include "link/CReadDlg.h"
#include "link/CWriteDlg.h"
#include "link/ConnectDialogResource.h"
#include "link/ReadDlgResource.h"
#include "link/WriteDlgResource.h"
#include "tests/link/CReadDlgTestSupport.h"
#include "tests/link/DialogTestProfile.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using testing::LinkHarness;
using testing::operator""_s;

// The ports locked and let go, in order ("+1", "-1"), through a lock that
// holds no device; `refused` ports are another program's.
struct LockBook {
  std::vector<std::string> events;
  std::vector<int> refused;

  PortOpener Opener(LinkHarness& harness) {
    return {harness.Opener().open, [this](int port) {
              framework::DeviceLockResult r;
              if (std::find(refused.begin(), refused.end(), port) != refused.end()) {
                r.error = framework::SerialOpenError::kBusy;
                r.reason = "/dev/ttyUSB0: in use by zq (pid 42)";
                return r;
              }
              events.push_back("+" + std::to_string(port));
              r.lock = std::make_unique<framework::DeviceLock>("", -1, "");
              return r;
            }};
  }
};

TEST(PortHold, AReadHoldsItsPortUntilItsLastClosingStep) {
  // Run to its end, stopped, and left with "Выход" in the middle of it.
  for (int end : {0, kReadStopButton, kReadExitButton}) {
    SCOPED_TRACE(end);
    LinkHarness harness;
    LockBook book;
    auto image = std::make_unique<FileImage>();
    auto notepad = std::make_unique<NotepadStore>();
    CReadDlg read(harness.shared, *image, *notepad, book.Opener(harness));
    HeadlessWindow& w = harness.host.Open(read);
    w.Choose(kReadKindList, 4);  // the notepad: its closing steps unlock the keyboard
    w.Paste(kReadStartGroupEdit, "0");
    w.Leave(kReadStartGroupEdit);
    w.Paste(kReadEndGroupEdit, "3");
    w.Leave(kReadEndGroupEdit);
    ASSERT_TRUE(w.Click(kReadStartButton));
    EXPECT_EQ(book.events, std::vector<std::string>{"+1"});
    for (int tick = 0; tick < 3; ++tick) w.Tick(kReadTimerId);
    EXPECT_EQ(read.link.HeldPort(), 1);
    if (end == 0) LinkHarness::RunTimer(w, kReadTimerId);
    else w.Click(end);
    EXPECT_EQ(read.link.HeldPort(), 0);
    // The unlock was the last request, sent while the port was still held.
    EXPECT_TRUE(harness.Requests().ends_with("unlock poll")) << end;
  }
}

TEST(PortHold, APortAnotherProgramHoldsIsNoConnectionWithNothingSent) {
  LinkHarness harness;
  LockBook book;
  book.refused = {1};
  auto stores = std::make_unique<Stores>();
  harness.shared.currentKind = kKindDecimal;
  CWriteDlg write(harness.shared, *stores, book.Opener(harness));
  write.snapshot.pathName = "d.zqd";
  HeadlessWindow& w = harness.host.Open(write);
  w.Click(kWriteStartButton);
  EXPECT_EQ(w.Text(kWriteLog),
            "Файл d.zqd\r\nДесятичные данные\r\nПоследовательный порт 1 сетевой номер 5 - "
            "нет связи\r\n"_s);
  EXPECT_EQ(write.trouble, "/dev/ttyUSB0: in use by zq (pid 42)");
  EXPECT_EQ(harness.Requests(), "");
  EXPECT_FALSE(w.IsTimerSet(kWriteTimerId));
  EXPECT_EQ(write.link.HeldPort(), 0);

  // Once the other program has let go, the next start gets the port.
  book.refused.clear();
  ASSERT_TRUE(w.Click(kWriteStartButton));
  EXPECT_EQ(write.link.HeldPort(), 1);
  EXPECT_EQ(write.trouble, "");
  LinkHarness::RunTimer(w, kWriteTimerId);
  EXPECT_EQ(write.link.HeldPort(), 0);
}

TEST(PortHold, ASearchHoldsEachPortWhileItTriesItsNumbers) {
  LinkHarness harness;
  LockBook book;
  book.refused = {2};
  testing::MemoryProfile profile;
  PortOpener opener(PortOpener(sim::SimPortOpener(harness.line, {1, 2, 3})).open, nullptr);
  opener.lock = book.Opener(harness).lock;
  CConnectDlg connect(harness.shared, profile, opener);
  HeadlessWindow& w = harness.host.Open(connect);
  w.Choose(kConnectPortListId, 0);  // every port
  w.Paste(kConnectNumberId, "5");
  w.Click(kConnectCheckId);
  while (w.Tick(kSearchTimerId)) {
  }
  EXPECT_EQ(book.events, (std::vector<std::string>{"+1", "+3"}));
  EXPECT_EQ(connect.link.HeldPort(), 0);
  // Port 2, another program's, was passed over: the calculator answered on 1 and 3.
  EXPECT_EQ(connect.foundCount, 2);
  EXPECT_EQ(connect.foundPorts[1], 3);
  // Six requests of one identification on each port held, none on port 2.
  EXPECT_EQ(harness.line.Requests().size(), 12u);
}

}  // namespace
}  // namespace zq
