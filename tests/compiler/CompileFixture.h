// Compiling a source in a test and reading back cells and messages.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "core/Stores.h"

namespace zq::test {

/// A message as a test expects it: code, line and argument.
struct Expected {
  int code;
  int line;
  std::string text;
  bool operator==(const Expected&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Expected& m) {
  return out << "{" << m.code << ", line " << m.line << ", \"" << m.text << "\"}";
}

/// One compilation with its cells and context.
struct Compiled {
  std::unique_ptr<CompileContext> context = std::make_unique<CompileContext>();
  std::unique_ptr<CellStore> cells = std::make_unique<CellStore>();

  /// `count` cells from `from`.
  std::vector<std::int32_t> Cells(int from, int count) const {
    return {cells->cells.begin() + from, cells->cells.begin() + from + count};
  }
  std::vector<Expected> Messages() const {
    std::vector<Expected> out;
    for (const auto& m : context->messages) out.push_back({m.code, m.line, m.text});
    return out;
  }
};

/// Compiles `source` as it stands.
inline Compiled Compile(std::string_view source) {
  Compiled c;
  CompileDocument(*c.context, source, *c.cells);
  return c;
}

/// Joins lines with CR LF (and ends the last one too).
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (auto l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

}  // namespace zq::test
