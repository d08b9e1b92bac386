// The application with the Qt host and prompts, its link windows opened from
// the menu commands and driven through their controls, against zqsim on a
// pseudo-terminal named as port 1 in the profile's section "Devices".
#pragma once

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/CTarnApp.h"
#include "app/CommandIds.h"
#include "core/Cp1251.h"
#include "framework/FileIo.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "framework/XdgShellRegistry.h"
#include "link/Requests.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtGuiThread.h"
#include "platform/qt/QtPrompts.h"
#include "tests/qt/QtTestDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ZqsimProcess.h"

namespace zq::qt::testing {

using Clock = std::chrono::steady_clock;

/// Lets events run until `done` or the time is up.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto until = Clock::now() + limit;
  while (!done() && Clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

/// The main window as the application sees it: the status texts, and whether
/// every one came on the window's thread.
class StatusFrame final : public FrameWindow {
 public:
  void ShowWindow() override {}
  void CloseWindow() override {}
  void ActivateWindow() override {}
  void SetTitle(std::string_view) override {}
  void SetStatusText(std::string_view text) override {
    std::lock_guard lock(mutex_);
    if (!OnGuiThread()) ++offThread_;
    status_.emplace_back(text);
  }
  void ShowToolBar(bool) override {}
  bool IsToolBarVisible() const override { return true; }
  void ShowStatusBar(bool) override {}
  bool IsStatusBarVisible() const override { return true; }
  bool PrintView(PrintTarget, std::string_view) override { return false; }
  void PrintPreview() override {}
  void PrinterSetup() override {}
  void Edit(EditAction) override {}
  bool CanEdit(EditAction) const override { return false; }
  void RecentFilesChanged() override {}
  void CommandStatesChanged() override {}

  std::vector<std::string> Status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }
  int OffThread() const {
    std::lock_guard lock(mutex_);
    return offThread_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> status_;
  int offThread_ = 0;
};

/// Bytes of a given size made from `salt`, so each area differs from the others.
inline std::string Pattern(std::size_t size, int salt) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(salt) * 13 + i / 251) % 256);
  return out;
}

inline constexpr int kNet = 5;

struct LinkWindowHarness {
  explicit LinkWindowHarness(const std::string& name)
      : scratch(name), profile(scratch.Path("zq.ini")), registry(scratch.Path("data"), /*runTools=*/false) {}

  ~LinkWindowHarness() {
    if (app) app->ExitInstance();
  }

  /// zqsim on the areas given (file paths by option) with the log and the dump.
  bool StartSim(std::vector<std::string> options) {
    std::filesystem::create_directories(scratch.Path("dump"));
    options.insert(options.end(), {"--dump", scratch.Path("dump"), "--log", scratch.Path("requests.log")});
    sim = std::make_unique<ZqsimProcess>(std::move(options));
    return !sim->Path().empty();
  }

  /// The application on a profile naming zqsim as port 1 (and nothing behind
  /// the other ports); `port` is the rest of section "Port".
  void StartApp(const std::string& port, const std::vector<std::string>& args = {}) {
    std::string ini = "[Devices]\r\nCOM1=" + sim->Path() + "\r\n";
    for (int p = 2; p <= 20; ++p) ini += "COM" + std::to_string(p) + "=" + scratch.Path("no-port") + "\r\n";
    ini += "[Port]\r\n" + port;
    std::string error;
    ASSERT_TRUE(framework::WriteFileAtomically(scratch.Path("zq.ini"), ini, &error)) << error;
    app = std::make_unique<CTarnApp>();
    AppPlatform platform{frame, view, prompts, host, profile, &registry, opener, "/opt/zq/bin/zq-gui"};
    ASSERT_EQ(app->InitInstance(args, platform), StartResult::kRun);
  }

  /// Runs a menu command whose modal dialog `script` drives while it is up;
  /// a dialog the script leaves open is closed with Escape. False when no
  /// dialog came up.
  bool RunCommand(int commandId, const std::function<void(QtDriver&)>& script) {
    bool came = false;
    QTimer::singleShot(0, [&] {
      // The script runs inside the modal run's event loop, and the events it lets run meanwhile
      // take the wake-up that the loop's end sends (Windows' event dispatcher, and Qt's own on
      // Unix): the loop is woken again once the script is done, so that it sees it has ended.
      const auto wakeTheModalLoop = qScopeGuard([] { QAbstractEventDispatcher::instance()->interrupt(); });
      QtDialogWindow* window = nullptr;
      WaitFor(
          [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
              if (auto* d = qobject_cast<QtDialogWindow*>(w); d && d->isVisible() && !d->IsEnded()) window = d;
            return window != nullptr;
          },
          std::chrono::seconds(5));
      if (!window) return;
      came = true;
      QtDriver driver;
      driver.Attach(window);
      driver.Settle();
      script(driver);
      if (driver.IsOpen()) {
        QTest::keyClick(window, Qt::Key_Escape);
        driver.Settle();
      }
    });
    app->OnCommand(commandId);
    QCoreApplication::processEvents();
    return came;
  }

  /// The requests zqsim received, one line each.
  std::vector<std::string> SimLog() const {
    std::ifstream in(scratch.Path("requests.log"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  /// An area as zqsim keeps it, written when it stops ("zqd", ...).
  std::string Dump(const std::string& extension) {
    sim->Stop();
    std::ifstream in(scratch.Path("dump/net" + std::to_string(kNet) + "." + extension), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  /// A file in the scratch folder; its path.
  std::string Put(const std::string& name, const std::string& bytes) {
    std::string error;
    EXPECT_TRUE(framework::WriteFileAtomically(scratch.Path(name), bytes, &error)) << error;
    return scratch.Path(name);
  }

  std::string DocumentImage() const {
    const FileImage& image = app->Document().image;
    return std::string(image.View());
  }

  ScratchFolder scratch;
  framework::IniProfile profile;
  framework::XdgShellRegistry registry;
  StatusFrame frame;
  framework::HeadlessTextView view;
  QtPrompts prompts;
  QtDialogHost host;
  PortOpener opener = {};  // empty: the system's ports through the profile
  std::unique_ptr<ZqsimProcess> sim;
  std::unique_ptr<CTarnApp> app;
};

/// After a transfer: the calculator takes a status poll at 9600 (so it is at
/// 9600 again) and its keyboard is not left locked, both read from zqsim's
/// log; `lockSeen` says whether the transfer locked it at all.
inline void ExpectUnlockedAt9600(LinkWindowHarness& harness, bool lockSeen) {
  LinkLineState line;
  CSerialLink link(line, DevicePathOpener(harness.sim->Path()));
  link.SetPort(1);
  EXPECT_EQ(RequestStatus(link, kNet), 0);
  const std::vector<std::string> log = harness.SimLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "net 5 cmd 16 b 160 c 0 len 0 speed 9600 sent 9600 answered");
  int lastLock = -1, lastUnlock = -1;
  for (int i = 0; i < static_cast<int>(log.size()); ++i) {
    if (log[i].starts_with("net 5 cmd 48 b 160 c 128 ")) lastLock = i;
    if (log[i].starts_with("net 5 cmd 48 b 160 c 129 ")) lastUnlock = i;
  }
  if (lockSeen) {
    EXPECT_GE(lastLock, 0) << "the keyboard was never locked";
  }
  EXPECT_TRUE(lastLock < 0 || lastUnlock > lastLock) << "the keyboard is left locked";
}

}  // namespace zq::qt::testing
