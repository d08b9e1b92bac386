/*
 * Keeps the menus, toolbar, accelerators and status prompts as constant tables and hands them out
 * as spans and string views. Command ids tie the tables together: one id may stand in a menu item,
 * a toolbar button, several accelerators and a prompt entry, and FindPrompt goes from the id to
 * its prompt and tooltip. Menu items and popups refer to item arrays without copying them, so an
 * array has to be defined above the table that names it. The tables live as long as the program,
 * and so do the views of them.
 */
#include "app/MenuTable.h"

#include <algorithm>
#include <array>

#include "app/CommandIds.h"
#include "core/Cp1251.h"

namespace zq {

namespace {

using K = MenuItemKind;
namespace c = command;

// clang-format off
constexpr MenuItem kSeparator{K::kSeparator, 0, {}, {}};

// "Тип файла": one check-mark item per kind, in the order of the kind filters.
constexpr std::array kKindMenu{
    MenuItem{K::kCheck, c::kKindProgram, "Программа"_cp, {}},
    MenuItem{K::kCheck, c::kKindSource, "Исходный текст"_cp, {}},
    MenuItem{K::kCheck, c::kKindDecimal, "Десятичные данные"_cp, {}},
    MenuItem{K::kCheck, c::kKindBinary, "Двоичные данные"_cp, {}},
    MenuItem{K::kCheck, c::kKindText, "Текст"_cp, {}},
    MenuItem{K::kCheck, c::kKindNotepad, "Блокнот"_cp, {}},
    MenuItem{K::kCheck, c::kKindScreen, "Графический экран"_cp, {}},
};

// The array's size is deduced, so an added item needs no count changed. The submenu entry has id 0
// because it opens kKindMenu instead of running a command. The recent-files entry is a single item
// with the id of the first slot and no caption; the prompt table has entries for that id and the
// next three, so those four ids must stay consecutive and free of other commands.
constexpr std::array kFileMenu{
    MenuItem{K::kCommand, c::kFileNew, "Создать"_cp, "Ctrl+N"},
    MenuItem{K::kCommand, c::kFileOpen, "Открыть..."_cp, "Ctrl+O"},
    MenuItem{K::kCommand, c::kFileSave, "Сохранить..."_cp, "Ctrl+S"},
    MenuItem{K::kCommand, c::kFileSaveAs, "Сохранить как..."_cp, {}},
    kSeparator,
    MenuItem{K::kSubmenu, 0, "Тип файла"_cp, {}, kKindMenu},
    MenuItem{K::kCommand, c::kRegisterFileTypes, "Зарегистрировать в ОС"_cp, {}},
    kSeparator,
    MenuItem{K::kCommand, c::kFilePrint, "Печать..."_cp, "Ctrl+P"},
    MenuItem{K::kCommand, c::kFilePrintPreview, "Предварительный просмотр"_cp, {}},
    MenuItem{K::kCommand, c::kFilePrintSetup, "Параметры печати..."_cp, {}},
    kSeparator,
    MenuItem{K::kRecentFiles, c::kRecentFile1, {}, {}},
    kSeparator,
    MenuItem{K::kCommand, c::kAppExit, "Выход"_cp, {}},
};

// The accelerator strings here are text for MenuText to append. Nothing in this table ties them to
// kAccelerators, so changing a key that stands in both, such as Ctrl+Z, means editing both.
constexpr std::array kEditMenu{
    MenuItem{K::kCommand, c::kEditUndo, "Отменить"_cp, "Ctrl+Z"},
    kSeparator,
    MenuItem{K::kCommand, c::kEditCut, "Вырезать"_cp, "Ctrl+X"},
    MenuItem{K::kCommand, c::kEditCopy, "Копировать"_cp, "Ctrl+C"},
    MenuItem{K::kCommand, c::kEditPaste, "Вставить"_cp, "Ctrl+V"},
    MenuItem{K::kCommand, c::kEditSelectAll, "Выбрать все"_cp, "Ctrl+A"},
    kSeparator,
    MenuItem{K::kCommand, c::kEditFind, "Найти"_cp, "Ctrl+F"},
    MenuItem{K::kCommand, c::kEditFindNext, "Найти следующий"_cp, "F3"},
    MenuItem{K::kCommand, c::kEditReplace, "Заменить"_cp, "Ctrl+H"},
    kSeparator,
    MenuItem{K::kCommand, c::kEditNextMessage, "Следующее сообщение"_cp, "F4"},
    MenuItem{K::kCommand, c::kEditPreviousMessage, "Предыдущее сообщение"_cp, "Shift+F4"},
    MenuItem{K::kCommand, c::kEditGoToDefinition, "Перейти к определению"_cp, "F12"},
    MenuItem{K::kCommand, c::kEditGoBack, "Вернуться"_cp, "Alt+Left"},
};

// The kCheck items have an on or off state for the window to show. The font and image entries are
// plain commands, because they have no such state.
constexpr std::array kViewMenu{
    MenuItem{K::kCheck, c::kViewToolBar, "Панель инструментов"_cp, {}},
    MenuItem{K::kCheck, c::kViewStatusBar, "Состояние"_cp, {}},
    kSeparator,
    MenuItem{K::kCommand, c::kViewFont, "Выбор шрифта"_cp, {}},
    kSeparator,
    MenuItem{K::kCheck, c::kViewText, "Текст"_cp, {}},
    MenuItem{K::kCheck, c::kViewHtml, "HTML"_cp, {}},
    MenuItem{K::kCommand, c::kViewImage, "Изображение"_cp, {}},
    kSeparator,
    MenuItem{K::kCheck, c::kViewLineNumbers, "Номера строк"_cp, {}},
    MenuItem{K::kCheck, c::kViewColours, "Цвета"_cp, {}},
};

constexpr std::array kLinkMenu{
    MenuItem{K::kCommand, c::kLinkWrite, "Записать файл..."_cp, {}},
    MenuItem{K::kCommand, c::kLinkRead, "Считать файл..."_cp, {}},
    kSeparator,
    MenuItem{K::kCommand, c::kLinkConnect, "Подключить ZQ..."_cp, {}},
    MenuItem{K::kCommand, c::kLinkExchangeParams, "Параметры обмена..."_cp, {}},
    kSeparator,
    MenuItem{K::kCommand, c::kConvert, "Преобразовать файл"_cp, {}},
    kSeparator,
    MenuItem{K::kCheck, c::kVerifyWrites, "Проверять запись"_cp, {}},
    MenuItem{K::kCheck, c::kExchangeLog, "Журнал обмена"_cp, {}},
    MenuItem{K::kCheck, c::kExactDecompile, "Точная декомпиляция"_cp, {}},
};

constexpr std::array kHelpMenu{
    MenuItem{K::kCommand, c::kAppAbout, "О программе..."_cp, {}},
};

// Each popup holds a span over its item array, so an item added to kFileMenu shows up here without
// a change to this table.
constexpr std::array kMenuBar{
    MenuPopup{"&Файл"_cp, kFileMenu},  MenuPopup{"&Правка"_cp, kEditMenu},
    MenuPopup{"&Вид"_cp, kViewMenu},   MenuPopup{"&ZQ"_cp, kLinkMenu},
    MenuPopup{"&Помощь"_cp, kHelpMenu},
};

// Id 0 with an empty icon name makes a separator, so 0 cannot serve as a real command here. Each
// button's id also has a prompt entry with a tooltip; a new button without one would get an empty
// string from TooltipOf.
constexpr std::array kToolBar{
    ToolBarButton{c::kFileNew, "document-new"},   ToolBarButton{c::kFileOpen, "document-open"},
    ToolBarButton{c::kFileSave, "document-save"}, ToolBarButton{0, {}},
    ToolBarButton{c::kEditCut, "edit-cut"},       ToolBarButton{c::kEditCopy, "edit-copy"},
    ToolBarButton{c::kEditPaste, "edit-paste"},   ToolBarButton{0, {}},
    ToolBarButton{c::kFilePrint, "document-print"}, ToolBarButton{0, {}},
    ToolBarButton{c::kAppAbout, "help-about"},
};

// One command may have several rows. Undo, Cut, Copy and Paste have two keys each, while a menu
// item has room for one text, so Alt+Backspace, Shift+Delete, Ctrl+Insert and Shift+Insert are
// found in this table and not in the menus.
constexpr std::array kAccelerators{
    Accelerator{c::kFileNew, "Ctrl+N"},          Accelerator{c::kFileOpen, "Ctrl+O"},
    Accelerator{c::kFileSave, "Ctrl+S"},         Accelerator{c::kFilePrint, "Ctrl+P"},
    Accelerator{c::kEditUndo, "Ctrl+Z"},         Accelerator{c::kEditUndo, "Alt+Backspace"},
    Accelerator{c::kEditCut, "Ctrl+X"},          Accelerator{c::kEditCut, "Shift+Delete"},
    Accelerator{c::kEditCopy, "Ctrl+C"},         Accelerator{c::kEditCopy, "Ctrl+Insert"},
    Accelerator{c::kEditPaste, "Ctrl+V"},        Accelerator{c::kEditPaste, "Shift+Insert"},
    Accelerator{c::kEditSelectAll, "Ctrl+A"},    Accelerator{c::kEditFind, "Ctrl+F"},
    Accelerator{c::kEditFindNext, "F3"},         Accelerator{c::kEditReplace, "Ctrl+H"},
};

// The program's own commands have Russian prompts; the framework's commands keep their English
// prompts and tooltips.
constexpr std::array kPrompts{
    StatusPrompt{c::kIdlePrompt, "Ready", {}},
    StatusPrompt{c::kLinkWrite, "Запись информации в ZQ"_cp, {}},
    StatusPrompt{c::kLinkRead, "Считывание информации из ZQ"_cp, {}},
    StatusPrompt{c::kLinkConnect, "Установка параметров связи по последовательному порту"_cp, {}},
    StatusPrompt{c::kConvert, "Преобразовать текстовый файл в формат ZQ"_cp, {}},
    StatusPrompt{c::kViewText, "Просмотреть как текст"_cp, {}},
    StatusPrompt{c::kViewHtml, "Просмотреть как HTML"_cp, {}},
    StatusPrompt{c::kViewImage, "Просмотреть как изображение"_cp, {}},
    StatusPrompt{c::kLinkExchangeParams, "Настройка параметров последовательного интерфейса"_cp, {}},
    StatusPrompt{c::kAppAbout, "Информация о программе"_cp, "About"},
    StatusPrompt{c::kVerifyWrites, "Считывать записанное обратно и сравнивать"_cp, {}},
    StatusPrompt{c::kExchangeLog, "Записывать обмен с ZQ в журнал"_cp, {}},
    StatusPrompt{c::kExactDecompile, "Декомпилировать в текст, который компилируется в ту же программу"_cp, {}},
    StatusPrompt{c::kViewLineNumbers, "Показывать номера строк слева от текста"_cp, {}},
    StatusPrompt{c::kViewColours, "Выделять цветом слова исходного текста и столбцы листинга"_cp, {}},
    StatusPrompt{c::kEditNextMessage, "Перейти к строке следующего сообщения компилятора"_cp, {}},
    StatusPrompt{c::kEditPreviousMessage, "Перейти к строке предыдущего сообщения компилятора"_cp, {}},
    StatusPrompt{c::kEditGoToDefinition, "Перейти к определению метки или идентификатора под курсором"_cp, {}},
    StatusPrompt{c::kEditGoBack, "Вернуться туда, откуда был переход к определению"_cp, {}},
    StatusPrompt{c::kFileNew, "Create a new document", "New"},
    StatusPrompt{c::kFileOpen, "Open an existing document", "Open"},
    StatusPrompt{c::kFileSave, "Save the active document", "Save"},
    StatusPrompt{c::kFileSaveAs, "Save the active document with a new name", "Save As"},
    StatusPrompt{c::kFilePrint, "Print the active document", "Print"},
    StatusPrompt{c::kFilePrintPreview, "Display full pages", "Print Preview"},
    StatusPrompt{c::kFilePrintSetup, "Change the printer and printing options", "Print Setup"},
    StatusPrompt{c::kRecentFile1, "Open this document", {}},
    StatusPrompt{c::kRecentFile1 + 1, "Open this document", {}},
    StatusPrompt{c::kRecentFile1 + 2, "Open this document", {}},
    StatusPrompt{c::kRecentFile1 + 3, "Open this document", {}},
    StatusPrompt{c::kAppExit, "Quit the application; prompts to save documents", "Exit"},
    StatusPrompt{c::kEditUndo, "Undo the last action", "Undo"},
    StatusPrompt{c::kEditCut, "Cut the selection and put it on the Clipboard", "Cut"},
    StatusPrompt{c::kEditCopy, "Copy the selection and put it on the Clipboard", "Copy"},
    StatusPrompt{c::kEditPaste, "Insert Clipboard contents", "Paste"},
    StatusPrompt{c::kEditSelectAll, "Select the entire document", "Select All"},
    StatusPrompt{c::kEditFind, "Find the specified text", "Find"},
    StatusPrompt{c::kEditFindNext, "Repeat the last action", "Repeat"},
    StatusPrompt{c::kEditReplace, "Replace specific text with different text", "Replace"},
    StatusPrompt{c::kViewToolBar, "Show or hide the toolbar", "Toggle ToolBar"},
    StatusPrompt{c::kViewStatusBar, "Show or hide the status bar", "Toggle StatusBar"},
};
// clang-format on

const StatusPrompt* FindPrompt(int id) {
  // A linear search, so the prompt entries may stand in any order. The first match wins: a second
  // entry with the same id would never be reached.
  auto it = std::find_if(kPrompts.begin(), kPrompts.end(), [id](const StatusPrompt& p) { return p.id == id; });
  // The pointer leads into the constant table and needs no release; null stands for an id without
  // an entry, which both callers must test before reading a field.
  return it == kPrompts.end() ? nullptr : &*it;
}

}  // namespace

std::span<const MenuPopup> MainMenu() { return kMenuBar; }

// The first item of the File menu gives "Создать", a tab and "Ctrl+N"; "Выход" has no accelerator
// and comes back without a tab. A separator gives an empty string.
std::string MenuText(const MenuItem& item) {
  std::string text(item.caption);
  if (!item.accelerator.empty()) {
    text += '\t';
    text += item.accelerator;
  }
  return text;
}

std::span<const ToolBarButton> ToolBar() { return kToolBar; }
std::span<const Accelerator> Accelerators() { return kAccelerators; }

// Not every menu command has an entry: the file kinds, the font choice and the registration
// command have none, so their prompt is empty.
std::string_view PromptOf(int id) {
  const StatusPrompt* p = FindPrompt(id);
  return p ? p->prompt : std::string_view{};
}

// Empty covers two cases: no entry at all, or an entry without a tooltip, as for kLinkWrite. A
// tooltip does not imply a button either, since Save As has one but is not in kToolBar.
std::string_view TooltipOf(int id) {
  const StatusPrompt* p = FindPrompt(id);
  return p ? p->tooltip : std::string_view{};
}

}  // namespace zq
