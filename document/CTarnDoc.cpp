#include "document/CTarnDoc.h"

#include <algorithm>

#include "core/Cp1251.h"
#include "core/ProgramCells.h"
#include "document/DocumentTitle.h"
#include "document/KindTraits.h"
#include "framework/FileIo.h"
#include "framework/LineFeeds.h"

namespace zq {

namespace {

using framework::Answer;
using framework::Buttons;
using framework::Icon;
using framework::MessageRequest;

constexpr std::string_view kNoName = "noname";

/// The header line of a new document of a kind (none for T, I and others).
std::string_view NewHeader(FileKind k) {
  switch (k) {
    case kKindSource: return "; Текст новой программы\r\n"_cp;
    case kKindProgram: return "; Программа ZQ\r\n"_cp;
    case kKindDecimal: return "; Десятичные данные\r\n"_cp;
    case kKindBinary: return "; Двоичные данные\r\n"_cp;
    case kKindNotepad: return "; Блокнот\r\n"_cp;
    default: return {};
  }
}

}  // namespace

CTarnDoc::CTarnDoc(framework::TextView& view, framework::Prompts& prompts, framework::Profile& profile,
                   DocumentShell* shell)
    : imageStorage_(std::make_unique<FileImage>()),
      storesStorage_(std::make_unique<Stores>()),
      compileStorage_(std::make_unique<CompileContext>()),
      registersStorage_(std::make_unique<FunctionRegisterReference>()),
      image(*imageStorage_),
      stores(*storesStorage_),
      compileContext(*compileStorage_),
      registers(*registersStorage_),
      view_(view),
      prompts_(prompts),
      profile_(profile),
      shell_(shell ? *shell : defaultShell_) {
  registersStorage_->BuildRegisterReference();
}

// Paths come as the system gives them (UTF-8 on Linux); the title is shown in messages and
// written into decompiled text, so it is cp1251 like every text of the system. Bytes that are
// not UTF-8 (a cp1251 path) pass unchanged.
void CTarnDoc::SetTitle(std::string_view name) {
  titlePath = TitleFromPath(name);
  title = Utf8ToCp1251(titlePath);
}

void CTarnDoc::ShowText() { view_.SetText(text); }

void CTarnDoc::ClearChangeFlags() {
  view_.SetModified(false);
  typedChange = false;
}

void CTarnDoc::OnNewDocument() {
  view_.SetText({});
  SetTitle(kNoName);
  ClearChangeFlags();
}

void CTarnDoc::OnFileNew() {
  viewMode = kViewText;
  if (kind == kKindUnknown) kind = kKindSource;
  text = NewHeader(kind);
  savePath = kNoName;
  if (!text.empty())
    if (const FileKindInfo* info = FindFileKind(kind)) savePath += info->extension;
  SetTitle(kNoName);
  text += "; Для изменения типа создаваемого файла используйте меню\r\n"_cp;
  ShowText();
  ClearChangeFlags();
}

Answer CTarnDoc::AskSaveChanges() {
  MessageRequest box;
  box.text = std::string("Файл "_cp) + title + std::string(" был изменен.\r\nСохранить изменения?"_cp);
  box.caption = "Закрытие документа ZQ"_cp;
  box.buttons = Buttons::YesNoCancel;
  box.icon = Icon::Question;
  box.defaultButton = 3;
  return prompts_.Message(box);
}

bool CTarnDoc::MayOpenAnother() {
  if (!view_.Modified()) return true;
  switch (AskSaveChanges()) {
    case Answer::Yes: OnSave(); return !view_.Modified();
    case Answer::No: view_.SetModified(false); return true;
    default: return false;
  }
}

void CTarnDoc::OnFileOpen() {
  if (!MayOpenAnother()) return;
  framework::FileRequest request;
  for (int i = 0; i < kFilterCount; ++i) request.filters.push_back(FilterOf(FileKinds()[i]));
  request.fileMustExist = true;
  int index = FilterIndexFromKind(kind);
  if (FindFileKind(kind) == nullptr) index = std::clamp(profile_.ReadInt("File", "Index", 1), 1, kFilterCount);
  request.filterIndex = index;
  if (auto choice = prompts_.OpenFile(request)) {
    SetTitle(choice->path);
    int chosen = std::clamp(choice->filterIndex, 1, kFilterCount);
    kind = KindFromFilterIndex(chosen);
    profile_.WriteInt("File", "Index", chosen);
    savePath = choice->path;
    if (chosen == kFilterCount) kind = KindFromFileName(choice->path);
    if (ReadImage(choice->path)) {
      shell_.AddToRecentFiles(choice->path);
      viewMode = kViewText;
      Render();
      ShowText();
    }
  }
  ClearChangeFlags();
}

bool CTarnDoc::ReadImage(const std::string& path) {
  // One byte beyond the capacity tells a file that does not fit from one that just fills it.
  auto bytes = framework::ReadFilePrefix(path, FileImage::kCapacity + 1);
  if (!bytes) {
    prompts_.Beep(framework::Sound::Asterisk);
    prompts_.Message(
        {std::string("Файл не найден!"_cp), std::string("Ошибка чтения"_cp), Buttons::Ok, Icon::Error, 1});
    return false;
  }
  if (bytes->size() > FileImage::kCapacity) {
    // Only the start of the file is held. Saving it under its own name would cut the file on
    // disk, so the document forgets that name: "Сохранить" then asks for one.
    bytes->resize(FileImage::kCapacity);
    savePath.clear();
    prompts_.Message({std::string("Файл длиннее 4194300 байт: открыто только его начало. "
                                  "Сохраните его под другим именем, чтобы не потерять остальное."_cp),
                      std::string("ZQ"), Buttons::Ok, Icon::Warning, 1});
  }
  image.Assign(*bytes);
  return true;
}

bool CTarnDoc::OpenByName(const std::string& path) {
  SetTitle(path);
  kind = KindFromFileName(path);
  // The file's own name is no save target: a later Save asks for one.
  savePath.clear();
  bool read = ReadImage(path);
  if (read) {
    viewMode = kViewText;
    Render();
  }
  ShowText();
  ClearChangeFlags();
  return read;
}

void CTarnDoc::OnSetKind(FileKind target) {
  if (IsDataKind(target)) {
    if (kind != target) {
      text.clear();
      image.SetLength(0);
      savePath.clear();
      SetTitle(kNoName);
    }
    kind = target;
    OnViewText();
    ShowText();
    return;
  }
  if (target == kKindSource) {
    if (kind == kKindProgram) {
      OnConvert();
      savePath.clear();
    } else if (kind == kKindSource) {
      // Choosing the current kind again empties nothing: keep what the user typed, also a
      // text too long for the document, which stays in the view as it is.
      viewMode = kViewText;
      if (!TakeViewText()) return;
      text = viewText;
    } else {
      text.clear();
      image.SetLength(0);
      savePath.clear();
    }
    kind = kKindSource;
    viewMode = kViewText;
    ShowText();
    return;
  }
  if (target == kKindProgram) {
    if (kind == kKindSource) {
      kind = kKindProgram;
      StoreProgramCells(stores.cells, image);
      OnViewText();
      savePath.clear();
    } else if (kind != kKindProgram) {
      kind = kKindProgram;
      text.clear();
      image.SetLength(0);
      OnViewText();
      savePath.clear();
    }
    ShowText();
  }
}

void CTarnDoc::OnFileRead(FileKind readKind) {
  // What was read is a new document of its kind, as after a change of kind: it belongs to no
  // file yet, so "Сохранить" asks for a name instead of putting registers into the program
  // that was open before.
  kind = readKind;
  savePath.clear();
  SetTitle(kNoName);
  Render();
  ShowText();
}

void CTarnDoc::OnViewText() {
  bool renders = kind == kKindProgram || kind == kKindDecimal || kind == kKindBinary || kind == kKindNotepad ||
                 kind == kKindText;
  viewMode = kViewText;
  if (!renders) return;
  Render();
  ShowText();
}

void CTarnDoc::OnViewHtml() {
  if (!HasHtml(kind)) return;
  viewMode = kViewHtml;
  Render();
  ShowText();
}

void CTarnDoc::Render() {
  // Every text so far after the first of a render continues the one before: the view need
  // take only what is new, not a megabyte again each time.
  bool first = true;
  RenderInput input{kind, viewMode, image, stores, [this, &first](std::string_view soFar) {
                      if (first) view_.ShowSoFar(soFar);
                      else view_.ShowMoreSoFar(soFar);
                      first = false;
                    }};
  zq::Render(input, text);
}

bool CTarnDoc::CanCloseFrame() {
  if (!view_.Modified()) return true;
  switch (AskSaveChanges()) {
    case Answer::Yes: OnSaveAs(); return !view_.Modified();
    case Answer::No: ClearChangeFlags(); return true;
    default: return false;
  }
}

bool CTarnDoc::SaveModified() {
  if (!view_.Modified()) return true;
  switch (AskSaveChanges()) {
    case Answer::Yes: OnSaveAs(); return false;  // the document stays open
    case Answer::No: view_.SetModified(false); return true;
    default: return false;
  }
}

bool CTarnDoc::CanReplaceDocument() {
  if (!typedChange) return true;
  MessageRequest box;
  box.text = "Файл был изменен, сохранить?"_cp;
  box.caption = "Файл изменен"_cp;
  box.buttons = Buttons::YesNoCancel;
  box.icon = Icon::Warning;
  box.defaultButton = 3;
  Answer answer = prompts_.Message(box);
  if (answer == Answer::Yes) OnSaveAs();
  ClearChangeFlags();
  return answer != Answer::Cancel;
}

bool CTarnDoc::TakeViewText() {
  view_.CopyText(viewCopy_);
  if (viewCopy_.size() > kDocumentTextCapacity) return false;  // viewText stays as it was
  viewText.swap(viewCopy_);
  return true;
}

void CTarnDoc::GoToLine(int line) {
  if (line < 1) return;
  view_.LineScroll(line - view_.FirstVisibleLine() - 1);
  view_.CopyText(viewCopy_);
  const std::size_t pos = framework::LineStart(viewCopy_, static_cast<std::size_t>(line - 1));
  if (pos == std::string_view::npos) return;  // the text ends before line n
  view_.SetSelection({pos, pos});
}

}  // namespace zq
