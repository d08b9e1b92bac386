/*
 * Builds the application's one document, its view and its dialogs, and connects them to the
 * window. InitInstance does this before it opens or prints what the command line names, and shows
 * the window after that. Later commands go through OnCommand, which tries the view, the document,
 * the frame and the application in turn, then has Changed refresh the title and the command
 * states. Files reach the document through OpenInPlace, whose callers first ask whether the
 * present text may go. The link commands share the settings in shared_ and the last refusal text
 * in shownRefusal_.
 */
#include "app/CTarnApp.h"

#include "app/CAboutDlg.h"
#include "app/CommandIds.h"
#include "app/CommandLine.h"
#include "app/FileTypeRegistration.h"
#include "app/PortRefusalNotice.h"
#include "core/Cp1251.h"
#include "framework/NativePath.h"
#include "link/ReadWriteCommands.h"

namespace zq {

namespace {

/// The application title, the caption of its message boxes and the tail of the window title.
constexpr std::string_view kAppTitle = "ZQ";

/// The kind of each "Тип файла" item.
std::optional<FileKind> KindOfCommand(int id) {
  switch (id) {
    case command::kKindProgram: return kKindProgram;
    case command::kKindSource: return kKindSource;
    case command::kKindDecimal: return kKindDecimal;
    case command::kKindBinary: return kKindBinary;
    case command::kKindText: return kKindText;
    case command::kKindNotepad: return kKindNotepad;
    case command::kKindScreen: return kKindScreen;
    default: return std::nullopt;
  }
}

}  // namespace

CTarnApp::CTarnApp() = default;
CTarnApp::~CTarnApp() = default;

StartResult CTarnApp::InitInstance(const std::vector<std::string>& args, FrameWindow& frame,
                                   framework::TextView& view, framework::Prompts& prompts,
                                   framework::DialogHost& host, framework::Profile& profile) {
  // Members of AppPlatform not listed here keep their defaults; an opener, registry or executable
  // left empty is replaced by the system's own during start-up.
  return InitInstance(args, AppPlatform{frame, view, prompts, host, profile});
}

StartResult CTarnApp::InitInstance(const std::vector<std::string>& args, const AppPlatform& platform) {
  // A copy is kept because the argument may be a temporary, as in the overload above. A non-null
  // platform_ also tells the handlers below that start-up has begun.
  platformStorage_ = std::make_unique<AppPlatform>(platform);
  platform_ = platformStorage_.get();
  // The objects stand before the start-up proper: the window asks the view for the command
  // states as soon as the recent files change.
  MakeDocumentAndDialogs();
  LoadRecentFiles();
  RegisterDocumentType();
  const CommandLine line = ParseStartCommandLine(args);
  SetKindFromCommandLine(line);
  // A file that fails to open, or a print job, ends the start here, so the main window is not
  // shown and the settings are not read.
  if (const StartResult shell = RunShellCommand(line); shell != StartResult::kRun) return shell;
  ShowMainWindow();
  // The reset has to come before ReadSettings, or it could overwrite values just loaded from the
  // profile.
  ResetState();
  ReadSettings();
  Changed();
  return StartResult::kRun;
}

void CTarnApp::MakeDocumentAndDialogs() {
  const AppPlatform& p = *platform_;
  // A refused port is told in the status bar as soon as an exchange meets it; the exchange runs
  // off the window's thread in the window, so the host carries the status text over.
  PortOpener opener = NoticeRefusals(p.opener ? p.opener : SystemPortOpener(&p.profile),
                                     [this](const std::string& reason) { ShowPortRefusal(reason); });

  // The one document and view, the frame's logic and the global dialogs on them.
  document_ = std::make_unique<CTarnDoc>(p.view, p.prompts, p.profile, this);
  // The window's compilations keep where names stand and what each line compiled to, for the
  // editor's go to definition and the caret line's address.
  document_->compileContext.recordPlaces = true;
  // The view and the dialogs below are built on the document and its stores, so the document must
  // exist first.
  view_ = std::make_unique<CTarnView>(p.view, p.prompts, p.profile, p.frame, *document_, window_);
  frame_ = std::make_unique<CMainFrame>(p.frame);
  exchangeParamsDlg_ = std::make_unique<CExchangeParamsDlg>(shared_, p.profile, p.prompts);
  connectDlg_ = std::make_unique<CConnectDlg>(shared_, p.profile, opener);
  writeDlg_ = std::make_unique<CWriteDlg>(shared_, document_->stores, opener);
  readDlg_ = std::make_unique<CReadDlg>(shared_, document_->image, document_->stores.notepad, opener);
  extras_ = std::make_unique<ExchangeExtras>(shared_, opener,
                                             ExtrasWindow{p.frame, p.prompts, p.host, p.profile, p.dataFolder});
  // The observed links belong to the dialogs made above, so these calls must follow both the
  // dialogs and extras_. Writes are registered through a call of their own.
  extras_->Observe(connectDlg_->link);
  extras_->Observe(readDlg_->link);
  extras_->ObserveWrites(writeDlg_->link);
  compileDlg_ = std::make_unique<CCompileDlg>(*document_, p.view, p.prompts,
                                              [this] { platform_->frame.ActivateWindow(); });
  decompileDlg_ = std::make_unique<CDecompileDlg>(*document_, p.view);
  imageDlg_ = std::make_unique<CImageDlg>(*document_);
}

void CTarnApp::LoadRecentFiles() {
  recent_.Load(platform_->profile);
  platform_->frame.RecentFilesChanged();
}

void CTarnApp::RegisterDocumentType() {
  // Silently: the desktop learns of the document type at every start.
  const AppPlatform& p = *platform_;
  // registry_ does not own what it points to: it is either the caller's registry or the one held
  // by systemRegistry_. It is kept, with executable_, for the later menu command that registers
  // the file types.
  registry_ = p.registry;
  if (!registry_) {
    systemRegistry_ = framework::MakeSystemShellRegistry();
    registry_ = systemRegistry_.get();
  }
  executable_ = p.executable.empty() ? framework::RunningExecutable("zq-gui") : p.executable;
  RegisterDocumentTypeSilently(*registry_, executable_);
}

CommandLine CTarnApp::ParseStartCommandLine(const std::vector<std::string>& args) {
  CommandLine line = ParseCommandLine(args);
  // A name given relative to the folder zq-gui was started in: the title, the recent files and
  // a later save name the file itself, wherever the process's folder is then.
  if (line.action != CommandLine::Action::kNew) line.file = framework::AbsolutePath(line.file);
  return line;
}

void CTarnApp::SetKindFromCommandLine(const CommandLine& line) {
  // The kind is set from the file name before RunShellCommand opens the file; a start without a
  // file leaves it at kKindNone.
  shared_.currentKind = kKindNone;
  if (line.action != CommandLine::Action::kNew) shared_.currentKind = CurrentKindFromName(line.file);
}

// Carries out the command line's action and tells InitInstance how to go on: kFailed when the file
// did not open, kDone after printing, kRun to continue with the window. A print action opens its
// file first, since it is the view that gets printed.
StartResult CTarnApp::RunShellCommand(const CommandLine& line) {
  if (line.action == CommandLine::Action::kNew) {
    document_->OnNewDocument();
    view_->OnInitialUpdate();
  } else if (!OpenDocumentFile(line.file)) {
    return StartResult::kFailed;
  }
  if (line.action == CommandLine::Action::kPrint || line.action == CommandLine::Action::kPrintTo) {
    platform_->frame.PrintView(PrintTarget::kPrinter, line.printer);
    return StartResult::kDone;
  }
  return StartResult::kRun;
}

void CTarnApp::ShowMainWindow() {
  frame_->SetIdle();
  platform_->frame.ShowWindow();
}

void CTarnApp::ResetState() {
  ResetSharedState(shared_);
  ResetWindowState(window_);
  // Selects the whole notepad: lastGroup is inclusive, hence kGroups - 1.
  document_->stores.notepad.firstGroup = 0;
  document_->stores.notepad.lastGroup = NotepadStore::kGroups - 1;
}

void CTarnApp::ReadSettings() {
  LoadSharedSettings(shared_, platform_->profile);
  extras_->Load();
  // The document has its own copy of this flag, so it must be set after extras_ has loaded the
  // settings.
  document_->exactDecompile = extras_->Settings().exactDecompile;
}

int CTarnApp::ExitInstance() {
  ClosePortInUse(shared_.line);
  // Without a platform InitInstance never ran, so there is no profile to save the recent files to;
  // the port is closed in either case.
  if (platform_) recent_.Save(platform_->profile);
  return 0;
}

void CTarnApp::Changed() {
  if (!platform_) return;
  platform_->frame.SetTitle(document_->Title() + " - " + std::string(kAppTitle));
  platform_->frame.CommandStatesChanged();
}

bool CTarnApp::OnCommand(int id) {
  if (!platform_) return false;
  // The first handler that returns true ends the chain. True means the id was recognised, not that
  // the action succeeded: a cancelled Open still counts as handled.
  bool handled = view_->OnCommand(id) || DocumentCommand(id) || frame_->OnCommand(id) || ApplicationCommand(id);
  if (handled) Changed();
  return handled;
}

CommandState CTarnApp::UpdateCommand(int id) const {
  if (!platform_) return {false, false};
  // Same order as in OnCommand, so the state comes from the handler that would carry out the
  // command.
  if (auto state = view_->OnUpdate(id)) return *state;
  if (auto state = DocumentUpdate(id)) return *state;
  if (auto state = frame_->OnUpdate(id)) return *state;
  // An item is enabled while the list has an entry for it: with three paths, kRecentFile1 + 2 is
  // enabled and kRecentFile1 + 3 is not.
  if (id >= command::kRecentFile1 && id < command::kRecentFile1 + command::kRecentFileCount)
    return {id - command::kRecentFile1 < static_cast<int>(recent_.Paths().size()), false};
  switch (id) {
    case command::kVerifyWrites: return {true, extras_->Settings().verifyWrites};
    case command::kExchangeLog: return {true, extras_->Settings().exchangeLog};
    case command::kExactDecompile: return {true, extras_->Settings().exactDecompile};
    case command::kViewLineNumbers: return {true, extras_->Settings().lineNumbers};
    case command::kViewColours: return {true, extras_->Settings().colours};
    case command::kRegisterFileTypes:
    case command::kFilePrintSetup:
    case command::kAppExit:
    case command::kAppAbout: return {};
    default: return {false, false};  // no handler: the framework disables it
  }
}

bool CTarnApp::DocumentCommand(int id) {
  CTarnDoc& doc = *document_;
  if (auto kind = KindOfCommand(id)) {
    doc.OnSetKind(*kind);
    return true;
  }
  switch (id) {
    case command::kFileNew: doc.OnFileNew(); return true;
    case command::kFileOpen: doc.OnFileOpen(); return true;
    case command::kFileSave: doc.OnSave(); return true;
    case command::kFileSaveAs: doc.OnSaveAs(); return true;
    case command::kViewText: doc.OnViewText(); return true;
    case command::kViewHtml: doc.OnViewHtml(); return true;
    case command::kViewImage: ShowImageDialog(); return true;
    case command::kConvert: doc.OnConvert(); return true;
    case command::kLinkWrite: OnLinkWrite(); return true;
    case command::kLinkRead: OnLinkRead(); return true;
    case command::kLinkConnect: OnLinkConnect(); return true;
    case command::kLinkExchangeParams: OnLinkExchangeParams(); return true;
    default: return false;
  }
}

// Gives the states for the ids DocumentCommand handles, so the two lists must stay in step: an id
// added there but not here would fall through to UpdateCommand's default and be disabled.
std::optional<CommandState> CTarnApp::DocumentUpdate(int id) const {
  const CTarnDoc& doc = *document_;
  if (auto kind = KindOfCommand(id)) return CommandState{true, doc.kind == *kind};
  switch (id) {
    case command::kViewText: return CommandState{true, doc.viewMode == kViewText};
    case command::kViewHtml: return CommandState{true, doc.viewMode == kViewHtml};
    case command::kFileNew:
    case command::kFileOpen:
    case command::kFileSave:
    case command::kFileSaveAs:
    case command::kViewImage:
    case command::kConvert:
    case command::kLinkWrite:
    case command::kLinkRead:
    case command::kLinkConnect:
    case command::kLinkExchangeParams: return CommandState{};
    default: return std::nullopt;
  }
}

bool CTarnApp::ApplicationCommand(int id) {
  const AppPlatform& p = *platform_;
  // The offset from kRecentFile1 is the index into the list, so kRecentFile1 + 2 opens entry 2,
  // the third path.
  if (id >= command::kRecentFile1 && id < command::kRecentFile1 + command::kRecentFileCount) {
    OpenRecent(id - command::kRecentFile1);
    return true;
  }
  switch (id) {
    case command::kRegisterFileTypes: RegisterFileTypes(*registry_, p.prompts, executable_); return true;
    case command::kFilePrintSetup: p.frame.PrinterSetup(); return true;
    case command::kVerifyWrites: extras_->ToggleVerifyWrites(); return true;
    case command::kExchangeLog: extras_->ToggleExchangeLog(); return true;
    case command::kExactDecompile: OnExactDecompile(); return true;
    case command::kViewLineNumbers: extras_->Toggle(&ExtrasSettings::lineNumbers, kLineNumbersKey); return true;
    case command::kViewColours: extras_->Toggle(&ExtrasSettings::colours, kColoursKey); return true;
    case command::kAppExit:
      // The question is the one OnCloseRequest asks; if the answer is no, the window stays open
      // and the command still counts as handled.
      if (document_->CanCloseFrame()) p.frame.CloseWindow();
      return true;
    case command::kAppAbout: {
      CAboutDlg about(document_->registers);
      p.host.RunModal(about);
      return true;
    }
    default: return false;
  }
}

bool CTarnApp::OnCloseRequest() { return document_ && document_->CanCloseFrame(); }

bool CTarnApp::OnTypedCharacter() { return view_ && view_->OnChar(); }

void CTarnApp::OnMenuSelect(int id) {
  if (frame_) frame_->OnMenuSelect(id);
}

bool CTarnApp::OpenDocumentFile(const std::string& path) {
  // The framework's question before another file takes the document's place.
  if (!document_->CanReplaceDocument()) return false;
  return OpenInPlace(path);
}

// Opens the file without asking about the present text, which callers must have done. The path,
// the view and the recent list are touched after a successful open, so a failure leaves all three
// as they were.
bool CTarnApp::OpenInPlace(const std::string& path) {
  if (!document_->OpenByName(path)) return false;
  pathName_ = path;
  view_->OnInitialUpdate();
  AddToRecentFiles(path);
  return true;
}

bool CTarnApp::OpenRecent(int index) {
  if (!platform_ || index < 0 || index >= static_cast<int>(recent_.Paths().size())) return false;
  // The path is copied because a successful open adds it to the recent list, changing that list
  // while the path is still in use.
  std::string path = recent_.Paths()[index];
  if (!document_->CanReplaceDocument()) return false;
  bool opened = OpenInPlace(path);
  // A failed open added nothing to the list, so index still names the same entry. A refused
  // question has returned above and keeps the entry.
  if (!opened) {
    // A file that cannot be read leaves the list.
    recent_.Remove(index);
    platform_->frame.RecentFilesChanged();
  }
  Changed();
  return opened;
}

bool CTarnApp::OnDropFiles(const std::string& path) {
  if (!platform_) return false;
  // Brought to the front before the question below, since the drop may come from another program's
  // window.
  platform_->frame.ActivateWindow();
  // A dropped file is opened as Open opens one, after Open's question: a text changed by the
  // edit commands alone (a paste) is asked about too.
  if (!document_->MayOpenAnother()) return false;
  bool opened = OpenInPlace(path);
  Changed();
  return opened;
}

void CTarnApp::AddToRecentFiles(std::string_view path) {
  recent_.Add(path);
  if (platform_) platform_->frame.RecentFilesChanged();
}

void CTarnApp::SetCurrentFileKind(FileKind kind) { shared_.currentKind = kind; }

void CTarnApp::ShowCompileDialog() {
  compileDlg_->Show(platform_->host);
  // Read after Show, which creates the window on first use and may fail to, so the flag tells
  // whether the dialog really is open.
  window_.compileDialogCreated = compileDlg_->IsOpen();
  platform_->frame.SourceCompiled();
}

void CTarnApp::ShowMessageInCompileDialog(int message) { compileDlg_->ShowMessage(message); }

void CTarnApp::ShowDecompileDialog() {
  decompileDlg_->Show(platform_->host);
  window_.decompileDialogCreated = decompileDlg_->IsOpen();
}

// One dialog object serves every call, because its OnInitDialog builds the picture anew at each
// opening.
void CTarnApp::ShowImageDialog() { platform_->host.RunModal(*imageDlg_); }

std::string CTarnApp::DocumentPathName() const {
  // The document's save path takes precedence over the path last opened. Both are held as UTF-8
  // and converted to cp1251 for the caller.
  const std::string& path = document_->savePath.empty() ? pathName_ : document_->savePath;
  return Utf8ToCp1251(path);
}

void CTarnApp::ShowPortRefusal(const std::string& reason) {
  const std::string text = Utf8ToCp1251(reason);
  // The lambda captures text by reference, so the host must have run it before this call returns.
  // Comparing and setting shownRefusal_ inside it keeps that work on the window's thread.
  platform_->host.RunOnWindowThread([this, &text] {
    if (text == shownRefusal_) return;  // a search meets the same port again and again
    shownRefusal_ = text;
    platform_->frame.SetStatusText(text);
  });
}

void CTarnApp::ShowOpenHint(const CSerialLink& link) {
  const std::string hint = Utf8ToCp1251(link.OpenHint());
  // A hint equal to the refusal already shown is not written again. Clearing the text afterwards
  // lets the next exchange report the same refusal anew.
  if (!hint.empty() && hint != shownRefusal_) platform_->frame.SetStatusText(hint);
  shownRefusal_.clear();
}

void CTarnApp::OnLinkRead() {
  shownRefusal_.clear();
  ReadFileCommand(*document_, shared_, *readDlg_, platform_->host);
  // What was read is a new document: no file the framework opened stands for it any more.
  if (readDlg_->DataStarted()) pathName_.clear();
  ShowOpenHint(readDlg_->link);
}

void CTarnApp::OnLinkWrite() {
  // Comes before the exchange so that extras_ is ready when the write begins; ReadBackDue then
  // decides from the write's log, and is asked only if the command ran.
  extras_->StartWrite();
  shownRefusal_.clear();
  const bool ran = WriteFileCommand(*document_, DocumentPathName(), shared_, *writeDlg_, platform_->host,
                                    platform_->prompts);
  ShowOpenHint(writeDlg_->link);
  if (ran && extras_->ReadBackDue(writeDlg_->log)) VerifyWrite();
}

void CTarnApp::VerifyWrite() {
  // The read back is an exchange of its own, so a refusal it meets is shown even if the write met
  // the same one. When ReadBack returns false, neither a hint nor a result is given.
  shownRefusal_.clear();
  if (!extras_->ReadBack()) return;
  ShowOpenHint(extras_->ReadBackLink());
  extras_->TellReadBack();
}

// Callers that ask before extras_ exists get the default settings.
ExtrasSettings CTarnApp::Extras() const { return extras_ ? extras_->Settings() : ExtrasSettings{}; }

void CTarnApp::OnExactDecompile() {
  extras_->Toggle(&ExtrasSettings::exactDecompile, kExactDecompileKey);
  // Passes the new value on to the document's own flag, which would otherwise keep the old one
  // until the next start.
  document_->exactDecompile = extras_->Settings().exactDecompile;
}

// The zq:: prefix picks the free function; without it the name would find this member, which takes
// no argument.
std::string CTarnApp::ExchangeLogPath() const { return zq::ExchangeLogPath(platform_ ? platform_->dataFolder : ""); }

void CTarnApp::OnLinkConnect() {
  shownRefusal_.clear();
  platform_->host.RunModal(*connectDlg_);
  ShowOpenHint(connectDlg_->link);
}

void CTarnApp::OnLinkExchangeParams() { platform_->host.RunModal(*exchangeParamsDlg_); }

}  // namespace zq
