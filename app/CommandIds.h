// The command ids of the main menu, the toolbar and the accelerators. The numbers are the
// program's own: the Qt window, the routing and the status prompts all key on them.
#pragma once

namespace zq::command {

// "Файл"
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kKindProgram = 32776;
inline constexpr int kKindSource = 32777;
inline constexpr int kKindDecimal = 32778;
inline constexpr int kKindBinary = 32779;
inline constexpr int kKindText = 32780;
inline constexpr int kKindNotepad = 32781;
inline constexpr int kKindScreen = 32782;
inline constexpr int kRegisterFileTypes = 32788;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFilePrintSetup = 57606;
/// The recent files take kRecentFile1 .. kRecentFile1 + kRecentFileCount - 1.
inline constexpr int kRecentFile1 = 57616;
inline constexpr int kRecentFileCount = 4;
inline constexpr int kAppExit = 57665;

// "Правка"
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditFind = 57636;
inline constexpr int kEditFindNext = 57640;
inline constexpr int kEditReplace = 57641;

// "Вид"
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewFont = 32787;
inline constexpr int kViewText = 32783;
inline constexpr int kViewHtml = 32785;
inline constexpr int kViewImage = 32786;

// "ZQ"
inline constexpr int kLinkWrite = 32771;
inline constexpr int kLinkRead = 32772;
inline constexpr int kLinkConnect = 32773;
inline constexpr int kLinkExchangeParams = 32789;
inline constexpr int kConvert = 32774;
/// The window's extras after "Преобразовать файл": checked writes and the exchange log.
inline constexpr int kVerifyWrites = 32790;
inline constexpr int kExchangeLog = 32791;
/// Decompilation into the exact text, which compiles back into the same program.
inline constexpr int kExactDecompile = 32800;

// The window as a programmer's editor: the view's margin and colours ("Вид"), and the moves
// between the compile's messages ("Правка").
inline constexpr int kViewLineNumbers = 32801;
inline constexpr int kViewColours = 32802;
inline constexpr int kEditNextMessage = 32803;
inline constexpr int kEditPreviousMessage = 32804;
inline constexpr int kEditGoToDefinition = 32805;
inline constexpr int kEditGoBack = 32806;

// "Помощь"
inline constexpr int kAppAbout = 57664;

/// The status bar's idle prompt (not a command).
inline constexpr int kIdlePrompt = 0;

}  // namespace zq::command
