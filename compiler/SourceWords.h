// What each word of a source line is, by the compiler's own reading: its
// scanner's cut at the comment and folding of blanks, the trie of command
// forms and the pseudo-operator keywords. Editors colour, mark and look up
// words from this without compiling; what a name means (label or identifier,
// where it is defined, every use) comes from a compilation with recordPlaces
// set (CompileContext::namePlaces).
#pragma once

#include <string_view>
#include <vector>

namespace zq {

enum class WordKind {
  kCommand,
  kPseudoOperator,
  kMacro,
  kLabel,
  kIdentifier,
  kNumber,
  kString,
  kComment,
  kRegister,  // the number operand of a register command
  kRejected,  // no command, keyword or name the compiler would take
};

/// A word of one line: byte column and length in the line as it stands
/// (cp1251, before upper case and blank folding), in the order of the line.
struct SourceWord {
  int column = 0;
  int length = 0;
  WordKind kind = WordKind::kRejected;
  int code = -1;  // the command's code for kCommand
};

/// The words of `line` (one line without its line end) into `words`, which
/// is emptied first; its storage is reused from call to call.
void ReadLineWords(std::string_view line, std::vector<SourceWord>& words);

inline std::vector<SourceWord> LineWords(std::string_view line) {
  std::vector<SourceWord> words;
  ReadLineWords(line, words);
  return words;
}

/// Whether the compiler reads no line after `line` (one line without its line end): the line
/// holds ".ENDP", in any case, outside quotes and before its comment. What follows it is text
/// the compiler never sees, so editors show it as a comment.
bool LineEndsSource(std::string_view line);

/// A pseudo-operator or macro keyword, without its ".".
struct KeywordName {
  std::string_view name;
  bool macro = false;
};

/// Every keyword the compiler knows, macros last.
std::vector<KeywordName> PseudoKeywordNames();

}  // namespace zq
