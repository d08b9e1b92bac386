#include "document/Render.h"

#include "core/Cp1251.h"
#include "document/RenderKinds.h"

namespace zq {

namespace render {

void AppendHtmlHead(std::string& out) {
  out +=
      "<HTML>\r\n"
      "<HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\"></HEAD>\r\n"
      "<BODY>\r\n"
      "<CENTER>\r\n"
      "<TABLE BORDER=1 WIDTH=80%><TBODY>\r\n";
}

}  // namespace render

std::string Render(const RenderInput& in) {
  std::string out;
  Render(in, out);
  return out;
}

void Render(const RenderInput& in, std::string& out) {
  out.clear();
  // The program kind writes its listing only in text mode; the data kinds
  // write HTML only in HTML mode.
  const bool html = in.viewMode == kViewHtml;
  switch (in.kind) {
    case kKindScreen: render::ScreenListing(in, out); break;
    case kKindText: render::TextAreaLines(in, out); break;
    case kKindNotepad: render::NotepadListing(in, out, html); break;
    case kKindBinary: render::BinaryListing(in, out, html); break;
    case kKindDecimal: render::DecimalListing(in, out, html); break;
    case kKindProgram: render::ProgramListing(in, out, in.viewMode != kViewText); break;
    case kKindSource: render::SourceText(in, out); break;
    default: out = "Тип открытого файла не опознан\r\nРекомендуется закрыть файл без сохранения"_cp; break;
  }
  // No kind comes near the capacity (the largest text, a source image, is at
  // most the image capacity); the cut keeps the document's bound all the same.
  if (out.size() > kDocumentTextCapacity) out.resize(kDocumentTextCapacity);
}

}  // namespace zq
