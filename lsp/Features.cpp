/*
 * Answers an editor's questions about one document by joining two views of it: the words read from
 * a single line, and the names, cells and messages of the compilation. Positions arrive as
 * zero-based lines with UTF-16 columns, become cp1251 byte columns for the look-ups, and leave
 * again as UTF-16 ranges. Names and messages count lines from 1, so one is added or subtracted
 * wherever the two countings meet. Hover, definition, references and rename share a path: PlaceAt
 * finds the name under the cursor and the rest builds on that place. The register reference is
 * built once and shared by later requests.
 */
#include "lsp/Features.h"

#include <algorithm>
#include <map>

#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "compiler/SourceWords.h"
#include "compiler/Symbols.h"
#include "core/Cp1251.h"
#include "core/HexText.h"
#include "core/FunctionRegisterReference.h"
#include "core/FunctionRegisterTable.h"
#include "core/InstructionTable.h"
#include "lsp/CommandNotes.h"
#include "lsp/Json.h"

namespace zq::lsp {

using nlohmann::json;

namespace {

// The cp1251 forms of the lines a request looks at, converted once each.
class Lines {
 public:
  explicit Lines(const Document& d) : d_(d) {}
  // The reference stays good while other lines are added, because std::map does not move its
  // entries. Hover depends on this: it holds one line while PlaceAt asks for lines too.
  const Cp1251Line& operator[](int line) {
    auto it = lines_.find(line);
    if (it == lines_.end()) it = lines_.emplace(line, d_.Line(line)).first;
    return it->second;
  }
  // Column and length count cp1251 bytes, the units of words and name places. The end is
  // exclusive, so a word at column 4 of length 3 ends at the UTF-16 form of 7.
  Range Span(int line, int column, int length) {
    const Cp1251Line& l = (*this)[line];
    return {{line, l.Utf16At(column)}, {line, l.Utf16At(column + length)}};
  }

 private:
  // Held by reference, and converted lines are not refreshed: an instance must not outlive the
  // document or be kept across an edit.
  const Document& d_;
  std::map<int, Cp1251Line> lines_;
};

// Words cover half-open spans: column 4 with length 3 matches bytes 4 to 6, not 7. The result
// points into the caller's vector, which must stay alive as long as it is used.
const SourceWord* WordAt(const std::vector<SourceWord>& words, int byte) {
  for (const SourceWord& w : words)
    if (byte >= w.column && byte < w.column + w.length) return &w;
  return nullptr;
}

// The place of a name at the position, from the compilation.
const NamePlace* PlaceAt(const CompileContext& c, Lines& lines, Position at) {
  const int byte = lines[at.line].ByteAt(at.character);
  auto first = std::lower_bound(c.namePlaces.begin(), c.namePlaces.end(), at.line + 1,
                                [](const NamePlace& p, int line) { return p.line < line; });
  for (auto it = first; it != c.namePlaces.end() && it->line == at.line + 1; ++it)
    if (byte >= it->column && byte < it->column + it->length) return &*it;
  return nullptr;
}

std::string Utf8(std::string_view cp1251) { return Cp1251ToUtf8(cp1251); }

const FunctionRegisterReference& Registers() {
  // The first call builds the table and later calls reuse it; a function-local static is
  // initialised once even with several threads.
  static const FunctionRegisterReference reference = [] {
    FunctionRegisterReference r;
    r.BuildRegisterReference();
    return r;
  }();
  return reference;
}

std::string RegisterText(int number) {
  // The function registers are tested first, so a number in their range never reaches the plain
  // ranges below. A negative group marks a number in the range that has no function.
  if (number >= FunctionRegisterReference::kFirstRegister && number <= FunctionRegisterReference::kLastRegister) {
    const FunctionRegister r = Registers().Lookup(number);
    if (r.group >= 0) {
      std::string text = Utf8(r.description);
      if (!r.valueDescription.empty()) text += "\n\n" + Utf8(r.valueDescription);
      const std::string group = Utf8(Registers().GroupName(r.group));
      return group.empty() ? text : group + ": " + text;
    }
    return "Функциональный регистр без функции";
  }
  if (number < 1000) return "Десятичный регистр";
  if (number < 5096) return "Двоичный регистр";
  return "Регистр";
}

// Gives an empty string for None; both callers test for None first, so no dangling separator is
// written.
std::string OperandText(OperandKind kind) {
  switch (kind) {
    case OperandKind::PageAddress: return "адрес перехода на странице (1 байт)";
    case OperandKind::FullAddress: return "адрес перехода 0..9999 (2 байта)";
    case OperandKind::ShortRegister: return "регистр 0..99 (1 байт)";
    case OperandKind::LongRegister: return "регистр 0..9999 (2 байта)";
    case OperandKind::None: break;
  }
  return "";
}

std::string CommandText(int code) {
  const Instruction& in = InstructionByCode(static_cast<std::uint8_t>(code));
  std::string text = "**" + Utf8(in.latinName) + "** — код " + ListingHex(static_cast<std::uint8_t>(code));
  if (in.operandKind != OperandKind::None) text += ", операнд: " + OperandText(in.operandKind);
  const std::string note = CommandNote(code);
  if (!note.empty()) text += "\n\n" + note;
  return text;
}

// "Адреса 0010..0012: 51 12 0D" for a line that compiled to cells.
std::string CellsText(Document& d, int line) {
  const CompileContext& c = d.Compiled();
  // Lines are zero-based here, unlike in name places. A line past the compiled ones, or one that
  // made no cells, gives an empty text, which Hover takes as nothing to add.
  if (line < 0 || static_cast<std::size_t>(line) >= c.lineCells.size()) return "";
  const LineCells cells = c.lineCells[static_cast<std::size_t>(line)];
  if (cells.count <= 0) return "";
  // The last address is inclusive: first 10 with count 3 gives 10 + 3 - 1 = 12.
  std::string text = cells.count == 1 ? "Адрес " + std::to_string(cells.first)
                                      : "Адреса " + std::to_string(cells.first) + ".." +
                                            std::to_string(cells.first + cells.count - 1);
  text += ": ";
  const auto& store = d.Cells().cells;
  std::vector<std::uint8_t> bytes;
  // At most 64 bytes are listed to keep the hover short, though the address range above still
  // shows the full extent. Only the low byte of a cell is printed.
  for (int i = 0; i < cells.count && i < 64; ++i)
    bytes.push_back(static_cast<std::uint8_t>(store[static_cast<std::size_t>(cells.first + i)] & 0xFF));
  return text + SpacedHex(bytes);
}

// Labels and identifiers are looked up apart, and the place says which table to ask. Null means
// the name is used but not defined, which Hover reports as such.
const Symbol* SymbolOf(const CompileContext& c, const NamePlace& p) {
  auto& context = const_cast<CompileContext&>(c);  // the look-ups change nothing
  return p.label ? FindLabel(context, p.name) : FindIdentifier(context, p.name);
}

}  // namespace

// Turns compiler messages into editor marks, then adds one for an overflowed message list and one
// for each character that cp1251 lacks.
json Diagnostics(Document& d) {
  const CompileContext& c = d.Compiled();
  Lines lines(d);
  json out = json::array();
  const auto add = [&](Range range, int severity, const std::string& code, const std::string& text) {
    out.push_back(
        {{"range", ToJson(range)}, {"severity", severity}, {"code", code}, {"source", "zq"}, {"message", text}});
  };
  for (const Message& m : c.messages) {
    const int line = std::max(0, m.line - 1);
    std::string text = Utf8(MessageText(m.code));
    if (!m.text.empty()) text += " - " + Utf8(m.text);
    const Cp1251Line& l = lines[line];
    // Without a column the whole line is marked. With one, the mark runs from the column to the
    // end of its word: for a word at 8 of length 5 and a message at 10, that is 8 + 5 - 10 = 3
    // bytes. Outside a word it is one byte long.
    Range range{{line, 0}, {line, l.Utf16At(static_cast<int>(l.bytes.size()))}};
    if (m.column >= 0) {
      const std::vector<SourceWord> words = LineWords(l.bytes);
      const SourceWord* w = WordAt(words, m.column);
      range = lines.Span(line, m.column, w ? w->column + w->length - m.column : 1);
    }
    // Codes from 100 up are shown as warnings (2), lower ones as errors (1). The first four bytes
    // of the message text serve as the diagnostic's code.
    add(range, m.code >= 100 ? 2 : 1, text.substr(0, 4), text);
  }
  if (c.messagesOverflowed) add({{0, 0}, {0, 0}}, 1, "E001", Utf8(MessageText(kE001)));
  for (const auto& [line, column] : d.Missing())
    add(lines.Span(line, column, 1), 1, "cp1251", "Знака нет в кодировке cp1251: компилируется как \"?\"");
  return out;
}

json Hover(Document& d, Position at) {
  const CompileContext& c = d.Compiled();
  Lines lines(d);
  const Cp1251Line& line = lines[at.line];
  const std::vector<SourceWord> words = LineWords(line.bytes);
  const int byte = line.ByteAt(at.character);
  const SourceWord* w = WordAt(words, byte);
  std::string text;
  // A name known to the compilation wins over the word's own kind, since the compilation can also
  // give its value and defining line.
  if (const NamePlace* p = PlaceAt(c, lines, at)) {
    const Symbol* s = SymbolOf(c, *p);
    if (s) {
      text = (p->label ? "Метка **" : "Идентификатор **") + Utf8(s->name) + "** = " + std::to_string(s->value) +
             ", строка " + std::to_string(s->line);
    } else {
      text = "**" + Utf8(p->name) + "** не определено";
    }
  } else if (w && w->kind == WordKind::kCommand) {
    text = CommandText(w->code);
  } else if (w && (w->kind == WordKind::kRegister || w->kind == WordKind::kNumber)) {
    const std::string digits = line.bytes.substr(static_cast<std::size_t>(w->column),
                                                 static_cast<std::size_t>(w->length));
    const NumberRead n = ReadNumber(digits, 0);
    // A register word is explained for any value from 0, but a plain number only from
    // kFirstRegister up. A negative value from ReadNumber adds no text.
    if (n.value >= 0 && (w->kind == WordKind::kRegister || n.value >= FunctionRegisterReference::kFirstRegister))
      text = "Регистр " + std::to_string(n.value) + ": " + RegisterText(n.value);
  }
  const std::string cells = CellsText(d, at.line);
  if (!cells.empty()) text += (text.empty() ? "" : "\n\n") + cells;
  // Null tells the editor there is nothing to show. A line that made cells still gets a hover when
  // the cursor is on no word, but then without a range.
  if (text.empty()) return nullptr;
  json hover = {{"contents", {{"kind", "markdown"}, {"value", text}}}};
  if (w) hover["range"] = ToJson(lines.Span(at.line, w->column, w->length));
  return hover;
}

json Completion(Document& d, Position at) {
  const CompileContext& c = d.Compiled();
  json items = json::array();
  // What stands before the position decides between keywords, registers and the rest.
  const std::string_view utf8 = d.Utf8Line(at.line);
  // Walks back from the cursor over name characters and dots to find what has been typed. Letters
  // are raised first because the name test is applied to upper case. With the cursor after "A
  // .OR", the typed part is ".OR".
  const std::size_t end = Utf8Offset(utf8, at.character);
  std::size_t start = end;
  while (start > 0 &&
         (IsNameCharacter(static_cast<char>(std::toupper(static_cast<unsigned char>(utf8[start - 1])))) ||
          utf8[start - 1] == '.'))
    --start;
  const std::string_view typed = utf8.substr(start, end - start);
  // A leading digit can't begin a name, so only the function registers are offered.
  if (!typed.empty() && IsDecimalDigit(typed[0])) {
    for (const FunctionRegister& row : FunctionRegisterRows())
      items.push_back({{"label", std::to_string(row.number)}, {"kind", 12}, {"detail", RegisterText(row.number)}});
    return items;
  }
  for (const KeywordName& k : PseudoKeywordNames())
    items.push_back({{"label", "." + std::string(k.name)},
                     {"kind", k.macro ? 15 : 14},
                     {"detail", k.macro ? "макрос" : "псевдооператор"}});
  // A leading dot leaves only pseudo-operators and macros, so the commands and names below are
  // skipped.
  if (!typed.empty() && typed[0] == '.') return items;
  for (int code = 0; code < 256; ++code) {
    const Instruction& in = InstructionByCode(static_cast<std::uint8_t>(code));
    if (in.keyName[0] == '?') continue;
    std::string detail = ListingHex(static_cast<std::uint8_t>(code));
    if (in.operandKind != OperandKind::None) detail += ", " + OperandText(in.operandKind);
    items.push_back({{"label", Utf8(in.latinName)}, {"kind", 14}, {"detail", detail}});
  }
  // Labels that are used but not yet defined are left out, as they have no address to show.
  for (const Symbol& s : c.labels)
    if (s.flags & kSymbolDefined)
      items.push_back({{"label", Utf8(s.name)}, {"kind", 18}, {"detail", "метка, адрес " + std::to_string(s.value)}});
  for (const Symbol& s : c.identifiers)
    items.push_back(
        {{"label", Utf8(s.name)}, {"kind", 21}, {"detail", "идентификатор = " + std::to_string(s.value)}});
  return items;
}

namespace {

json Location(const std::string& uri, const Range& r) { return {{"uri", uri}, {"range", ToJson(r)}}; }

// Every place of the name at the position: definitions first when asked.
std::vector<const NamePlace*> PlacesOfName(const CompileContext& c, Lines& lines, Position at) {
  std::vector<const NamePlace*> out;
  const NamePlace* p = PlaceAt(c, lines, at);
  if (!p) return out;
  // The label flag must match as well as the name, so a label and an identifier spelled alike stay
  // separate. The places keep the compilation's order; no name at the position gives an empty
  // list.
  for (const NamePlace& q : c.namePlaces)
    if (q.label == p->label && q.name == p->name) out.push_back(&q);
  return out;
}

}  // namespace

json Definition(Document& d, const std::string& uri, Position at) {
  const CompileContext& c = d.Compiled();
  Lines lines(d);
  // The first place flagged as a definition answers; a name that is only used gives null.
  for (const NamePlace* p : PlacesOfName(c, lines, at))
    if (p->definition) return Location(uri, lines.Span(p->line - 1, p->column, p->length));
  return nullptr;
}

json References(Document& d, const std::string& uri, Position at, bool withDefinition) {
  const CompileContext& c = d.Compiled();
  Lines lines(d);
  json out = json::array();
  for (const NamePlace* p : PlacesOfName(c, lines, at))
    if (withDefinition || !p->definition) out.push_back(Location(uri, lines.Span(p->line - 1, p->column, p->length)));
  return out;
}

// Checks run from cheap to costly: a name at the position, the spelling of the new name, then a
// clash with existing ones. On success `refusal` is left untouched, so the caller must pass it in
// empty to tell the outcomes apart.
json Rename(Document& d, const std::string& uri, Position at, const std::string& newName, std::string& refusal) {
  const CompileContext& c = d.Compiled();
  Lines lines(d);
  const std::vector<const NamePlace*> places = PlacesOfName(c, lines, at);
  if (places.empty()) {
    refusal = "Здесь нет метки или идентификатора";
    return nullptr;
  }
  std::string upper = newName;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The empty test must come first, as upper[0] is read later in the same expression.
  const bool good = !upper.empty() && upper.size() <= kNameLength && !IsDecimalDigit(upper[0]) &&
                    std::all_of(upper.begin(), upper.end(), IsNameCharacter);
  if (!good) {
    refusal = "Недопустимое имя \"" + newName + "\": латинские буквы, цифры и \"_\", не с цифры, до 32 знаков";
    return nullptr;
  }
  auto& context = const_cast<CompileContext&>(c);  // the look-ups change nothing
  // Comparison is in upper case, so changing only the letter case of a name is not a clash with
  // itself. Otherwise the new name must be free as both a label and an identifier.
  if (upper != places.front()->name && (FindLabel(context, upper) || FindIdentifier(context, upper))) {
    refusal = "Имя \"" + newName + "\" уже занято";
    return nullptr;
  }
  json edits = json::array();
  // The edits carry the new name as typed, not its upper-case form.
  for (const NamePlace* p : places)
    edits.push_back({{"range", ToJson(lines.Span(p->line - 1, p->column, p->length))}, {"newText", newName}});
  return {{"changes", {{uri, edits}}}};
}

// Lists the defined names first and the .ORG lines after them as sections, so the result is not in
// source order.
json DocumentSymbols(Document& d) {
  const CompileContext& c = d.Compiled();
  Lines lines(d);
  json out = json::array();
  for (const NamePlace& p : c.namePlaces) {
    if (!p.definition) continue;
    const Range r = lines.Span(p.line - 1, p.column, p.length);
    out.push_back(
        {{"name", Utf8(p.name)}, {"kind", p.label ? 12 : 14}, {"range", ToJson(r)}, {"selectionRange", ToJson(r)}});
  }
  for (int line = 0; line < d.LineCount(); ++line) {
    const std::string_view text = d.Utf8Line(line);
    // A line without a dot can't hold .ORG, so it is passed over before the cp1251 conversion.
    if (text.find('.') == std::string_view::npos) continue;
    if (LineEndsSource(lines[line].bytes)) break;  // no section after the source's end
    for (const SourceWord& w : LineWords(lines[line].bytes)) {
      if (w.kind != WordKind::kPseudoOperator || w.length != 4) continue;
      std::string word = lines[line].bytes.substr(static_cast<std::size_t>(w.column), 4);
      for (char& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (word != ".ORG") continue;
      const Range r = lines.Span(line, 0, static_cast<int>(lines[line].bytes.size()));
      out.push_back(
          {{"name", Utf8(lines[line].bytes)}, {"kind", 2}, {"range", ToJson(r)}, {"selectionRange", ToJson(r)}});
    }
  }
  return out;
}

// The order is a contract: SemanticTokens sends indexes into this list, so 3 is a label and 4 a
// variable. Reordering it means changing the numbers there.
json SemanticTokenTypes() {
  return {"keyword", "macro", "function", "label", "variable", "number", "string", "comment", "parameter"};
}

json SemanticTokens(Document& d) {
  const CompileContext& c = d.Compiled();
  auto& context = const_cast<CompileContext&>(c);  // the look-ups change nothing
  json data = json::array();
  int lastLine = 0, lastStart = 0;
  const auto push = [&](int line, int start, int length, int type) {
    data.push_back(line - lastLine);
    data.push_back(line == lastLine ? start - lastStart : start);
    data.push_back(length);
    data.push_back(type);
    data.push_back(0);
    lastLine = line;
    lastStart = start;
  };
  bool afterEnd = false;  // the compiler reads no line after the one that ends the source
  for (int line = 0; line < d.LineCount(); ++line) {
    const Cp1251Line l = d.Line(line);
    if (afterEnd) {
      if (!l.bytes.empty()) push(line, 0, l.Utf16At(static_cast<int>(l.bytes.size())), 7);
      continue;
    }
    // Set only after the test above, so the line that ends the source is still coloured word by
    // word and the lines after it become comments.
    afterEnd = LineEndsSource(l.bytes);
    for (const SourceWord& w : LineWords(l.bytes)) {
      int type = -1;
      switch (w.kind) {
        case WordKind::kCommand: type = 0; break;
        case WordKind::kPseudoOperator: type = 1; break;
        case WordKind::kMacro: type = 2; break;
        case WordKind::kLabel:
        case WordKind::kIdentifier: {
          // The compilation knows which a name is; the line alone guesses.
          std::string name = l.bytes.substr(static_cast<std::size_t>(w.column), static_cast<std::size_t>(w.length));
          for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
          // An identifier wins if the name is in both tables. A name in neither falls back on the
          // kind the line suggests.
          type = FindIdentifier(context, name) ? 4
                 : FindLabel(context, name)    ? 3
                 : w.kind == WordKind::kLabel  ? 3
                                               : 4;
          break;
        }
        case WordKind::kNumber: type = 5; break;
        case WordKind::kString: type = 6; break;
        case WordKind::kComment: type = 7; break;
        case WordKind::kRegister: type = 8; break;
        case WordKind::kRejected: break;
      }
      if (type < 0) continue;
      // The length is the difference of two UTF-16 columns, not the word's byte count.
      const int start = l.Utf16At(w.column);
      push(line, start, l.Utf16At(w.column + w.length) - start, type);
    }
  }
  return {{"data", data}};
}

json FoldingRanges(Document& d) {
  // A run of two or more comment lines folds, as does each block of code
  // between empty lines.
  json out = json::array();
  int start = -1;
  // Runs one step past the last line with an empty text, which counts as blank and so closes a
  // block that reaches the end of the document.
  for (int line = 0; line <= d.LineCount(); ++line) {
    const std::string_view text = line < d.LineCount() ? d.Utf8Line(line) : std::string_view();
    const bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
    if (!blank && start < 0) start = line;
    if ((blank || line == d.LineCount()) && start >= 0) {
      if (line - 1 > start) out.push_back({{"startLine", start}, {"endLine", line - 1}});
      start = -1;
    }
  }
  return out;
}

}  // namespace zq::lsp
