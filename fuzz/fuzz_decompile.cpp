// Decompile of any program file image after LoadProgramCells; the first byte
// marks cells as hex or text data (as a compiled program leaves them), the
// rest is the image, held at its exact size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/FunctionRegisterReference.h"
#include "core/ProgramCells.h"
#include "decompiler/Decompile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const zq::FunctionRegisterReference* registers = [] {
    auto* reference = new zq::FunctionRegisterReference;
    reference->BuildRegisterReference();
    return reference;
  }();
  static auto* cells = new zq::CellStore;
  const unsigned marks = data[0];
  zq::FileImage image = zq::FileImage::Lean();
  image.Assign(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  *cells = {};  // cells outside the file's pages stay as they were: start from empty ones
  zq::LoadProgramCells(image, *cells);
  if (marks != 0) {
    // Every (marks)-th cell becomes data: hex for odd cells, text for even.
    for (int i = 0; i < zq::kCellCount; i += 1 + static_cast<int>(marks % 37)) {
      const int mark = (i & 1) ? zq::kMarkHex : zq::kMarkText;
      cells->cells[i] = (cells->cells[i] & 0xFF) | (mark << 8);
    }
  }
  std::string text = zq::Decompile(*cells, "fuzz", *registers);
  (void)text;
  return 0;
}
