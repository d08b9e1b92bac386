// Compiling a source in a test and reading back cells and messages.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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

/// One row of a table test: a source, the cells it writes from `at` on (the
/// cell after them must be the data byte FFh of an untouched cell, unless
/// `open` is set) and the messages it gives, in order.
struct Row {
  std::string source;
  int at;
  std::vector<std::int32_t> cells;
  std::vector<Expected> messages;
  bool open = false;
};

inline std::ostream& operator<<(std::ostream& out, const Row& r) { return out << r.source; }

inline void CheckRow(const Row& row) {
  SCOPED_TRACE(row.source);
  Compiled c = Compile(row.source);
  EXPECT_EQ(c.Cells(row.at, static_cast<int>(row.cells.size())), row.cells);
  int after = row.at + static_cast<int>(row.cells.size());
  if (!row.open && after < kCellCount) {
    EXPECT_EQ(c.cells->cells[static_cast<std::size_t>(after)], 0x1FF);
  }
  EXPECT_EQ(c.Messages(), row.messages);
}

/// Cells of a failed operand and of an empty placeholder left in place.
inline constexpr std::int32_t kFailedCell = 4096 + 512 + 3;
inline constexpr std::int32_t kFailedNumberCell = 4096 + 512 + 5;

}  // namespace zq::test
