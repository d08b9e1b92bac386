#include "app/CTarnApp.h"

#include <filesystem>
#include <system_error>

#include "app/CAboutDlg.h"
#include "app/CommandIds.h"
#include "app/CommandLine.h"
#include "app/FileTypeRegistration.h"
#include "app/VerifyMessages.h"
#include "app/PortRefusalNotice.h"
#include "core/Cp1251.h"
#include "framework/DataFolder.h"
#include "framework/NativePath.h"
#include "link/ExchangeTrace.h"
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
  return InitInstance(args, AppPlatform{frame, view, prompts, host, profile});
}

StartResult CTarnApp::InitInstance(const std::vector<std::string>& args, const AppPlatform& platform) {
  platformStorage_ = std::make_unique<AppPlatform>(platform);
  platform_ = platformStorage_.get();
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
  view_ = std::make_unique<CTarnView>(p.view, p.prompts, p.profile, p.frame, *document_, window_);
  frame_ = std::make_unique<CMainFrame>(p.frame);
  exchangeParamsDlg_ = std::make_unique<CExchangeParamsDlg>(shared_, p.profile, p.prompts);
  connectDlg_ = std::make_unique<CConnectDlg>(shared_, p.profile, opener);
  writeDlg_ = std::make_unique<CWriteDlg>(shared_, document_->stores, opener);
  readDlg_ = std::make_unique<CReadDlg>(shared_, document_->image, document_->stores.notepad, opener);
  readBackDlg_ = std::make_unique<CReadBackDlg>(shared_, opener);
  ObserveExchanges(connectDlg_->link, nullptr);
  ObserveExchanges(readDlg_->link, nullptr);
  ObserveExchanges(writeDlg_->link, &sentUnits_);
  ObserveExchanges(readBackDlg_->link, &readBackUnits_);
  compileDlg_ = std::make_unique<CCompileDlg>(*document_, p.view, p.prompts,
                                              [this] { platform_->frame.ActivateWindow(); });
  decompileDlg_ = std::make_unique<CDecompileDlg>(*document_, p.view);
  imageDlg_ = std::make_unique<CImageDlg>(*document_);

  // The profile's recent-file list.
  recent_.Load(p.profile);
  p.frame.RecentFilesChanged();

  // The document type with the desktop, silently.
  registry_ = p.registry;
  if (!registry_) {
    systemRegistry_ = framework::MakeSystemShellRegistry();
    registry_ = systemRegistry_.get();
  }
  executable_ = p.executable.empty() ? framework::RunningExecutable("zq-gui") : p.executable;
  RegisterDocumentTypeSilently(*registry_, executable_);

  // The command line, and the shared current kind from the file's name.
  CommandLine line = ParseCommandLine(args);
  // A name given relative to the folder zq-gui was started in: the title, the recent files and
  // a later save name the file itself, wherever the process's folder is then.
  if (line.action != CommandLine::Action::kNew) line.file = framework::AbsolutePath(line.file);
  shared_.currentKind = kKindNone;
  if (line.action != CommandLine::Action::kNew) shared_.currentKind = CurrentKindFromName(line.file);

  // The shell command.
  if (line.action == CommandLine::Action::kNew) {
    document_->OnNewDocument();
    view_->OnInitialUpdate();
  } else if (!OpenDocumentFile(line.file)) {
    return StartResult::kFailed;
  }
  if (line.action == CommandLine::Action::kPrint || line.action == CommandLine::Action::kPrintTo) {
    p.frame.PrintView(PrintTarget::kPrinter, line.printer);
    return StartResult::kDone;
  }

  frame_->SetIdle();
  p.frame.ShowWindow();

  ResetSharedState(shared_);
  ResetWindowState(window_);
  document_->stores.notepad.firstGroup = 0;
  document_->stores.notepad.lastGroup = NotepadStore::kGroups - 1;
  LoadSharedSettings(shared_, p.profile);
  extras_ = LoadExtras(p.profile);
  if (extras_.exchangeLog) extras_.exchangeLog = OpenExchangeLog(/*tell=*/false);
  Changed();
  return StartResult::kRun;
}

int CTarnApp::ExitInstance() {
  ClosePortInUse(shared_.line);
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
  bool handled = view_->OnCommand(id) || DocumentCommand(id) || frame_->OnCommand(id) || ApplicationCommand(id);
  if (handled) Changed();
  return handled;
}

CommandState CTarnApp::UpdateCommand(int id) const {
  if (!platform_) return {false, false};
  if (auto state = view_->OnUpdate(id)) return *state;
  if (auto state = DocumentUpdate(id)) return *state;
  if (auto state = frame_->OnUpdate(id)) return *state;
  if (id >= command::kRecentFile1 && id < command::kRecentFile1 + command::kRecentFileCount)
    return {id - command::kRecentFile1 < static_cast<int>(recent_.Paths().size()), false};
  switch (id) {
    case command::kVerifyWrites: return {true, extras_.verifyWrites};
    case command::kExchangeLog: return {true, extras_.exchangeLog};
    case command::kViewLineNumbers: return {true, extras_.lineNumbers};
    case command::kViewColours: return {true, extras_.colours};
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
  if (id >= command::kRecentFile1 && id < command::kRecentFile1 + command::kRecentFileCount) {
    OpenRecent(id - command::kRecentFile1);
    return true;
  }
  switch (id) {
    case command::kRegisterFileTypes: RegisterFileTypes(*registry_, p.prompts, executable_); return true;
    case command::kFilePrintSetup: p.frame.PrinterSetup(); return true;
    case command::kVerifyWrites: OnVerifyWrites(); return true;
    case command::kExchangeLog: OnExchangeLog(); return true;
    case command::kViewLineNumbers:
      extras_.lineNumbers = !extras_.lineNumbers;
      p.profile.WriteInt(kExtrasSection, kLineNumbersKey, extras_.lineNumbers ? 1 : 0);
      return true;
    case command::kViewColours:
      extras_.colours = !extras_.colours;
      p.profile.WriteInt(kExtrasSection, kColoursKey, extras_.colours ? 1 : 0);
      return true;
    case command::kAppExit:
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

bool CTarnApp::OpenInPlace(const std::string& path) {
  if (!document_->OpenByName(path)) return false;
  pathName_ = path;
  view_->OnInitialUpdate();
  AddToRecentFiles(path);
  return true;
}

bool CTarnApp::OpenRecent(int index) {
  if (!platform_ || index < 0 || index >= static_cast<int>(recent_.Paths().size())) return false;
  std::string path = recent_.Paths()[index];
  if (!document_->CanReplaceDocument()) return false;
  bool opened = OpenInPlace(path);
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
  window_.compileDialogCreated = compileDlg_->IsOpen();
  platform_->frame.SourceCompiled();
}

void CTarnApp::ShowMessageInCompileDialog(int message) { compileDlg_->ShowMessage(message); }

void CTarnApp::ShowDecompileDialog() {
  decompileDlg_->Show(platform_->host);
  window_.decompileDialogCreated = decompileDlg_->IsOpen();
}

void CTarnApp::ShowImageDialog() { platform_->host.RunModal(*imageDlg_); }

std::string CTarnApp::DocumentPathName() const {
  const std::string& path = document_->savePath.empty() ? pathName_ : document_->savePath;
  return Utf8ToCp1251(path);
}

void CTarnApp::ShowPortRefusal(const std::string& reason) {
  const std::string text = Utf8ToCp1251(reason);
  platform_->host.RunOnWindowThread([this, &text] {
    if (text == shownRefusal_) return;  // a search meets the same port again and again
    shownRefusal_ = text;
    platform_->frame.SetStatusText(text);
  });
}

void CTarnApp::ShowOpenHint(const CSerialLink& link) {
  const std::string hint = Utf8ToCp1251(link.openHint);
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
  sentUnits_ = {};
  shownRefusal_.clear();
  const bool ran = WriteFileCommand(*document_, DocumentPathName(), shared_, *writeDlg_, platform_->host,
                                    platform_->prompts);
  ShowOpenHint(writeDlg_->link);
  if (ran && extras_.verifyWrites && writeDlg_->log.ends_with("Передача завершена\r\n"_cp)) VerifyWrite();
}

void CTarnApp::VerifyWrite() {
  if (sentUnits_.written.empty()) return;
  readBackUnits_ = {};
  readBackDlg_->range = ReadBackRange(sentUnits_);
  // The read-back reads into its own image; the kind the exchanges share stays the document's.
  const FileKind kind = shared_.currentKind;
  shownRefusal_.clear();
  platform_->host.RunModal(*readBackDlg_);
  shared_.currentKind = kind;
  ShowOpenHint(readBackDlg_->link);

  framework::MessageRequest box;
  box.caption = std::string(kAppTitle);
  box.icon = framework::Icon::Warning;
  if (!readBackDlg_->Completed()) {
    box.text = VerifyNotReadText();
  } else if (UnitDifference difference = FirstDifference(sentUnits_, readBackUnits_)) {
    box.text = VerifyDifferenceText(difference);
  } else {
    platform_->frame.SetStatusText(VerifiedText(sentUnits_.written.size()));
    return;
  }
  platform_->prompts.Beep(framework::Sound::Exclamation);
  platform_->prompts.Message(box);
}

void CTarnApp::OnVerifyWrites() {
  extras_.verifyWrites = !extras_.verifyWrites;
  platform_->profile.WriteInt(kExtrasSection, kVerifyWritesKey, extras_.verifyWrites ? 1 : 0);
}

void CTarnApp::OnExchangeLog() {
  if (extras_.exchangeLog) {
    exchangeLog_ = {};
    extras_.exchangeLog = false;
  } else {
    extras_.exchangeLog = OpenExchangeLog(/*tell=*/true);
    if (!extras_.exchangeLog) return;  // the status bar says why; the profile keeps what it had
  }
  platform_->profile.WriteInt(kExtrasSection, kExchangeLogKey, extras_.exchangeLog ? 1 : 0);
}

std::string CTarnApp::ExchangeLogPath() const {
  std::string folder = platform_ && !platform_->dataFolder.empty() ? platform_->dataFolder
                                                                   : framework::UserDataFolder();
  if (folder.empty()) return {};
  return framework::PathBytes(framework::NativePath(folder) / framework::NativePath(kExchangeLogFile));
}

bool CTarnApp::OpenExchangeLog(bool tell) {
  const std::string path = ExchangeLogPath();
  std::string error;
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(framework::NativePath(path).parent_path(), ec);
    exchangeLog_ = OpenTrace(path, error);
  }
  if (!exchangeLog_) {
    if (tell)
      platform_->frame.SetStatusText(std::string("Не удалось открыть журнал обмена "_cp) +
                                     (path.empty() ? std::string("(нет домашней папки)"_cp) : Utf8ToCp1251(path)));
    return false;
  }
  if (tell) platform_->frame.SetStatusText(std::string("Журнал обмена: "_cp) + Utf8ToCp1251(path));
  return true;
}

void CTarnApp::ObserveExchanges(CSerialLink& link, UnitRecorder* recorder) {
  // Read when each exchange ends, so a log switched on or off takes effect at the next dialog.
  link.observer = [this, recorder](const ExchangeRecord& record) {
    if (recorder) recorder->Observe(record);
    if (exchangeLog_) exchangeLog_(record);
  };
}

void CTarnApp::OnLinkConnect() {
  shownRefusal_.clear();
  platform_->host.RunModal(*connectDlg_);
  ShowOpenHint(connectDlg_->link);
}

void CTarnApp::OnLinkExchangeParams() { platform_->host.RunModal(*exchangeParamsDlg_); }

}  // namespace zq
