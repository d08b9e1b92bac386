// The first steps of every source line: cutting the text into lines, upper
// case outside quotes and comments, the scan for label, definition, end of
// source and comment, and the folding of blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

/// Hands out the lines of a source text: a line ends at a line feed, carriage
/// returns are dropped, and a line keeps its first 255 characters and, when
/// longer, its last one. A zero byte ends the line's text.
class SourceLineReader {
 public:
  explicit SourceLineReader(std::string_view text) : text_(text) {}
  /// The next line into `line`; false at the end of the text (a text that
  /// ends on an empty line gives no further line).
  bool Next(std::string& line);
  /// Passes over the next line when it is a comment line: blanks (spaces and
  /// tabs) and then a ";" among the characters a line keeps from its start.
  /// Such a line compiles to nothing, so it need not be cut out; true when one
  /// was passed.
  bool SkipCommentLine();

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

/// Latin letters to upper case, except inside double quotes (with backslash
/// escapes) and after a semicolon outside quotes.
void UpperCaseLine(std::string& line);

struct LineMarks {
  bool label = false;        // a colon outside quotes
  bool definition = false;   // ".EQU" outside quotes
  bool endOfSource = false;  // ".ENDP" outside quotes
};

/// Drops the first semicolon and everything behind it, and finds the marks.
LineMarks ScanLine(std::string& line);

/// Drops leading blanks and folds every run of spaces and tabs into one space;
/// reports E002 for the first character of code 128 or more outside quotes.
/// With recordPlaces it also notes in the context where the folded columns
/// came from, for FoldedSourceColumn.
void FoldBlanks(CompileContext& context, std::string& line);

/// After FoldBlanks with recordPlaces: the byte column in the line as the
/// reader handed it out (before upper case and folding) of the character at
/// `foldedColumn` of the line just folded. A folded blank maps to the first
/// blank of its run; a column past the folded line maps past the source's
/// code. Before any folding, the column itself.
int FoldedSourceColumn(const CompileContext& context, int foldedColumn);

}  // namespace zq
