// Compiling a source that fills all 10000 cells: about 5000 lines of commands
// with operands, labels used before and after their definition, and data.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "core/Stores.h"

namespace zq {
namespace {

// 500 groups of 10 lines and 20 cells each; a group never crosses a page, so
// its one-byte jumps stay on their page. The same text as compare_compile.sh.
std::string FullSource(int groups) {
  std::string s;
  for (int n = 0; n < groups; ++n) {
    const std::string g = std::to_string(n);
    const std::string previous = std::to_string(n > 0 ? n - 1 : 0);
    s += "G" + g + ": RM1\r\n";
    s += "\tP M 12\r\n";
    s += "\tGOTO H" + g + "\r\n";          // forward, on the page
    s += "\tPGOTO G" + previous + "\r\n";  // backward, two bytes
    s += "\t.DB 1, 2\r\n";
    s += "\tM0\r\n";
    s += "\tF L0 G" + g + "\r\n";  // backward loop
    s += "\t.NUM 4321\r\n";
    s += "\t.DA H" + g + " ; address for later\r\n";  // forward data
    s += "H" + g + ": R/S\r\n";
  }
  return s;
}

// Compiles `source` once an iteration, counting its bytes; a source that gives
// messages spoils the figures, so the run says so.
void CompileEachIteration(benchmark::State& state, const std::string& source) {
  auto context = std::make_unique<CompileContext>();
  auto cells = std::make_unique<CellStore>();
  for (auto _ : state) {
    CompileDocument(*context, source, *cells);
    benchmark::DoNotOptimize(cells->cells.data());
  }
  if (!context->succeeded) state.SkipWithError("the source gave messages");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}

void BM_CompileFullMemory(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  const std::string source = FullSource(groups);
  CompileEachIteration(state, source);
  state.SetItemsProcessed(state.iterations() * groups * 10);  // lines
}
// Linear in the source: 50, 250 and 500 groups (the last fills memory).
BENCHMARK(BM_CompileFullMemory)->Arg(50)->Arg(250)->Arg(500)->Unit(benchmark::kMicrosecond);

// Sources as people write them: the program above with 19 comment lines after
// each line (95 % comments, 100,000 lines), and comments alone.
void BM_CompileCommentedSource(benchmark::State& state) {
  const bool codeToo = state.range(0) != 0;
  std::string source;
  const std::string code = FullSource(500);
  int lines = 0;
  for (std::size_t at = 0; at < code.size(); ++lines) {
    std::size_t end = code.find('\n', at) + 1;
    if (codeToo) source.append(code, at, end - at);
    at = end;
    for (int k = 0; k < 19; ++k) source += "; note " + std::to_string(k) + " on the code above\r\n";
  }
  CompileEachIteration(state, source);
  state.SetItemsProcessed(state.iterations() * lines * (codeToo ? 20 : 19));
}
// 1: the 5 % / 95 % mix; 0: its comment lines alone (95,000 lines).
BENCHMARK(BM_CompileCommentedSource)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ReportPages(benchmark::State& state) {
  const std::string source = FullSource(500);
  auto context = std::make_unique<CompileContext>();
  auto cells = std::make_unique<CellStore>();
  CompileDocument(*context, source, *cells);
  for (auto _ : state) {
    for (int page = 0; page <= 4; ++page) benchmark::DoNotOptimize(BuildReport(*context, *cells, page).text.data());
  }
}
BENCHMARK(BM_ReportPages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zq
