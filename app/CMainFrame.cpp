/*
 * Handles the two bar toggles and the status bar's prompt and kind texts, reading the bars'
 * visibility from the window instead of keeping a copy.
 */
#include "app/CMainFrame.h"

#include "app/CommandIds.h"
#include "app/MenuTable.h"
#include "core/Cp1251.h"

namespace zq {

std::string_view KindPaneText(FileKind kind) {
  if (const FileKindInfo* info = FindFileKind(kind)) return info->menuText;
  return "Тип не определен"_cp;
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case command::kViewToolBar: window_.ShowToolBar(!window_.IsToolBarVisible()); return true;
    case command::kViewStatusBar: window_.ShowStatusBar(!window_.IsStatusBarVisible()); return true;
    // False, like the empty optional from OnUpdate, lets CTarnApp offer the id to its next
    // handler.
    default: return false;
  }
}

std::optional<CommandState> CMainFrame::OnUpdate(int id) const {
  switch (id) {
    case command::kViewToolBar: return CommandState{true, window_.IsToolBarVisible()};
    case command::kViewStatusBar: return CommandState{true, window_.IsStatusBarVisible()};
    default: return std::nullopt;
  }
}

void CMainFrame::OnMenuSelect(int id) { window_.SetStatusText(PromptOf(id)); }

}  // namespace zq
