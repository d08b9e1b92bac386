// The main frame's logic: the toolbar and status bar toggles with their check marks, the
// status bar's prompts and the text of its kind pane.
#pragma once

#include <optional>
#include <string_view>

#include "app/CommandState.h"
#include "app/FrameWindow.h"
#include "core/FileKind.h"

namespace zq {

/// The status bar's kind pane: the name of the document's kind as the "Тип файла" menu gives
/// it (cp1251), so that the filter an Open left selected, or a read, is seen in the window;
/// "Тип не определен" for a document of no known kind (at start, or bytes of no kind).
std::string_view KindPaneText(FileKind kind);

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
