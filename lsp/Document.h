// One open document: its UTF-8 text and lines, the edits the editor sends,
// and the last compilation of its cp1251 form, made when first asked for
// after a change.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/CompileContext.h"
#include "core/Stores.h"
#include "lsp/TextLines.h"

namespace zq::lsp {

struct Position {
  int line = 0;
  int character = 0;  // UTF-16 code units
};

struct Range {
  Position start;
  Position end;
};

class Document {
 public:
  explicit Document(std::string text);

  /// Replaces the whole text.
  void SetText(std::string text);
  /// Replaces `range` with `text`; false (and no change) for a range outside
  /// the document or ending before it starts.
  bool Edit(const Range& range, std::string_view text);

  const std::string& Text() const { return text_; }
  int LineCount() const { return static_cast<int>(lineStarts_.size()); }
  /// The UTF-8 text of line `line` (0-based) without its line end.
  std::string_view Utf8Line(int line) const;
  /// The cp1251 form of line `line`, as the compiler read it.
  Cp1251Line Line(int line) const;

  /// The compilation of the current text (compiled now when the text changed).
  const CompileContext& Compiled();
  const CellStore& Cells() {
    Compiled();
    return *cells_;
  }
  /// The characters cp1251 lacks: (line, byte column), in order.
  const std::vector<std::pair<int, int>>& Missing() const { return missing_; }

 private:
  void SplitLines();
  // The cp1251 form of `count` lines from `first` of the current text.
  std::string ConvertLines(int first, int count, std::vector<std::pair<int, int>>& missing) const;

  std::string text_;
  std::vector<std::size_t> lineStarts_;
  bool dirty_ = true;
  std::unique_ptr<CompileContext> context_ = std::make_unique<CompileContext>();
  std::unique_ptr<CellStore> cells_ = std::make_unique<CellStore>();
  // The text as the compiler reads it, kept line by line in step with the
  // edits, so that a change converts only the lines it touches.
  std::string cp1251_;
  std::vector<std::size_t> cpStarts_;      // where each line starts in cp1251_
  // The characters cp1251 lacks, as Missing() gives them: only the lines
  // that have one take room, so an edit moves none of the others.
  std::vector<std::pair<int, int>> missing_;
};

}  // namespace zq::lsp
