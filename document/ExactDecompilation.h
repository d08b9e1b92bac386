// The exact decompilation with its self-check: the text is compiled and the
// program it gives compared with the one decompiled, before anyone uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Stores.h"
#include "decompiler/DecompileExact.h"

namespace zq {

class FunctionRegisterReference;

/// Where compiling the exact text did not give the program back: a fault of the
/// decompiler or the compiler, never of the program.
struct ExactMismatch {
  enum class What { Cell, StartPage, PageCount, Message };
  What what = What::Cell;
  int cell = -1;                // the first differing cell (What::Cell)
  std::int32_t program = 0;     // its value in the program, or the start page or page count
  std::int32_t compiled = 0;    // and what the text compiled into
  std::string compilerMessage;  // the first message of the compilation (What::Message; cp1251)
};

struct ExactDecompilation {
  ExactSource source;
  std::optional<ExactMismatch> mismatch;
};

/// The program's first difference from what compiling `text` gives, the cells
/// in `unmarkedCells` compared by their byte alone; none when they agree.
std::optional<ExactMismatch> CompareCompiled(const CellStore& program, std::string_view text,
                                             const std::vector<int>& unmarkedCells, bool startPageLost);

/// DecompileExact, checked by CompareCompiled.
ExactDecompilation DecompileExactChecked(const CellStore& cells, std::string_view title,
                                         const FunctionRegisterReference& registers);

/// The mismatch in one line for people (English, as zq's own lines are).
std::string DescribeMismatch(const ExactMismatch& mismatch);

}  // namespace zq
