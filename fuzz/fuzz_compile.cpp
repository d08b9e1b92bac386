// CompileDocument of any source text, then one report page (the first byte
// picks it; the listing page goes through the program renderer, as zq compile
// shows it) and the program file. The context and the cell store are reused:
// compiling resets them, touching only the cells its program spans.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "compiler/Symbols.h"
#include "core/ProgramCells.h"
#include "document/Render.h"
#include "fuzz/ReusedStores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* context = new zq::CompileContext;
  static auto* cells = new zq::CellStore;
  if (size == 0) return 0;
  const int page = data[0] % 9 - 1;  // -1 .. 7: the six pages and two that are none
  zq::CompileDocument(*context, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), *cells);
  auto listing = [](zq::FileImage& image) {
    return zq::Render(zq::RenderInput{zq::kKindProgram, zq::kViewText, image, zq::fuzz::ReusedStores()});
  };
  zq::CompileReport report = zq::BuildReport(*context, *cells, page, listing);
  if (report.text.size() > zq::kReportTextCapacity) __builtin_trap();
  zq::FileImage image = zq::FileImage::Lean();
  zq::StoreProgramCells(*cells, image);
  if (image.Length() > image.Size()) __builtin_trap();
  // What the compilation holds (symbols and their index, messages) goes now,
  // not at the next input's reset: libFuzzer runs an input that ends holding
  // more allocations than it freed once more, to look for a leak.
  zq::ClearSymbols(*context);
  context->messages.clear();
  return 0;
}
