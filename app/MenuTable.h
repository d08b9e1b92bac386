// The main menu, the toolbar, the accelerators and the status prompts as data: the window builds
// its menus, actions and shortcuts from these tables. Captions and prompts are cp1251.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zq {

enum class MenuItemKind {
  kCommand,  // a plain command
  kCheck,    // a command that carries a check mark (its update handler says when)
  kSeparator,
  kSubmenu,      // opens `submenu`
  kRecentFiles,  // the slot of the recent-file list: command::kRecentFile1 and the three after it
};

struct MenuItem {
  MenuItemKind kind;
  int id;                        // 0 for separators and submenus
  std::string_view caption;      // cp1251, without the accelerator text
  std::string_view accelerator;  // "Ctrl+N"; empty for none
  std::span<const MenuItem> submenu{};
};

/// One popup of the menu bar: its caption with its mnemonic ("&Файл") and its items.
struct MenuPopup {
  std::string_view caption;
  std::span<const MenuItem> items;
};

/// The five popups of the menu bar in order: "&Файл", "&Правка", "&Вид", "&ZQ", "&Помощь".
std::span<const MenuPopup> MainMenu();

/// The caption as a menu shows it: the caption, then a tab and the accelerator text when it has one.
std::string MenuText(const MenuItem& item);

/// One toolbar button; id 0 is a separator. `iconName` is a freedesktop icon-theme name.
struct ToolBarButton {
  int id;
  std::string_view iconName;
};

/// New, Open, Save, separator, Cut, Copy, Paste, separator, Print, separator, About.
std::span<const ToolBarButton> ToolBar();

/// One key of the accelerator table; `key` in the form "Ctrl+N", "Alt+Backspace", "Shift+Insert".
struct Accelerator {
  int id;
  std::string_view key;
};

std::span<const Accelerator> Accelerators();

/// What the status bar shows while a command is highlighted, and its toolbar tooltip.
struct StatusPrompt {
  int id;
  std::string_view prompt;   // cp1251
  std::string_view tooltip;  // cp1251; empty when the command has no toolbar button
};

/// The prompt of a command: its table text, "Ready" for command::kIdlePrompt, empty when the
/// command has none.
std::string_view PromptOf(int id);
/// The tooltip of a toolbar command, empty when it has none.
std::string_view TooltipOf(int id);

}  // namespace zq
