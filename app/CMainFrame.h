// The main frame's logic: the toolbar and status bar toggles with their check marks, and the
// status bar's prompts.
#pragma once

#include <optional>

#include "app/CommandState.h"
#include "app/FrameWindow.h"

namespace zq {

class CMainFrame {
 public:
  explicit CMainFrame(FrameWindow& window) : window_(window) {}

  /// "Панель инструментов" and "Состояние"; false for other commands.
  bool OnCommand(int id);
  std::optional<CommandState> OnUpdate(int id) const;

  /// A command highlighted in a menu or under the mouse on the toolbar: its prompt; the idle id
  /// (command::kIdlePrompt) shows "Ready".
  void OnMenuSelect(int id);
  void SetIdle() { OnMenuSelect(0); }

 private:
  FrameWindow& window_;
};

}  // namespace zq
