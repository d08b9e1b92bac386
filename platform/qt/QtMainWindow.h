// The main window of zq-gui: menus, toolbar and status bar built from the application's tables,
// the text view with its find bar, printing, and the window's side of every FrameWindow call.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <QTimer>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/FrameWindow.h"
#include "app/MenuTable.h"

class QLabel;
class QMenu;
class QToolBar;

namespace zq {
class CTarnApp;
struct CompileContext;
}  // namespace zq

namespace zq::qt {

class FindBar;
class QtTextView;

class QtMainWindow final : public QMainWindow, public FrameWindow {
  Q_OBJECT

 public:
  QtMainWindow();
  ~QtMainWindow() override;

  /// The application whose commands the window's actions run and whose update handlers set
  /// their check marks and enabling; set before the start-up.
  void Attach(CTarnApp& app);

  QtTextView& View() { return *view_; }
  FindBar& Find() { return *findBar_; }
  QPrinter& Printer() { return printer_; }
  /// The action of a command, or nullptr (the recent files have one each).
  QAction* ActionOf(int id) const;
  QToolBar& ToolBar() const { return *toolBar_; }
  QString StatusText() const;
  /// The status bar's permanent pane with the name of the document's kind.
  QLabel& KindPane() const { return *kindPane_; }
  /// The status bar's pane with the address of the caret's line, once the source is compiled.
  QLabel& AddressPane() const { return *addressPane_; }
  /// Whether the last print straight to a printer (`zq-gui /p FILE`) failed.
  bool PrintFailed() const { return printFailed_; }

  // FrameWindow.
  void ShowWindow() override;
  void CloseWindow() override;
  void ActivateWindow() override;
  void SetTitle(std::string_view title) override;
  void SetStatusText(std::string_view text) override;
  void ShowToolBar(bool show) override;
  bool IsToolBarVisible() const override;
  void ShowStatusBar(bool show) override;
  bool IsStatusBarVisible() const override;
  bool PrintView(PrintTarget target, std::string_view printerName) override;
  void PrintPreview() override;
  void PrinterSetup() override;
  void Edit(EditAction action) override;
  bool CanEdit(EditAction action) const override;
  void RecentFilesChanged() override;
  void CommandStatesChanged() override;
  void SourceCompiled() override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void AddItems(QMenu& menu, std::span<const MenuItem> items);
  QAction* MakeAction(const MenuItem& item, const QString& caption);
  void AddOtherLayoutMnemonic(QMenu& menu);
  void CreateToolBar();
  void CreateStatusBar();
  /// The kind pane from the document's kind.
  void ShowKind();
  void OpenDropped(const QStringList& files);
  /// The last compile's messages as marks at their lines in the view.
  void ShowMessageMarks();
  /// The last compile's records when they are about the text shown, else nullptr.
  const CompileContext* Compiled() const;
  void GoToDefinition();
  void GoBack();
  void ShowCaretAddress();
  void Run(int id);
  void Idle();
  bool Print(QPrinter& printer);

  CTarnApp* app_ = nullptr;
  QtTextView* view_;
  FindBar* findBar_;
  QToolBar* toolBar_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* kindPane_ = nullptr;
  QLabel* addressPane_ = nullptr;
  std::vector<int> back_;  // where each go to definition left from, the last one last
  std::map<int, QAction*> actions_;
  std::vector<QAction*> recentActions_;
  QPrinter printer_{QPrinter::HighResolution};
  QTimer statesTimer_;  // re-reads the command states once the text has changed
  bool closeApproved_ = false;
  bool printFailed_ = false;
};

/// The text of recent file `index` (0 first) in the file menu: its number as the mnemonic, then
/// the path as the system names it, shortened in the middle when long.
QString RecentFileText(int index, const std::string& path);

}  // namespace zq::qt
