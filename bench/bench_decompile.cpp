// Decompiling a full program dense with references, against rendering its listing.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "core/FileImage.h"
#include "core/FunctionRegisterReference.h"
#include "core/Stores.h"
#include "decompiler/Decompile.h"
#include "decompiler/ReferenceTable.h"
#include "document/Render.h"

namespace zq {
namespace {

// Codes that refer to an address or a register, so that every cell, read on
// its own as the reference scan does, adds an entry: close to 10000 of them.
constexpr std::array<std::uint8_t, 30> kReferring = {
    0x51, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E,  // page jumps
    0xF1, 0xF3, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE,  // full jumps
    0x4F, 0x6F, 0x7F, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF,              // short registers
    0xF4, 0xF6,                                                  // long registers
};

// A 100-page program image (start page 0), every cell a referring code.
FileImage DenseProgram() {
  FileImage image;
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> pick(0, kReferring.size() - 1);
  const std::size_t size = 1 + 2 * kCellCount;
  std::span<std::uint8_t> bytes = image.Room(0, size);
  bytes[0] = 0;
  for (int i = 0; i < kCellCount; ++i) {
    bytes[static_cast<std::size_t>(1 + 2 * i)] = kReferring[pick(random)];
    bytes[static_cast<std::size_t>(2 + 2 * i)] = 0;
  }
  image.SetLength(size);
  return image;
}

void BM_DecompileFullProgram(benchmark::State& state) {
  FileImage image = DenseProgram();
  auto stores = std::make_unique<Stores>();
  Render(RenderInput{kKindProgram, kViewText, image, *stores});
  FunctionRegisterReference registers;
  registers.BuildRegisterReference();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = Decompile(stores->cells, "bench", registers);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["cells"] = kCellCount;
  state.counters["references"] =
      static_cast<double>(ReferenceTable(stores->cells, ProgramRangeOf(stores->cells)).Count());
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DecompileFullProgram)->Unit(benchmark::kMicrosecond);

void BM_RenderFullProgramListing(benchmark::State& state) {
  const FileImage original = DenseProgram();
  FileImage image = original;
  auto stores = std::make_unique<Stores>();
  std::size_t bytes = 0;
  for (auto _ : state) {
    image.SetLength(original.Length());  // the program render recomputes the length
    std::string text = Render(RenderInput{kKindProgram, kViewText, image, *stores});
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["cells"] = kCellCount;
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderFullProgramListing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zq
