// The core model's hot paths: keyword look-ups as the compiler makes them (one
// per character), decimal numbers to text and back, and unpacking a program.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DecimalNumber.h"
#include "core/FileImage.h"
#include "core/InstructionTable.h"
#include "core/ProgramCells.h"
#include "core/ReadNumber.h"
#include "core/Stores.h"

namespace zq {
namespace {

// Every prefix of every compact form, in prefix mode, then each whole form exactly.
void BM_LookupEveryKeywordPrefix(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const Instruction& entry : Instructions()) {
    std::string key = entry.keyName;
    for (std::size_t n = 1; n <= key.size(); ++n) texts.push_back(key.substr(0, n));
  }
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(LookupPrefix(text));
    for (const Instruction& entry : Instructions()) benchmark::DoNotOptimize(LookupExact(entry.keyName));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size() + 256));
}
BENCHMARK(BM_LookupEveryKeywordPrefix);

// A whole decimal data file (1000 registers) formatted and parsed back.
void BM_DecimalFileRoundTrip(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<DecimalNumber> numbers(1000);
  for (DecimalNumber& n : numbers) {
    n[0] = (random() & 1) ? 0x80 : 0;
    n[1] = static_cast<std::uint8_t>(0x10 + random() % 9 * 16 + random() % 10);
    for (int k = 2; k <= 6; ++k) n[k] = static_cast<std::uint8_t>(random() % 10 * 16 + random() % 10);
    n[7] = static_cast<std::uint8_t>(static_cast<std::int8_t>(static_cast<int>(random() % 199) - 99));
  }
  for (auto _ : state) {
    for (const DecimalNumber& n : numbers) {
      FormattedDecimal f = FormatDecimal(n.data());
      benchmark::DoNotOptimize(ParseDecimal(f.digits, 0, false));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DecimalFileRoundTrip);

// A 100-page program image into the cell store.
void BM_LoadFullProgram(benchmark::State& state) {
  auto image = std::make_unique<FileImage>();
  std::string data(1 + 2 * kCellCount, '\0');
  for (std::size_t i = 1; i < data.size(); i += 2) data[i] = static_cast<char>(i * 37);
  image->Assign(data);
  auto store = std::make_unique<CellStore>();
  for (auto _ : state) {
    image->SetLength(data.size());
    LoadProgramCells(*image, *store);
    benchmark::DoNotOptimize(store->cells.data());
  }
}
BENCHMARK(BM_LoadFullProgram);

void BM_ReadNumber(benchmark::State& state) {
  const std::string_view texts[] = {"12", "0FFh", "101B", "17O", "65535", "1E5", "9999 ; comment"};
  for (auto _ : state)
    for (std::string_view text : texts) benchmark::DoNotOptimize(ReadNumber(text, 0));
  state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_ReadNumber);

}  // namespace
}  // namespace zq
