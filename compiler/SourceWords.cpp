/*
 * Divides a source line into typed words with their source columns, using the compiler's scanner,
 * command trie and keyword tables but emitting no cells. Fold makes an upper-case copy with blank
 * runs folded and a source column for each character kept. WordReader takes the label, the
 * definition and then the statements from that copy, and its Add turns folded positions back into
 * source columns. The comment word is appended last, straight from the scanner's cut.
 * LineEndsSource asks the same scanner about the end of the source, after a cheap test.
 */
#include "compiler/SourceWords.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "compiler/CommandTrie.h"
#include "compiler/LineScanner.h"
#include "compiler/Operands.h"
#include "compiler/PseudoOperatorHandlers.h"
#include "core/InstructionTable.h"
#include "core/ReadNumber.h"

namespace zq {
namespace {

// The line as CompileLine sees it after its scan and folding, with the source
// column of every folded character.
struct FoldedLine {
  std::string text;
  // Runs parallel to text: "A  B" folds to "A B" with the columns 0, 1, 3.
  std::vector<int> at;
  LineMarks marks;
  std::size_t codeLength = 0;  // where the comment begins, or the line's length
};

// Leading and trailing blanks vanish, since a run is written only when a character follows it and
// text is not empty. Columns are taken from the upper-case copy, so UpperCaseLine has to keep the
// line's length.
void Fold(std::string_view line, FoldedLine& folded) {
  std::string upper(line);
  UpperCaseLine(upper);
  folded.marks = ScanLine(upper);
  // ScanLine shortens the copy at the comment, so the size has to be read after it.
  folded.codeLength = upper.size();
  folded.text.clear();
  folded.at.clear();
  bool blank = false;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == ' ' || c == '\t') {
      if (!blank) runStart = i;
      blank = true;
      continue;
    }
    if (blank && !folded.text.empty()) {
      folded.text.push_back(' ');
      folded.at.push_back(static_cast<int>(runStart));
    }
    blank = false;
    folded.text.push_back(c);
    folded.at.push_back(static_cast<int>(i));
  }
}

// Holds a view and a reference into the FoldedLine, which therefore has to outlive it.
class WordReader {
 public:
  WordReader(const FoldedLine& folded, std::vector<SourceWord>& words)
      : line_(folded.text), at_(folded.at), marks_(folded.marks), words_(words) {}

  void Read() {
    std::size_t p = 0;
    if (marks_.label) p = Label();
    if (marks_.definition) p = Definition(p);
    while (p != kDone && p < line_.size()) p = Statement(p);
  }

 private:
  static constexpr std::size_t kDone = std::string_view::npos;

  // A word over folded characters [from, to).
  void Add(std::size_t from, std::size_t to, WordKind kind, int code = -1) {
    // Callers may pass an empty range, such as a missing name, for which at_[from] could lie past
    // the end.
    if (to <= from) return;
    const int column = at_[from];
    // The end comes from the last character's own column, so blanks folded away inside a word
    // still count: folded [0, 3) of "A  B" has length 3 + 1 - 0 = 4.
    words_.push_back({column, at_[to - 1] + 1 - column, kind, code});
  }

  std::size_t NameEnd(std::size_t p) const {
    while (p < line_.size() && line_[p] != ' ' && line_[p] != ',') ++p;
    return p;
  }

  bool GoodName(std::size_t from, std::size_t to) const {
    if (to <= from || IsDecimalDigit(line_[from])) return false;
    for (std::size_t i = from; i < to; ++i)
      if (!IsNameCharacter(line_[i])) return false;
    return true;
  }

  // The label before the colon, as CompileLabel reads it.
  std::size_t Label() {
    std::size_t p = 0;
    while (p < line_.size() && line_[p] != ':' && !(line_[p] == ' ' && p > 0)) ++p;
    if (At(line_, p) != ':') {
      Add(0, p, WordKind::kRejected);
      // Without a colon, reading goes on as statements from the blank or the line's end.
      return p;
    }
    Add(0, p, GoodName(0, p) ? WordKind::kLabel : WordKind::kRejected);
    return p + 1;
  }

  // "NAME .EQU number", as CompileDefinition reads it.
  std::size_t Definition(std::size_t start) {
    const std::size_t from = SkipBlanks(line_, start);
    const std::size_t to = NameEnd(from);
    if (!GoodName(from, to)) {
      Add(from, to, WordKind::kRejected);
      return kDone;
    }
    Add(from, to, WordKind::kIdentifier);
    const std::size_t equ = line_.find(".EQU", to);
    if (equ == std::string_view::npos) return kDone;
    Add(equ, equ + 4, WordKind::kPseudoOperator);
    const std::size_t digits = SkipBlanks(line_, equ + 4);
    // Hexadecimal digits are let through, so the number may begin with A to F; anything else
    // leaves the rest of the line without words.
    if (!IsHexDigit(At(line_, digits))) return kDone;
    const NumberRead n = ReadNumber(line_, digits);
    Add(digits, n.position, WordKind::kNumber);
    return n.position;
  }

  std::size_t Statement(std::size_t p) {
    if (line_[p] == ' ') return p + 1;
    if (line_[p] == '.') {
      if (const PseudoKeyword* k = FindPseudoKeyword(line_.substr(p + 1))) {
        const std::size_t end = p + 1 + k->name.size();
        Add(p, end, IsMacro(k) ? WordKind::kMacro : WordKind::kPseudoOperator);
        PseudoOperands(end);
        return kDone;
      }
    }
    // A "." that begins no keyword goes through the trie like any other character.
    return Command(p);
  }

  // The entry's address tells its group, so FindPseudoKeyword has to return a pointer into the
  // keyword table itself, not to a copy.
  static bool IsMacro(const PseudoKeyword* k) {
    const auto macros = MacroKeywords();
    return k >= macros.data() && k < macros.data() + macros.size();
  }

  // The operands of a keyword: its handlers read numbers, names and quoted
  // texts, most of them as a list to the end of the line.
  void PseudoOperands(std::size_t p) {
    while (p < line_.size()) {
      const char c = line_[p];
      if (c == '"') {
        std::size_t q = p + 1;
        while (q < line_.size() && line_[q] != '"') q += line_[q] == '\\' ? 2 : 1;
        // A backslash steps over two characters, so an escaped quote does not close the text. In
        // an unclosed text this can overshoot: with four characters and a backslash at 3, q
        // becomes 5, and the minimum brings it back to 4.
        q = std::min(q + 1, line_.size());
        Add(p, q, WordKind::kString);
        p = q;
      } else if (IsDecimalDigit(c)) {
        const NumberRead n = ReadNumber(line_, p);
        // Moves on by at least one character, so the loop ends even if ReadNumber takes nothing.
        const std::size_t q = n.position > p ? n.position : p + 1;
        Add(p, q, WordKind::kNumber);
        p = q;
      } else if ((c >= 'A' && c <= 'Z') || c == '_') {
        std::size_t q = p;
        while (q < line_.size() && IsNameCharacter(line_[q])) ++q;
        Add(p, q, WordKind::kIdentifier);
        p = q;
      } else {
        ++p;
      }
    }
  }

  // A command by the trie walk of MatchCommand: spaces inside a command are
  // passed over, and the longest form that the text decides on is taken.
  std::size_t Command(std::size_t p) {
    const CommandTrie& trie = CommandTrie::Get();
    int node = CommandTrie::kRoot;
    std::size_t length = 0;
    std::size_t last = p;  // after the last character collected
    for (std::size_t q = p;; ++q) {
      if (q >= line_.size()) {
        const int code = trie.Exact(node);
        Add(p, last, code < 0 ? WordKind::kRejected : WordKind::kCommand, code);
        return q;
      }
      const char c = line_[q];
      if (c == ' ' && length > 0) {
        // A blank ends the command only when the characters so far make a form. Otherwise it is
        // passed over, and last stays where it is until another character is collected.
        const int code = trie.Exact(node);
        if (code >= 0) return Operand(p, last, q + 1, code);
        continue;
      }
      ++length;
      const int next = trie.Next(node, c);
      const PrefixResult match = trie.Prefix(next);
      if (match.match == PrefixMatch::Found) return Operand(p, q + 1, q + 1, match.code);
      if (match.match == PrefixMatch::Undecided) {
        node = next;
        last = q + 1;
        continue;
      }
      // The character at q continues no form. If those before it make a command, q is left for the
      // next statement: with forms AB and ABC, "ABD" gives AB and reading resumes at D. A first
      // character has nothing before it to fall back on.
      if (length > 1) {
        const int code = trie.Exact(node);
        if (code >= 0) return Operand(p, last, q, code);
      }
      // The failing character is rejected together with those collected, so reading always moves
      // forward.
      Add(p, q + 1, WordKind::kRejected);
      return q + 1;
    }
  }

  // The command [from, to) and the operand its kind takes from `after`.
  std::size_t Operand(std::size_t from, std::size_t to, std::size_t after, int code) {
    Add(from, to, WordKind::kCommand, code);
    const OperandKind kind = InstructionByCode(static_cast<std::uint8_t>(code)).operandKind;
    if (kind == OperandKind::None) return after;
    const std::size_t p = SkipBlanks(line_, after);
    const char c = At(line_, p);
    // After a register command a number is the register and a name is an identifier; after other
    // commands with an operand a name is a label.
    const bool registers = kind == OperandKind::ShortRegister || kind == OperandKind::LongRegister;
    if (IsDecimalDigit(c)) {
      const NumberRead n = ReadNumber(line_, p);
      Add(p, n.position, registers ? WordKind::kRegister : WordKind::kNumber);
      return n.position;
    }
    if ((c >= 'A' && c <= 'Z') || c == '_') {
      const std::size_t end = NameEnd(p);
      Add(p, end, !GoodName(p, end) ? WordKind::kRejected : registers ? WordKind::kIdentifier : WordKind::kLabel);
      return end;
    }
    // No operand was found: the text from here is read as the next statement.
    return after;
  }

  std::string_view line_;
  const std::vector<int>& at_;
  const LineMarks marks_;
  std::vector<SourceWord>& words_;
};

}  // namespace

void ReadLineWords(std::string_view line, std::vector<SourceWord>& words) {
  words.clear();
  FoldedLine folded;
  Fold(line, folded);
  WordReader(folded, words).Read();
  // The comment: from the first ";" outside quotes, as ScanLine cuts it.
  const std::size_t cut = folded.codeLength;
  if (cut < line.size())
    words.push_back({static_cast<int>(cut), static_cast<int>(line.size() - cut), WordKind::kComment});
}

std::vector<KeywordName> PseudoKeywordNames() {
  std::vector<KeywordName> names;
  for (auto group : {ControlKeywords(), DataKeywords(), TextKeywords()})
    for (const PseudoKeyword& k : group) names.push_back({k.name, false});
  for (const PseudoKeyword& k : MacroKeywords()) names.push_back({k.name, true});
  return names;
}

bool LineEndsSource(std::string_view line) {
  // Most lines name no ".ENDP" in any case: they are let go without a copy.
  const auto names = [&](std::size_t at) {
    // The search loop's at + 4 < line.size() keeps these four reads in range: ".ENDP" alone has at
    // = 0 and size 5.
    for (std::size_t k = 1; k < 5; ++k)
      if (std::toupper(static_cast<unsigned char>(line[at + k])) != "ENDP"[k - 1]) return false;
    return true;
  };
  bool named = false;
  for (std::size_t at = line.find('.'); !named && at != std::string_view::npos && at + 4 < line.size();
       at = line.find('.', at + 1))
    named = names(at);
  // The quick test ignores quotes and comments, so a ".ENDP" behind ";" passes it; ScanLine gives
  // the real answer.
  if (!named) return false;
  std::string upper(line);
  UpperCaseLine(upper);
  return ScanLine(upper).endOfSource;
}

}  // namespace zq
