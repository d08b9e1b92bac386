// What the application's logic asks of the main window: the Qt main window implements it, and a
// fake does in the tests. Texts are cp1251; paths stay in the file system's encoding.
#pragma once

#include <string_view>

namespace zq {

/// The view's edit commands, which the text control itself carries out.
/// kNextMessage and kPreviousMessage move the caret between the lines the last compile's
/// messages are about; kGoToDefinition to the definition of the name under the caret, kGoBack
/// to where it was before.
enum class EditAction {
  kUndo,
  kCut,
  kCopy,
  kPaste,
  kSelectAll,
  kFind,
  kFindNext,
  kReplace,
  kNextMessage,
  kPreviousMessage,
  kGoToDefinition,
  kGoBack
};

/// Where a print goes: through the print dialog, or straight to a printer (the default one when
/// the name is empty), as `zq-gui /p FILE` does.
enum class PrintTarget { kDialog, kPrinter };

class FrameWindow {
 public:
  virtual ~FrameWindow() = default;

  /// Shows and updates the main window (the last visible step of the start-up).
  virtual void ShowWindow() = 0;
  /// Closes the main window and so ends the program. The logic has asked about unsaved changes
  /// already: the window must not ask again (its close box asks CTarnApp::OnCloseRequest first).
  virtual void CloseWindow() = 0;
  /// Brings the main window to the front and gives it the focus (a dialog's "Перейти").
  virtual void ActivateWindow() = 0;
  virtual void SetTitle(std::string_view title) = 0;

  /// The message pane of the status bar.
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void ShowToolBar(bool show) = 0;
  virtual bool IsToolBarVisible() const = 0;
  virtual void ShowStatusBar(bool show) = 0;
  virtual bool IsStatusBarVisible() const = 0;

  /// Prints the view's text with margins of 720 twips; false when nothing was printed.
  virtual bool PrintView(PrintTarget target, std::string_view printerName) = 0;
  virtual void PrintPreview() = 0;
  virtual void PrinterSetup() = 0;

  /// The view's edit commands, and whether each can run now (undo with something to undo, cut
  /// and copy with a selection, paste with text on the clipboard).
  virtual void Edit(EditAction action) = 0;
  virtual bool CanEdit(EditAction action) const = 0;

  /// The recent-file list changed: the window re-reads CTarnApp::RecentFiles().
  virtual void RecentFilesChanged() = 0;
  /// The document, its kind, its view mode or the window changed: the window re-reads the check
  /// marks and enabling of its actions through CTarnApp::UpdateCommand, and the kind its status
  /// bar names (KindPaneText).
  virtual void CommandStatesChanged() = 0;
  /// A source was compiled: the window shows the compile's messages at their lines once the
  /// view has the text again.
  virtual void SourceCompiled() {}
};

}  // namespace zq
