// The one document: the open file's image, kind and stores, its text, and the commands that
// create, open, retype, convert and save it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "compiler/CompileContext.h"
#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/FunctionRegisterReference.h"
#include "core/Stores.h"
#include "document/BmpFile.h"
#include "document/DocumentShell.h"
#include "document/Render.h"
#include "framework/Profile.h"
#include "framework/Prompts.h"
#include "framework/TextView.h"

namespace zq {

/// The document sees its view, the prompts and the profile through the framework's interfaces,
/// and the dialogs of the application through a DocumentShell. It is large (the image and the
/// stores): make it once and keep it, on the heap.
class CTarnDoc {
 public:
  CTarnDoc(framework::TextView& view, framework::Prompts& prompts, framework::Profile& profile,
           DocumentShell* shell = nullptr);
  CTarnDoc(const CTarnDoc&) = delete;
  CTarnDoc& operator=(const CTarnDoc&) = delete;

  // The framework's first empty document: empty view text, title "noname", flags clear.
  void OnNewDocument();

  // Menu commands.
  void OnFileNew();                 // "Создать"
  void OnFileOpen();                // "Открыть..."
  void OnSetKind(FileKind target);  // "Тип файла" ▸ one of the seven kinds
  void OnViewText();                // "Вид" ▸ "Текст"
  void OnViewHtml();                // "Вид" ▸ "HTML"
  void OnConvert();                 // "Преобразовать файл"
  /// Open's question before another file takes the document's place, when the text has changed:
  /// whether the other file may come (the text saved, or given up).
  bool MayOpenAnother();
  /// "Сохранить..." and "Сохранить как...": true when the file was written.
  bool OnSave();
  bool OnSaveAs();

  /// After a read that got as far as a data step: the image holds what was read, and the
  /// document is a new one of `readKind` (no save path, the title "noname").
  void OnFileRead(FileKind readKind);

  /// A file opened by the framework (command line, recent-file list, shell): true when read.
  bool OpenByName(const std::string& path);

  // The prompts about unsaved changes; each returns whether the caller may go on.
  bool CanCloseFrame();       // the main window is about to close
  bool SaveModified();        // the document is about to be closed
  bool CanReplaceDocument();  // the framework opens another file in its place

  /// The document text from the image, in the form of the kind and view mode (not yet shown).
  void Render();
  /// Parses, compiles, decompiles or builds the bitmap by kind, from the document text.
  void ConvertText();
  /// Compiles the document text into the cell store (the compile context keeps the results).
  void CompileDocument();
  /// Turns the program in the cell store into source text; the document becomes a source text.
  void Decompile();
  /// The bitmap of the screen store, into `bmp`.
  const BmpFile& BuildBmp();
  /// The image dialog's picture of the screen store.
  ImagePicture BuildPicture() const;
  /// Line n (from 1) becomes the view's first visible line and the caret goes to its start.
  void GoToLine(int line);

  /// The title from a path: without its extension, as cp1251 text.
  void SetTitle(std::string_view name);
  const std::string& Title() const { return title; }
  /// The document text goes to the view.
  void ShowText();

  FileKind kind = kKindUnknown;
  ViewMode viewMode = kViewText;
  std::string text;      // at most kDocumentTextCapacity bytes
  std::string savePath;  // where "Сохранить..." writes; empty: ask as "Сохранить как..." does
  bool typedChange = false;
  /// Decompile writes the exact text, checked by compiling it (the window's "exact" extra).
  bool exactDecompile = false;
  std::string viewText;  // scratch copy of the view's text
  std::string title;
  /// The title as the system names files (the path without its extension, not converted), so
  /// that Save As proposes a name that exists even when it holds characters cp1251 lacks.
  std::string titlePath;

 private:
  std::unique_ptr<FileImage> imageStorage_;
  std::unique_ptr<Stores> storesStorage_;
  std::unique_ptr<CompileContext> compileStorage_;
  std::unique_ptr<FunctionRegisterReference> registersStorage_;

 public:
  FileImage& image;
  Stores& stores;
  CompileContext& compileContext;
  const FunctionRegisterReference& registers;
  BmpFile bmp{};

 private:
  /// "Сохранить изменения?" when the view's text is modified: Yes, No or Cancel.
  framework::Answer AskSaveChanges();
  /// The view's text into viewText; false (and a beep) when it exceeds the text capacity.
  bool TakeViewText();
  /// Reads the file into the image (steps of Open); false after the error box.
  bool ReadImage(const std::string& path);
  void ClearChangeFlags();
  void ReportWriteError();
  bool WriteFile(const std::string& path, std::string_view bytes);

  /// The view's text as last copied (by TakeViewText and GoToLine): a scratch buffer kept allocated between copies.
  std::string viewCopy_;
  framework::TextView& view_;
  framework::Prompts& prompts_;
  framework::Profile& profile_;
  DocumentShell defaultShell_;
  DocumentShell& shell_;
};

}  // namespace zq
