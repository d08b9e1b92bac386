// zq show's path: the file's bytes in an image of exactly their size, the kind
// from the first byte (or from a file name), rendered in either form and
// printed as the terminal gets it (UTF-8 with LF) or raw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>  // std::move
#include <vector>

#include "cli/CommandTable.h"
#include "cli/FileArguments.h"
#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/Stores.h"
#include "document/Render.h"
#include "fuzz/ReusedStores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr const char* kNames[] = {"a.zqp", "a.zql", "a.zqd", "a.zqb", "a.zqt", "a.zqn", "a.zqi", "a.ZQD"};
  static constexpr zq::FileKind kKinds[] = {zq::kKindProgram, zq::kKindSource,  zq::kKindDecimal, zq::kKindBinary,
                                            zq::kKindText,    zq::kKindNotepad, zq::kKindScreen,  'Q'};
  const unsigned choice = data[0];
  const zq::FileKind kind = (choice & 0x40) ? zq::KindFromFileName(kNames[choice & 7]) : kKinds[choice & 7];
  // Exactly the file's bytes, as zq show reads them, in a buffer kept from one input to the next
  // (its spare capacity beyond the bytes marked as outside it).
  static zq::FileImage image = zq::FileImage::Lean();
  image.Assign({reinterpret_cast<const char*>(data) + 1, size - 1});
  zq::Stores* stores = &zq::fuzz::ReusedStores();
  zq::RenderInput input{kind, (choice & 8) ? zq::kViewHtml : zq::kViewText, image, *stores};
  // The text and the printed bytes go into buffers kept from one input to the next.
  static std::string text, printed;
  zq::Render(input, text);
  printed.clear();
  std::ostringstream out(std::move(printed)), err;
  const int status = zq::cli::PrintDocumentText({out, err}, text, (choice & 0x10) != 0);
  printed = std::move(out).str();
  if (status != 0 && status != zq::cli::kUsageError) __builtin_trap();
  return 0;
}
