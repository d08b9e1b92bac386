// The application on headless parts: a fake main window that records what it is asked, the
// headless view, prompts and dialog host, a profile and a data folder in a scratch folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CTarnApp.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "framework/XdgShellRegistry.h"
#include "tests/support/ScratchFolder.h"

namespace zq {

class FakeFrameWindow final : public FrameWindow {
 public:
  void ShowWindow() override { ++shown; }
  void CloseWindow() override { ++closed; }
  void ActivateWindow() override { ++activated; }
  void SetTitle(std::string_view text) override { title = std::string(text); }
  void SetStatusText(std::string_view text) override { status.emplace_back(text); }
  void ShowToolBar(bool show) override { toolBar = show; }
  bool IsToolBarVisible() const override { return toolBar; }
  void ShowStatusBar(bool show) override { statusBar = show; }
  bool IsStatusBarVisible() const override { return statusBar; }
  bool PrintView(PrintTarget target, std::string_view printer) override {
    prints.push_back({target, std::string(printer)});
    return true;
  }
  void PrintPreview() override { ++previews; }
  void PrinterSetup() override { ++setups; }
  void Edit(EditAction action) override { edits.push_back(action); }
  bool CanEdit(EditAction action) const override { return action != EditAction::kUndo || canUndo; }
  void RecentFilesChanged() override { ++recentChanges; }
  void CommandStatesChanged() override { ++stateChanges; }

  struct Print {
    PrintTarget target;
    std::string printer;
  };
  int shown = 0, closed = 0, activated = 0, previews = 0, setups = 0, recentChanges = 0, stateChanges = 0;
  bool toolBar = true, statusBar = true, canUndo = false;
  std::string title;
  std::vector<std::string> status;
  std::vector<Print> prints;
  std::vector<EditAction> edits;
};

struct AppHarness {
  explicit AppHarness(const std::string& name = "app")
      : scratch(name), profile(scratch.Path("zq.ini")), registry(scratch.Path("data"), /*runTools=*/false) {}

  /// Starts the application with these arguments (the program's name left out).
  StartResult Start(const std::vector<std::string>& args = {}) {
    app = std::make_unique<CTarnApp>();
    AppPlatform platform{frame,
                         view,
                         prompts,
                         host,
                         profile,
                         &registry,
                         opener ? opener : DevicePathOpener(scratch.Path("no-such-port")),
                         "/opt/zq/bin/zq-gui",
                         scratch.Path("data")};
    return app->InitInstance(args, platform);
  }

  /// The user types one character: the guard first, then the control takes it.
  void TypeCharacter(char c) {
    if (app->OnTypedCharacter()) view.Type(view.Text() + c);
  }

  ScratchFolder scratch;
  framework::IniProfile profile;
  framework::XdgShellRegistry registry;
  FakeFrameWindow frame;
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  framework::HeadlessDialogHost host;
  /// The ports of the exchanges; empty: a device that does not exist.
  PortOpener opener;
  std::unique_ptr<CTarnApp> app;
};

}  // namespace zq
