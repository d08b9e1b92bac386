// The application: start-up and shut-down, the routing of every command (view, document, main
// frame, application) with its update handlers, the recent files, dropped files, the About and
// registration commands, and the global dialog objects. Checked writes and the exchange log are
// ExchangeExtras'.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CCompileDlg.h"
#include "app/CDecompileDlg.h"
#include "app/CImageDlg.h"
#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/CommandState.h"
#include "app/ExchangeExtras.h"
#include "app/CTarnView.h"
#include "app/FrameWindow.h"
#include "app/RecentFileList.h"
#include "app/WindowState.h"
#include "document/CTarnDoc.h"
#include "document/DocumentShell.h"
#include "framework/DialogHost.h"
#include "framework/Profile.h"
#include "framework/Prompts.h"
#include "framework/ShellRegistry.h"
#include "framework/TextView.h"
#include "link/CConnectDlg.h"
#include "link/CExchangeParamsDlg.h"
#include "link/CReadDlg.h"
#include "link/CSerialLink.h"
#include "link/CWriteDlg.h"
#include "link/SharedState.h"

namespace zq {

/// How the start-up ended: run the window, or end the program (printed with /p, or failed).
enum class StartResult { kRun, kDone, kFailed };

/// The platform the application runs on: the window and its services. Everything outlives the
/// application's run (from InitInstance to ExitInstance).
struct AppPlatform {
  FrameWindow& frame;
  framework::TextView& view;
  framework::Prompts& prompts;
  framework::DialogHost& host;
  framework::Profile& profile;
  /// Null: the system's own (the user's data folder on Linux, the registry on Windows).
  framework::ShellRegistry* registry = nullptr;
  /// The ports of the exchanges; empty: the system's serial ports (SystemPortOpener(&profile)).
  PortOpener opener = {};
  /// The program, for the commands the desktop starts; empty: the running executable.
  std::string executable = {};
  /// Where the exchange log goes; empty: the user's data folder (framework::UserDataFolder).
  std::string dataFolder = {};
};

class CTarnApp final : public DocumentShell {
 public:
  CTarnApp();
  ~CTarnApp() override;
  CTarnApp(const CTarnApp&) = delete;
  CTarnApp& operator=(const CTarnApp&) = delete;

  /// The start-up: profile and recent files, the document type registered with the desktop, the
  /// command line (`args` without the program name: a file to open, or /p FILE to print it and
  /// end, /pt FILE PRINTER to print to a named printer), the current file kind from the file's
  /// name, the file opened (or a new empty document), the window shown, the shared state reset
  /// and the exchange settings read.
  StartResult InitInstance(const std::vector<std::string>& args, const AppPlatform& platform);
  StartResult InitInstance(const std::vector<std::string>& args, FrameWindow& frame, framework::TextView& view,
                           framework::Prompts& prompts, framework::DialogHost& host, framework::Profile& profile);
  /// The exit step: a port still in use is closed, the recent-file list is stored. Returns the
  /// program's exit status.
  int ExitInstance();

  /// A menu, toolbar or accelerator command, routed view → document → main frame → application.
  /// False when no one handles it.
  bool OnCommand(int id);
  /// The update handler of a command: whether it is enabled and checked now.
  CommandState UpdateCommand(int id) const;

  /// The window's close box (or the session ending): true when the window may close.
  bool OnCloseRequest();
  /// A character typed into the view: true when it may go in (the typed-character guard).
  bool OnTypedCharacter();
  /// A command highlighted in a menu (its prompt to the status bar); command::kIdlePrompt when
  /// the menu closes ("Ready").
  void OnMenuSelect(int id);

  /// Opens recent file `index` (0 first), as the framework's recent-file command does.
  bool OpenRecent(int index);
  /// A file dropped on the window, opened like a recent file.
  bool OnDropFiles(const std::string& path);
  /// The recent files, newest first, as the system names them (not cp1251).
  const std::vector<std::string>& RecentFiles() const { return recent_.Paths(); }

  // DocumentShell.
  void ShowCompileDialog() override;
  /// The compile dialog, when open on its messages page, puts its caret on message `message`
  /// (counted from 0): the page follows the window's moves between the messages' lines.
  void ShowMessageInCompileDialog(int message);
  CCompileDlg& CompileDialog() { return *compileDlg_; }
  void ShowDecompileDialog() override;
  void AddToRecentFiles(std::string_view path) override;
  void SetCurrentFileKind(FileKind kind) override;

  /// The document's kind; not recognised before the start-up made the document.
  FileKind DocumentKind() const { return document_ ? document_->kind : kKindUnknown; }
  CTarnDoc& Document() { return *document_; }
  const CTarnDoc& Document() const { return *document_; }
  SharedState& Shared() { return shared_; }
  const WindowState& Window() const { return window_; }
  /// "Проверять запись" and "Журнал обмена" as they are now (both off before the start-up).
  ExtrasSettings Extras() const;
  /// The exchange log's path (in the data folder), whether it is on or not.
  std::string ExchangeLogPath() const;
  CTarnView& View() { return *view_; }

 private:
  // The start-up's steps, in their order.
  /// The document, the view, the frame's logic and the global dialogs with their ports.
  void MakeDocumentAndDialogs();
  /// The profile's recent files.
  void LoadRecentFiles();
  /// The document type with the desktop, silently.
  void RegisterDocumentType();
  /// The command line, a file named in it made absolute.
  CommandLine ParseStartCommandLine(const std::vector<std::string>& args);
  /// The shared current kind from the file's name.
  void SetKindFromCommandLine(const CommandLine& line);
  /// The file opened or a new document made, and printed for /p and /pt: kRun, or how the
  /// program ends.
  StartResult RunShellCommand(const CommandLine& line);
  void ShowMainWindow();
  /// The shared and window state, and the notepad's groups, as at a fresh start.
  void ResetState();
  /// The exchange settings and the extras from the profile.
  void ReadSettings();

  bool DocumentCommand(int id);
  bool ApplicationCommand(int id);
  std::optional<CommandState> DocumentUpdate(int id) const;
  /// Opens a file by name in place of the current document (recent list, drop, shell).
  bool OpenDocumentFile(const std::string& path);
  /// The same after the question: the file read, the view's initial update, the recent list.
  bool OpenInPlace(const std::string& path);
  void ShowImageDialog();
  /// The document's path name as the write dialog logs it (cp1251).
  std::string DocumentPathName() const;
  void OnLinkRead();
  void OnLinkWrite();
  void OnLinkConnect();
  void OnLinkExchangeParams();
  /// Shown after an exchange dialog ends: why the last exchange could not open its port.
  void ShowOpenHint(const CSerialLink& link);
  /// After a write that ended with its end line: reads the units sent back and compares them.
  void VerifyWrite();
  /// "Точная декомпиляция": switched, stored in the profile, told to the document.
  void OnExactDecompile();
  /// A port refused during an exchange (permission, another program), in the status bar at once.
  void ShowPortRefusal(const std::string& reason);
  /// The window title, the recent files and the command states after anything changed.
  void Changed();

  const AppPlatform* platform_ = nullptr;
  std::unique_ptr<AppPlatform> platformStorage_;
  std::unique_ptr<framework::ShellRegistry> systemRegistry_;
  framework::ShellRegistry* registry_ = nullptr;
  std::string executable_;
  std::string pathName_;      // the file the framework opened last
  std::string shownRefusal_;  // the refusal the status bar shows since the dialog opened

  SharedState shared_;
  WindowState window_;
  RecentFileList recent_;
  std::unique_ptr<CTarnDoc> document_;
  std::unique_ptr<CTarnView> view_;
  std::unique_ptr<CMainFrame> frame_;
  // The global dialog objects, run again and again.
  std::unique_ptr<CExchangeParamsDlg> exchangeParamsDlg_;
  std::unique_ptr<CConnectDlg> connectDlg_;
  std::unique_ptr<CWriteDlg> writeDlg_;
  std::unique_ptr<CReadDlg> readDlg_;
  // The window-only dialogs: the two modeless ones made on first use, the image dialog modal.
  std::unique_ptr<CCompileDlg> compileDlg_;
  std::unique_ptr<CDecompileDlg> decompileDlg_;
  std::unique_ptr<CImageDlg> imageDlg_;
  /// Checked writes (with their read-back dialog) and the exchange log.
  std::unique_ptr<ExchangeExtras> extras_;
};

}  // namespace zq
