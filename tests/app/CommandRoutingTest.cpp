// Every item of the menu reaches its handler, with the check marks and enabling of its update
// handler; the status prompts.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/CommandIds.h"
#include "app/MenuTable.h"
#include "core/Cp1251.h"
#include "tests/app/AppHarness.h"

namespace zq {
namespace {

/// Every command id of the menu, submenus and the recent-file slot included.
std::vector<int> MenuCommands() {
  // Ids come back in menu order and repeated ids are kept, which the count at the end of
  // EveryMenuItemReachesItsHandler relies on. Separators add nothing.
  std::vector<int> ids;
  // A std::function rather than auto, because the lambda calls itself by name for submenus.
  std::function<void(std::span<const MenuItem>)> walk = [&](std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
      if (item.kind == MenuItemKind::kSubmenu) walk(item.submenu);
      // One menu entry stands for a run of kRecentFileCount consecutive ids, starting at the
      // item's own.
      if (item.kind == MenuItemKind::kRecentFiles)
        for (int i = 0; i < command::kRecentFileCount; ++i) ids.push_back(item.id + i);
      if (item.kind == MenuItemKind::kCommand || item.kind == MenuItemKind::kCheck) ids.push_back(item.id);
    }
  };
  for (const MenuPopup& popup : MainMenu()) walk(popup.items);
  return ids;
}

// Each menu id gets the same round: its update state, the command itself, then the check listed
// for it in the table. The checks read what the harness recorded or the application's state
// afterwards, so a handler may be rewritten as long as its visible result stays. Recent-file ids
// have no table entry and stop after the general checks.
TEST(CommandRoutingTest, EveryMenuItemReachesItsHandler) {
  namespace c = command;
  using Check = std::function<void(AppHarness&)>;
  // What each command does, seen from the outside.
  const std::map<int, Check> effects = {
      {c::kFileNew, [](AppHarness& h) { EXPECT_EQ(h.view.Text().substr(0, 2), "; "); }},
      {c::kFileOpen, [](AppHarness& h) { EXPECT_EQ(h.prompts.openRequests.size(), 1u); }},
      {c::kFileSave, [](AppHarness& h) { EXPECT_EQ(h.prompts.saveRequests.size(), 1u); }},
      {c::kFileSaveAs, [](AppHarness& h) { EXPECT_EQ(h.prompts.saveRequests.size(), 1u); }},
      {c::kKindProgram, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindProgram); }},
      {c::kKindSource, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindSource); }},
      {c::kKindDecimal, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindDecimal); }},
      {c::kKindBinary, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindBinary); }},
      {c::kKindText, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindText); }},
      {c::kKindNotepad, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindNotepad); }},
      {c::kKindScreen, [](AppHarness& h) { EXPECT_EQ(h.app->Document().kind, kKindScreen); }},
      {c::kRegisterFileTypes,
       [](AppHarness& h) { EXPECT_EQ(h.prompts.messages.at(0).caption, "Регистрация в ОС"_cp); }},
      {c::kFilePrint, [](AppHarness& h) { EXPECT_EQ(h.frame.prints.at(0).target, PrintTarget::kDialog); }},
      {c::kFilePrintPreview, [](AppHarness& h) { EXPECT_EQ(h.frame.previews, 1); }},
      {c::kFilePrintSetup, [](AppHarness& h) { EXPECT_EQ(h.frame.setups, 1); }},
      {c::kAppExit, [](AppHarness& h) { EXPECT_EQ(h.frame.closed, 1); }},
      {c::kEditUndo, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kUndo}); }},
      {c::kEditCut, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kCut}); }},
      {c::kEditCopy, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kCopy}); }},
      {c::kEditPaste, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kPaste}); }},
      {c::kEditSelectAll, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kSelectAll}); }},
      {c::kEditFind, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kFind}); }},
      {c::kEditFindNext, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kFindNext}); }},
      {c::kEditReplace, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kReplace}); }},
      {c::kViewToolBar, [](AppHarness& h) { EXPECT_FALSE(h.frame.toolBar); }},
      {c::kViewStatusBar, [](AppHarness& h) { EXPECT_FALSE(h.frame.statusBar); }},
      {c::kViewFont, [](AppHarness& h) { EXPECT_EQ(h.prompts.fontRequests.size(), 1u); }},
      {c::kViewText, [](AppHarness& h) { EXPECT_EQ(h.app->Document().viewMode, kViewText); }},
      {c::kViewHtml, [](AppHarness& h) { EXPECT_EQ(h.app->Document().viewMode, kViewHtml); }},
      {c::kLinkWrite, [](AppHarness& h) { EXPECT_EQ(h.host.Created(), 1); }},
      {c::kLinkRead, [](AppHarness& h) { EXPECT_EQ(h.host.Created(), 1); }},
      {c::kLinkConnect, [](AppHarness& h) { EXPECT_EQ(h.host.Created(), 1); }},
      {c::kLinkExchangeParams, [](AppHarness& h) { EXPECT_EQ(h.host.Created(), 1); }},
      {c::kViewImage, [](AppHarness& h) { EXPECT_EQ(h.host.Created(), 1); }},
      {c::kConvert,
       [](AppHarness& h) {
         // A program decompiles with its modeless dialog beside it.
         EXPECT_EQ(h.app->Document().kind, kKindSource);
         EXPECT_TRUE(h.app->Window().decompileDialogCreated);
       }},
      {c::kVerifyWrites, [](AppHarness& h) { EXPECT_TRUE(h.app->UpdateCommand(c::kVerifyWrites).checked); }},
      {c::kExactDecompile, [](AppHarness& h) { EXPECT_TRUE(h.app->Document().exactDecompile); }},
      {c::kExchangeLog,
       [](AppHarness& h) {
         EXPECT_EQ(h.frame.status.back(), std::string("Журнал обмена: "_cp) + h.app->ExchangeLogPath());
       }},
      {c::kAppAbout, [](AppHarness& h) { EXPECT_EQ(h.host.Created(), 1); }},
      {c::kEditNextMessage, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kNextMessage}); }},
      {c::kEditPreviousMessage,
       [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kPreviousMessage}); }},
      {c::kViewLineNumbers, [](AppHarness& h) { EXPECT_FALSE(h.app->UpdateCommand(c::kViewLineNumbers).checked); }},
      {c::kEditGoToDefinition,
       [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kGoToDefinition}); }},
      {c::kEditGoBack, [](AppHarness& h) { EXPECT_EQ(h.frame.edits, std::vector{EditAction::kGoBack}); }},
      {c::kViewColours, [](AppHarness& h) { EXPECT_FALSE(h.app->UpdateCommand(c::kViewColours).checked); }},
  };
  for (int id : MenuCommands()) {
    SCOPED_TRACE(id);
    bool recent = id >= c::kRecentFile1 && id < c::kRecentFile1 + c::kRecentFileCount;
    // A new application for each id, because the checks count from zero: one save request, one
    // dialog, one preview.
    AppHarness h;
    // A one-page program file: a leading byte, then 100 cells of two bytes each, 201 in all.
    std::string path = h.scratch.Put("prog.zqp", std::string(201, '\0'));
    ASSERT_EQ(h.Start({path}), StartResult::kRun);
    // Any message from startup would otherwise stand first, and the check for kRegisterFileTypes
    // reads the message at index 0.
    h.prompts.messages.clear();
    int changes = h.frame.stateChanges;
    // A program document: every command is enabled but the undo with nothing to undo, and the
    // recent files beyond the one in the list.
    bool enabled = id != c::kEditUndo && (!recent || id == c::kRecentFile1);
    // Asked before the command runs, since the command may change the state it depends on;
    // kConvert, for instance, turns the program into a source.
    EXPECT_EQ(h.app->UpdateCommand(id).enabled, enabled);
    // A disabled command is still handled when sent directly: undo with nothing to undo, or a
    // recent slot beyond the list, also returns true and reports a state change.
    EXPECT_TRUE(h.app->OnCommand(id));
    EXPECT_GT(h.frame.stateChanges, changes);
    if (!recent) {
      // Stops at a new menu item without a table entry, before at() would throw.
      ASSERT_TRUE(effects.contains(id));
      effects.at(id)(h);
    }
  }
  // The loop has shown that each menu id has an entry; equal counts then show the reverse, that no
  // entry outlived its menu item. The recent-file ids are added because they have no entries.
  EXPECT_EQ(MenuCommands().size(), effects.size() + command::kRecentFileCount);
}

TEST(CommandRoutingTest, TheModelessDialogsAreMadeOnceAndShownAgain) {
  AppHarness h;
  std::string program = h.scratch.Put("prog.zqp", std::string(201, '\0'));
  ASSERT_EQ(h.Start({program}), StartResult::kRun);
  ASSERT_TRUE(h.app->OnCommand(command::kConvert));  // decompiles: the dialog is made
  EXPECT_EQ(h.host.Created(), 1);
  // The first conversion left a source in the document, which would compile; dropping the file
  // makes it a program again.
  ASSERT_TRUE(h.app->OnDropFiles(program));
  ASSERT_TRUE(h.app->OnCommand(command::kConvert));  // a second program: only shown again
  EXPECT_EQ(h.host.Created(), 1);
  EXPECT_TRUE(h.app->Window().decompileDialogCreated);
  EXPECT_FALSE(h.app->Window().compileDialogCreated);

  // The source now in the view compiles, and the compile dialog is made beside the other.
  ASSERT_TRUE(h.app->OnCommand(command::kConvert));
  EXPECT_EQ(h.host.Created(), 2);
  EXPECT_TRUE(h.app->Window().compileDialogCreated);
}

TEST(CommandRoutingTest, CheckMarksFollowTheKindTheViewModeAndTheBars) {
  namespace c = command;
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  const std::pair<int, FileKind> kinds[] = {
      {c::kKindProgram, kKindProgram}, {c::kKindSource, kKindSource}, {c::kKindDecimal, kKindDecimal},
      {c::kKindBinary, kKindBinary},   {c::kKindText, kKindText},     {c::kKindNotepad, kKindNotepad},
      {c::kKindScreen, kKindScreen},
  };
  for (const auto& [id, kind] : kinds) {
    h.app->OnCommand(id);
    // All seven marks are asked after each kind command, so a mark left behind on the previous
    // kind is caught as well as a missing one.
    for (const auto& [other, otherKind] : kinds) EXPECT_EQ(h.app->UpdateCommand(other).checked, other == id);
  }
  h.app->OnCommand(c::kKindDecimal);
  EXPECT_TRUE(h.app->UpdateCommand(c::kViewText).checked);
  h.app->OnCommand(c::kViewHtml);
  EXPECT_TRUE(h.app->UpdateCommand(c::kViewHtml).checked);
  EXPECT_FALSE(h.app->UpdateCommand(c::kViewText).checked);
  EXPECT_FALSE(h.app->UpdateCommand(c::kViewImage).checked);

  // Both bars start visible, so the first command hides a bar and a second one brings its mark
  // back.
  EXPECT_TRUE(h.app->UpdateCommand(c::kViewToolBar).checked);
  h.app->OnCommand(c::kViewToolBar);
  EXPECT_FALSE(h.app->UpdateCommand(c::kViewToolBar).checked);
  h.app->OnCommand(c::kViewToolBar);
  EXPECT_TRUE(h.app->UpdateCommand(c::kViewToolBar).checked);
  h.app->OnCommand(c::kViewStatusBar);
  EXPECT_FALSE(h.app->UpdateCommand(c::kViewStatusBar).checked);

  // Changed in the frame with no command in between: the update handler has to ask the frame at
  // the time of the call.
  h.frame.canUndo = true;
  EXPECT_TRUE(h.app->UpdateCommand(c::kEditUndo).enabled);
  // An id without a handler is refused, unlike a disabled command, which OnCommand still takes.
  EXPECT_FALSE(h.app->OnCommand(12345));
  EXPECT_FALSE(h.app->UpdateCommand(12345).enabled);
}

// Selecting a menu entry writes its prompt to the status bar, and the idle text goes through the
// same call with kIdlePrompt. The Russian texts need _cp because the status holds CP1251 bytes;
// the English ones do not, as ASCII is the same there.
TEST(CommandRoutingTest, StatusPromptsAndReady) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  const std::pair<int, std::string_view> prompts[] = {
      {command::kLinkWrite, "Запись информации в ZQ"_cp},
      {command::kLinkExchangeParams, "Настройка параметров последовательного интерфейса"_cp},
      {command::kAppAbout, "Информация о программе"_cp},
      {command::kFileNew, "Create a new document"},
      {command::kIdlePrompt, "Ready"},
  };
  for (const auto& [id, text] : prompts) {
    h.app->OnMenuSelect(id);
    EXPECT_EQ(h.frame.status.back(), text);
  }
}

// Shortcuts and buttons send ids that EveryMenuItemReachesItsHandler covers only if they are in
// the menu, so membership here extends that check to both tables.
TEST(MenuTableTest, AcceleratorsAndToolBarNameMenuCommands) {
  std::vector<int> ids = MenuCommands();
  auto inMenu = [&](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  for (const Accelerator& a : Accelerators()) EXPECT_TRUE(inMenu(a.id)) << a.key;
  int buttons = 0;
  for (const ToolBarButton& b : ToolBar()) {
    // Entries with id 0 carry no command and are left out of the count below.
    if (b.id == 0) continue;
    ++buttons;
    EXPECT_TRUE(inMenu(b.id)) << b.iconName;
    EXPECT_FALSE(TooltipOf(b.id).empty()) << b.iconName;
  }
  // The checks in the loop cannot notice a button that is gone; the fixed count does.
  EXPECT_EQ(buttons, 8);
  // The caption and the accelerator text are parted by a tab.
  EXPECT_EQ(MenuText(MainMenu()[0].items[0]), "Создать\tCtrl+N"_cp);
}

}  // namespace
}  // namespace zq
