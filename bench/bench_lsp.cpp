// zq lsp against the compiler alone, as ratios measured in one run: the
// diagnostics after a one-character change of a 5,000-line source and of a
// 4 MB one against one compilation of the same text (goals 1.2 and 1.5), and
// hover and completion on the 5,000-line source (goal: 10 ms each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "core/Stores.h"
#include "lsp/Server.h"

namespace zq {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// 500 groups of 10 lines that fill the 10000 cells, each code line followed
// by `comments` comment lines (half of them Cyrillic, as people write them).
std::string Source(int comments) {
  std::string s;
  int line = 0;
  const auto add = [&](const std::string& code) {
    s += code + "\n";
    for (int c = 0; c < comments; ++c)
      s += ++line % 2 ? "; a note on the line above, in plain words\n" : "; пояснение к строке выше, по-русски\n";
  };
  for (int n = 0; n < 500; ++n) {
    const std::string g = std::to_string(n), previous = std::to_string(n > 0 ? n - 1 : 0);
    add("G" + g + ": RM1");
    add("\tP M 12");
    add("\tGOTO H" + g);
    add("\tPGOTO G" + previous);
    add("\t.DB 1, 2");
    add("\tM0");
    add("\tF L0 G" + g);
    add("\t.NUM 4321");
    add("\t.DA H" + g + " ; address for later");
    add("H" + g + ": R/S");
  }
  return s;
}

const char* const kUri = "file:///bench.zql";

struct Session {
  std::size_t answered = 0;
  lsp::Server server{[this](const std::string& body) { answered += body.size(); }};
  int version = 1;
  explicit Session(const std::string& text) {
    server.Handle(json({{"jsonrpc", "2.0"},
                        {"method", "textDocument/didOpen"},
                        {"params", {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}}}})
                      .dump());
  }
  // One character typed before the "12" of a "P M 12" line and taken back,
  // in turn: each change moves all the text behind it, as typing does.
  void TypeOneCharacter(int line) {
    const bool type = version % 2 != 0;
    json change = {
        {"range",
         {{"start", {{"line", line}, {"character", 5}}}, {"end", {{"line", line}, {"character", type ? 5 : 6}}}}},
        {"text", type ? "0" : ""}};
    json params = {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
                   {"contentChanges", json::array({change})}};
    server.Handle(json({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"}, {"params", params}}).dump());
  }
  void Request(const char* method, int line, int character) {
    server.Handle(
        json({{"jsonrpc", "2.0"},
              {"id", ++version},
              {"method", method},
              {"params",
               {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", line}, {"character", character}}}}}})
            .dump());
  }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Each iteration: one compilation of the text as `zq compile` reads it, then
// the server's answer to one typed character, from the change notification to
// the published diagnostics. The time is the server's; the ratio of the
// medians, which a busy machine sways less than sums, is reported and checked
// against `goal`.
void ChangeAgainstCompile(benchmark::State& state, int comments, double goal) {
  const std::string text = Source(comments);
  Session session(text);
  auto context = std::make_unique<CompileContext>();
  auto cells = std::make_unique<CellStore>();
  std::vector<double> compile, server;
  const int line = comments + 1;  // "\tP M 12"
  // A character typed and taken back before the clock runs, as in any session:
  // the first insertion grows the text's buffers, once.
  CompileDocument(*context, text, *cells);
  session.TypeOneCharacter(line);
  session.TypeOneCharacter(line);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CompileDocument(*context, text, *cells);  // ASCII and cp1251 alike for the compiler's time
    const auto t1 = Clock::now();
    session.TypeOneCharacter(line);
    const auto t2 = Clock::now();
    compile.push_back(Seconds(t1 - t0));
    server.push_back(Seconds(t2 - t1));
    state.SetIterationTime(Seconds(t2 - t1));
  }
  const double ratio = Median(server) / Median(compile);
  state.counters["ratio"] = ratio;
  state.counters["server_ms"] = Median(server) * 1000;
  state.counters["compile_ms"] = Median(compile) * 1000;
  state.counters["goal"] = goal;
  state.SetLabel(std::to_string(text.size() / 1024) + " KB");
  if (ratio > goal) state.SkipWithError(("ratio " + std::to_string(ratio) + " above its goal").c_str());
}

void BM_LspDiagnosticsAfterOneCharacter5000Lines(benchmark::State& state) { ChangeAgainstCompile(state, 0, 1.2); }
// A fixed count of rounds: the goal is checked once, on enough of them for a
// median, never on the library's first trial of one round.
BENCHMARK(BM_LspDiagnosticsAfterOneCharacter5000Lines)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LspDiagnosticsAfterOneCharacter4MB(benchmark::State& state) { ChangeAgainstCompile(state, 19, 1.5); }
BENCHMARK(BM_LspDiagnosticsAfterOneCharacter4MB)->Iterations(250)->UseManualTime()->Unit(benchmark::kMillisecond);

// A request on the 5,000-line source, its time against 10 ms.
void Answer(benchmark::State& state, const char* method, int line, int character) {
  Session session(Source(0));
  session.Request(method, line, character);  // the compilation is made once, as after any change
  double longest = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    session.Request(method, line, character);
    const double took = Seconds(Clock::now() - t0);
    longest = std::max(longest, took);
    state.SetIterationTime(took);
  }
  state.counters["longest_ms"] = longest * 1000;
  if (longest > 0.010) state.SkipWithError("an answer took more than 10 ms");
}

void BM_LspHover5000Lines(benchmark::State& state) { Answer(state, "textDocument/hover", 4002, 8); }
BENCHMARK(BM_LspHover5000Lines)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LspCompletion5000Lines(benchmark::State& state) { Answer(state, "textDocument/completion", 4001, 2); }
BENCHMARK(BM_LspCompletion5000Lines)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zq
