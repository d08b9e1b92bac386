#include "document/ExactDecompilation.h"

#include <algorithm>  // std::clamp, std::binary_search
#include <cstdio>     // std::snprintf
#include <memory>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/MessageTable.h"
#include "core/FunctionRegisterReference.h"

namespace zq {
namespace {

constexpr int kLastPage = 99;

// The start page and page count as a program file keeps them: what zq compile
// and the window write after the report has limited them.
struct Extent {
  int startPage = 0;
  int pageCount = 0;
};
// The page count is limited by the start page already clamped, so the two together never pass
// kPageCount.
Extent ExtentOf(const CellStore& cells) {
  const int start = std::clamp(cells.startPage, 0, kLastPage);
  return {start, std::clamp(cells.pageCount, 0, kPageCount - start)};
}

std::string MessageLine(const Message& message) {
  std::string line(MessageText(message.code));
  line += " line " + std::to_string(message.line);
  if (!message.text.empty()) line += " - " + message.text;
  return line;
}

}  // namespace

std::optional<ExactMismatch> CompareCompiled(const CellStore& program, std::string_view text,
                                             const std::vector<int>& unmarkedCells, bool startPageLost) {
  auto context = std::make_unique<CompileContext>();
  auto compiled = std::make_unique<CellStore>();
  CompileDocument(*context, text, *compiled);
  using What = ExactMismatch::What;
  // Any message ends the check before the compiled store is looked at; only the first is reported.
  if (!context->messages.empty()) return ExactMismatch{What::Message, -1, 0, 0, MessageLine(context->messages[0])};

  const Extent want = ExtentOf(program);
  const Extent got = ExtentOf(*compiled);
  // A start page the text could not express is no mismatch; page count and cells are still
  // compared.
  if (want.startPage != got.startPage && !startPageLost)
    return ExactMismatch{What::StartPage, -1, want.startPage, got.startPage, {}};
  if (want.pageCount != got.pageCount) return ExactMismatch{What::PageCount, -1, want.pageCount, got.pageCount, {}};

  // A page is 100 cells: start page 2 with 3 pages compares cells 200 to 499. Cells outside the
  // program's pages are not compared.
  const int lo = 100 * want.startPage;
  const int hi = lo + 100 * want.pageCount;
  for (int p = lo; p < hi; ++p) {
    const std::int32_t v = program.cells[static_cast<std::size_t>(p)];
    const std::int32_t c = compiled->cells[static_cast<std::size_t>(p)];
    // The binary search needs unmarkedCells in ascending order. For a cell listed there 105h and
    // 5h agree, since only the low byte counts; for another they differ.
    const bool byteOnly = std::binary_search(unmarkedCells.begin(), unmarkedCells.end(), p);
    if (byteOnly ? (v & 0xFF) != (c & 0xFF) : v != c) return ExactMismatch{What::Cell, p, v, c, {}};
  }
  return std::nullopt;
}

ExactDecompilation DecompileExactChecked(const CellStore& cells, std::string_view title,
                                         const FunctionRegisterReference& registers) {
  ExactDecompilation result{DecompileExact(cells, title, registers), std::nullopt};
  result.mismatch = CompareCompiled(cells, result.source.text, result.source.unmarkedCells,
                                    result.source.startPageLost);
  return result;
}

std::string DescribeMismatch(const ExactMismatch& mismatch) {
  auto hex = [](std::int32_t v) {
    char buffer[16];
    // The cast makes a negative cell print as its 32-bit pattern: -1 gives FFFFFFFFh.
    std::snprintf(buffer, sizeof buffer, "%Xh", static_cast<unsigned>(v));
    return std::string(buffer);
  };
  switch (mismatch.what) {
    case ExactMismatch::What::Message: return "compiling the text gave the message " + mismatch.compilerMessage;
    case ExactMismatch::What::StartPage:
      return "the text compiles onto start page " + std::to_string(mismatch.compiled) +
             ", the program starts on page " + std::to_string(mismatch.program);
    case ExactMismatch::What::PageCount:
      return "the text compiles into " + std::to_string(mismatch.compiled) + " pages, the program has " +
             std::to_string(mismatch.program);
    case ExactMismatch::What::Cell: break;
  }
  return "cell " + std::to_string(mismatch.cell) + " holds " + hex(mismatch.program) + " in the program, " +
         hex(mismatch.compiled) + " compiled from the text";
}

}  // namespace zq
