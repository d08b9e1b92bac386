// "Преобразовать файл": the view's text back into the image, compiled or decompiled, by kind.
#include "compiler/CompileDocument.h"
#include "core/Cp1251.h"
#include "decompiler/Decompile.h"
#include "document/CTarnDoc.h"
#include "document/ConvertListing.h"
#include "document/ExactDecompilation.h"

namespace zq {

void CTarnDoc::OnConvert() {
  if (TakeViewText()) {
    text = viewText;
  } else if (kind != kKindProgram && kind != kKindScreen) {
    // The document cannot hold more; nothing is converted and the view keeps its text. (A
    // program and a screen are converted from their stores, not from the text.)
    prompts_.Beep(framework::Sound::Asterisk);
    return;
  }
  bool decompiling = kind == kKindProgram;
  if (decompiling) shell_.ShowDecompileDialog();
  ConvertText();
  if (kind == kKindSource && !decompiling) shell_.ShowCompileDialog();
  ShowText();
}

void CTarnDoc::ConvertText() {
  switch (kind) {
    case kKindScreen: BuildBmp(); return;
    case kKindSource: CompileDocument(); return;
    case kKindProgram: Decompile(); return;
    default:
      // The data kinds: the image rebuilt from the text, then the text from the image.
      if (ConvertDataListing(kind, text, stores, image)) Render();
      return;
  }
}

void CTarnDoc::CompileDocument() {
  compileContext.cells = &stores.cells;
  zq::CompileDocument(compileContext, text, stores.cells);
}

void CTarnDoc::Decompile() {
  savePath.clear();
  if (exactDecompile) {
    ExactDecompilation result = DecompileExactChecked(stores.cells, title, registers);
    if (result.mismatch) {
      // The ordinary text, and a word that the exact one was wrong: never a
      // text that would silently compile into another program.
      std::string box;
      box += "Точный текст не компилируется в ту же программу (ошибка программы): "_cp;
      box += DescribeMismatch(*result.mismatch);
      box += ". Показан обычный текст."_cp;
      prompts_.Message({box, {}, framework::Buttons::Ok, framework::Icon::Error});
      text = zq::Decompile(stores.cells, title, registers);
    } else {
      text = std::move(result.source.text);
    }
  } else {
    text = zq::Decompile(stores.cells, title, registers);
  }
  if (text.size() > kDocumentTextCapacity) text.resize(kDocumentTextCapacity);
  kind = kKindSource;
  viewMode = kViewText;
  shell_.SetCurrentFileKind(kKindSource);
}

}  // namespace zq
