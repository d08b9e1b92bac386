// The main window over the application, for the window's tests: the profile,
// the desktop's data folder and the prompts kept in a scratch folder, and the
// example files copied into it on demand.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CTarnApp.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/IniProfile.h"
#include "framework/XdgShellRegistry.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtTextView.h"

namespace zq::qt::testing {

struct Window {
  QTemporaryDir dir;
  framework::IniProfile profile{dir.filePath(QStringLiteral("zq.ini")).toStdString()};
  framework::XdgShellRegistry registry{dir.filePath(QStringLiteral("data")).toStdString(), false};
  framework::HeadlessPrompts prompts;
  framework::HeadlessDialogHost host;
  QtMainWindow window;
  CTarnApp app;

  Window() { window.Attach(app); }
  ~Window() { app.ExitInstance(); }

  /// Copies examples/`name` into the scratch folder; the copy's path.
  std::string Example(const char* name) const {
    namespace fs = std::filesystem;
    const fs::path to = fs::path(dir.path().toStdString()) / name;
    fs::copy_file(fs::path(ZQ_SOURCE_DIR) / "examples" / name, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  StartResult Start(std::vector<std::string> args = {}) {
    AppPlatform platform{window, window.View(), prompts, host, profile, &registry};
    return app.InitInstance(args, platform);
  }
  QAction& Action(int id) const {
    QAction* action = window.ActionOf(id);
    EXPECT_NE(action, nullptr) << id;
    static QAction none;
    return action ? *action : none;
  }
  bool Checked(int id) const { return Action(id).isChecked(); }
  bool Enabled(int id) const { return Action(id).isEnabled(); }
};

}  // namespace zq::qt::testing
