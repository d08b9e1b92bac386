// Render of every kind in both view modes: the first byte picks the kind (its
// low three bits, the eighth being an unrecognised letter) and the view mode
// (bit 3); the rest is the file image.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "document/Render.h"
#include "fuzz/ReusedStores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr zq::FileKind kKinds[] = {zq::kKindProgram, zq::kKindSource,  zq::kKindDecimal, zq::kKindBinary,
                                            zq::kKindText,    zq::kKindNotepad, zq::kKindScreen,  'Q'};
  const zq::FileKind kind = kKinds[data[0] & 7];
  const zq::ViewMode mode = (data[0] & 8) ? zq::kViewHtml : zq::kViewText;
  // A lean image, as zq show hands in: padding grows it to the kind's size. It keeps its buffer
  // from one input to the next, the spare capacity beyond the input's bytes marked as outside it.
  static zq::FileImage image = zq::FileImage::Lean();
  image.Assign(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  zq::Stores* stores = &zq::fuzz::ReusedStores();
  std::size_t partial = 0;
  static std::string text;  // rendered into again and again, as the document does
  zq::Render(zq::RenderInput{kind, mode, image, *stores, [&partial](std::string_view t) { partial = t.size(); }},
             text);
  if (text.size() > zq::kDocumentTextCapacity || image.Length() > zq::FileImage::kCapacity || partial > text.size())
    __builtin_trap();
  return 0;
}
