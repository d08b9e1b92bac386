// The document as the window drives it: a file image of any kind is shown in
// either view mode, the user's edited text replaces the view's text, and
// "Преобразовать файл" takes it back (parse, compile, decompile or bitmap by
// kind), after which both view modes are shown again. The first byte picks
// the kind (low three bits), the first view mode (bit 3) and the new kind
// chosen afterwards (bits 4..6); the second byte says where the image ends
// and the edited text begins (in 1/255ths of the rest).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ReusedDocument.h"

namespace {

constexpr zq::FileKind kKinds[] = {zq::kKindProgram, zq::kKindSource,  zq::kKindDecimal, zq::kKindBinary,
                                   zq::kKindText,    zq::kKindNotepad, zq::kKindScreen,  zq::kKindUnknown};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t split = rest.size() * data[1] / 255;

  zq::fuzz::ReusedDocument& reused = zq::fuzz::ReusedDocument::Get();
  zq::CTarnDoc& doc = reused.Reset();
  doc.kind = kKinds[data[0] & 7];
  doc.viewMode = (data[0] & 8) ? zq::kViewHtml : zq::kViewText;
  doc.image.Assign(rest.substr(0, split));
  doc.Render();
  doc.ShowText();

  reused.view.Type(rest.substr(split));  // the user's edit
  doc.OnConvert();
  doc.OnViewHtml();
  doc.OnViewText();
  doc.OnSetKind(kKinds[(data[0] >> 4) & 7]);
  if (doc.text.size() > zq::kDocumentTextCapacity) __builtin_trap();
  return 0;
}
