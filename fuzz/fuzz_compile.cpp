// CompileDocument of any source text, then every report page (the listing page
// through the program renderer, as zq compile shows it) and the program file.
// The context and the cell store are reused: compiling resets them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "core/ProgramCells.h"
#include "document/Render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* context = new zq::CompileContext;
  static auto* cells = new zq::CellStore;
  static auto* stores = new zq::Stores;
  zq::CompileDocument(*context, std::string_view(reinterpret_cast<const char*>(data), size), *cells);
  auto listing = [](zq::FileImage& image) {
    stores->cells = {};  // the listing reads the program's pages only
    return zq::Render(zq::RenderInput{zq::kKindProgram, zq::kViewText, image, *stores});
  };
  for (int page = -1; page <= 6; ++page) {
    zq::CompileReport report = zq::BuildReport(*context, *cells, page, listing);
    if (report.text.size() > zq::kReportTextCapacity) __builtin_trap();
  }
  zq::FileImage image{{}, 0};
  zq::StoreProgramCells(*cells, image);
  if (image.length > image.bytes.size()) __builtin_trap();
  return 0;
}
