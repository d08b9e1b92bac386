#include "decompiler/DecompileExact.h"

#include <algorithm>  // std::clamp
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "core/FunctionRegisterReference.h"
#include "core/InstructionTable.h"
#include "core/NibbleNumber.h"
#include "decompiler/ReferenceTable.h"
#include "decompiler/SourceFormat.h"

namespace zq {
namespace {

using namespace source_format;

constexpr int kHexBytesPerLine = 11;
constexpr int kUnmarkedPerLine = 16;           // cells named on one comment line
constexpr int kLastPage = 99;                  // where the compiler puts an empty program
constexpr std::int32_t kHexDataFirst = 256;    // mark 1
constexpr std::int32_t kTextDataFirst = 512;   // mark 2
constexpr std::int32_t kUndefinedFirst = 768;  // marks 3 and above

// How .TEXT writes the calculator's byte b between its quotes, or an empty view
// when it cannot: it turns other control characters into blanks, a ";" ends the
// line wherever it stands, and of the letters above 7Fh only those of cp1251
// that it converts reach the calculator's code page.
struct TextForm {
  char chars[2] = {};
  int length = 0;
};
TextForm TextFormOf(std::uint8_t b) {
  auto one = [](int c) { return TextForm{{static_cast<char>(c), 0}, 1}; };
  auto escaped = [](char c) { return TextForm{{'\\', c}, 2}; };
  switch (b) {
    case 0x00: return escaped('0');
    case 0x09: return escaped('t');
    case 0x0A: return escaped('n');
    case 0x0D: return escaped('r');
    case '"': return escaped('"');
    case '\\': return escaped('\\');
    case ';': return {};
    case 0xF0: return one(0xA8);  // Ё
    case 0xF1: return one(0xB8);  // ё
    default: break;
  }
  if (b >= 0x20 && b <= 0x7F) return one(b);
  if (b >= 0x80 && b <= 0xAF) return one(b + 0x40);
  if (b >= 0xE0 && b <= 0xEF) return one(b + 0x10);
  return {};
}

// A one-byte operand (page offset or short register) that the compiler writes
// as this very byte: a nibble number's low digit is decimal, but for FAh..FFh.
bool NibbleWritten(std::uint8_t b) { return (b & 0x0F) <= 9 || b >= 0xFA; }
bool PackedDecimal(std::uint8_t b) { return (b >> 4) <= 9 && (b & 0x0F) <= 9; }

struct OperandForm {
  bool written = false;   // the compiler writes exactly the operand bytes back
  bool needsHex = false;  // only with hexadecimal addressing (.OPT 1)
};

// Whether the operand bytes behind the command at p come back from its number.
OperandForm OperandFormAt(const CellStore& cells, int p, const Instruction& instruction, const Reference& entry) {
  const auto byteAt = [&cells](int a) { return static_cast<std::uint8_t>(cells.cells[static_cast<std::size_t>(a)]); };
  switch (instruction.operandKind) {
    case OperandKind::PageAddress:
    case OperandKind::ShortRegister: {
      const std::uint8_t b = byteAt(p + 1);
      const bool inMemory = instruction.operandKind != OperandKind::PageAddress || entry.target < kCellCount;
      return {NibbleWritten(b) && inMemory, b >= 0xA0};
    }
    case OperandKind::FullAddress:
    case OperandKind::LongRegister: return {PackedDecimal(byteAt(p + 1)) && PackedDecimal(byteAt(p + 2)), false};
    case OperandKind::None: break;
  }
  return {};
}

// The operand that a command stands for while its own operand bytes are written
// again behind it: its number where that writes them, else the smallest there is.
std::int32_t StandInOperand(const Instruction& instruction, const Reference& entry, OperandForm form, int p) {
  if (form.written) return entry.target;
  if (instruction.operandKind == OperandKind::PageAddress) return 100 * ((p + 1) / 100);
  return 0;
}

void AppendOperand(std::string& out, const Reference& entry) {
  if (entry.kind == ReferenceKind::Address) out.push_back('A');
  AppendDecimal(out, entry.target);
}

// The ordinary form of a cell that no statement writes with its mark: its byte
// as hex data, and what the cell held in the comment.
void AppendUnmarked(std::string& out, std::int32_t v, std::uint8_t b, std::string_view mnemonic,
                    std::optional<Reference> entry) {
  out.append(".DB ");
  AppendByteHex(out, b);
  if (v >= kTextDataFirst && v < kUndefinedFirst) {
    out.append("h \t; ");
    if (b < 0x10) out.push_back('0');
    AppendHexDigits(out, b);
    out.append("h ");
    return;
  }
  if (v < 0 || v >= kUndefinedFirst) {
    out.append("h \t; ");
    AppendHexDigits(out, static_cast<std::uint32_t>(v));
    out.append("h ?");
    return;
  }
  out.append("h\t; ");
  out.append("Код команды "_cp);
  out.append(mnemonic);
  if (entry) {
    out.push_back(' ');
    AppendOperand(out, *entry);
  }
}

// The comment lines that name the cells losing their mark, runs as first-last.
void AppendUnmarkedComment(std::string& out, const std::vector<int>& cells) {
  int onLine = 0;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t j = i;
    while (j + 1 < cells.size() && cells[j + 1] == cells[j] + 1) ++j;
    out.append(onLine == 0 ? "; Разметка не записывается в тексте, байт сохраняется: ячейки "_cp : ", ");
    AppendDecimal(out, cells[i]);
    if (j > i) {
      out.push_back('-');
      AppendDecimal(out, cells[j]);
    }
    if (++onLine == kUnmarkedPerLine) {
      out.append("\r\n");
      onLine = 0;
    }
    i = j + 1;
  }
  if (onLine > 0) out.append("\r\n");
}

}  // namespace

ExactSource DecompileExact(const CellStore& cells, std::string_view title,
                           const FunctionRegisterReference& registers) {
  const ProgramRange range = ProgramRangeOf(cells);
  const ReferenceTable references(cells, range);
  const InstructionTable& table = Instructions();
  ExactSource result;

  auto appendSources = [&references](std::string& out, int address) {
    const std::span<const std::int32_t> sources = references.SourcesOf(address);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (i > 0) out.append(", ");
      AppendDecimal(out, sources[i]);
    }
  };

  std::string body;
  body.reserve(static_cast<std::size_t>(range.hi - range.lo) * 24 + 64);
  std::string names;    // identifiers for the addresses inside commands, defined before any use
  std::string patches;  // cells written again at the end, the last first
  bool needsHex = false;
  int hexOnLine = 0;  // bytes on the open .DB line, 0 when none is open
  int toSkip = 0;     // operand positions of the last command still to pass
  std::string item;   // the statement of the position, without its tab and line end
  std::string last;   // the statement of the last position, when it wrote that one cell alone
  int lastAt = -1;
  for (int p = range.lo; p < range.hi; ++p) {
    if (toSkip > 0) {
      --toSkip;
      continue;
    }
    const std::int32_t v = cells.cells[static_cast<std::size_t>(p)];
    const auto b = static_cast<std::uint8_t>(v & 0xFF);
    const bool hexData = v >= kHexDataFirst && v < kTextDataFirst;
    const bool addressed = references.IsAddressed(p);
    if (hexOnLine > 0 && (!hexData || addressed)) {
      body.append("\r\n");
      hexOnLine = 0;
    }
    if (addressed) {
      body.append("\r\nA");
      AppendDecimal(body, p);
      body.append(":\t ; с адреса "_cp);
      appendSources(body, p);
      body.append("\r\n");
    }

    item.clear();
    bool single = true;  // the statement writes this one cell
    const Instruction& instruction = table[b];
    const std::string_view mnemonic = instruction.latinName;
    // A command code that only an operand writes (F0h, F5h, FFh; a command whose
    // own operand would lie past the program): written at the end as the
    // operand of P M in the cell before, which is then written again.
    auto patch = [&]() {
      if (p == range.lo || !NibbleWritten(b)) {
        result.unmarkedCells.push_back(p);
        return;
      }
      // The command before, when it takes one operand byte, writes both cells
      // itself; otherwise P M does, and the cell before is written again.
      const std::int32_t before = cells.cells[static_cast<std::size_t>(p - 1)];
      const int n = UnpackNibbleNumber(b);
      const bool oneByte = before >= 0 && before < kHexDataFirst &&
                           table[static_cast<std::size_t>(before)].operandCount == 1;
      const bool pageJump = oneByte &&
                            table[static_cast<std::size_t>(before)].operandKind == OperandKind::PageAddress;
      const int operand = pageJump ? 100 * (p / 100) + n : n;
      if (!(oneByte && operand < kCellCount) && lastAt != p - 1) {
        result.unmarkedCells.push_back(p);
        return;
      }
      std::string lines = "\t.ORG ";
      AppendDecimal(lines, p - 1);
      lines.append("\r\n\t");
      if (oneByte && operand < kCellCount) {
        lines.append(table[static_cast<std::size_t>(before)].latinName);
        lines.push_back(' ');
        AppendDecimal(lines, operand);
      } else {
        lines.append("P M ");
        AppendDecimal(lines, n);
      }
      lines.append("\t; ячейка "_cp);
      AppendDecimal(lines, p);
      lines.append(": ");
      AppendByteHex(lines, b);
      lines.append("h\r\n");
      if (!(oneByte && operand < kCellCount)) {
        lines.append("\t.ORG ");
        AppendDecimal(lines, p - 1);
        lines.append("\r\n\t");
        lines.append(last);
        lines.append("\r\n");
      }
      patches.insert(0, lines);
      needsHex = needsHex || b >= 0xA0;
    };

    if (hexData) {
      body.append(hexOnLine == 0 ? "\t.DB " : ", ");
      AppendByteHex(body, b);
      body.push_back('h');
      if (++hexOnLine == kHexBytesPerLine) {
        body.append("\r\n");
        hexOnLine = 0;
      }
      item.append(".DB ");
      AppendByteHex(item, b);
      item.push_back('h');
      last = item;
      lastAt = p;
      continue;
    }

    if (v >= kTextDataFirst && v < kUndefinedFirst) {
      const TextForm form = TextFormOf(b);
      if (form.length > 0) {
        item.append(".TEXT \"");
        item.append(form.chars, static_cast<std::size_t>(form.length));
        item.push_back('"');
      } else {
        result.unmarkedCells.push_back(p);
        AppendUnmarked(item, v, b, mnemonic, std::nullopt);
      }
    } else if (v < 0 || v >= kUndefinedFirst) {
      result.unmarkedCells.push_back(p);
      AppendUnmarked(item, v, b, mnemonic, std::nullopt);
    } else if (instruction.keyName[0] == '?') {
      patch();
      item.append(mnemonic);
    } else if (instruction.operandKind == OperandKind::None) {
      item.append(mnemonic);
    } else {
      const int n = instruction.operandCount;
      const Reference entry = *references.BySource(p);
      if (p + n >= range.hi) {
        // Written whole, the command would carry the program into another page.
        patch();
        AppendUnmarked(item, v, b, mnemonic, entry);
      } else {
        const OperandForm form = OperandFormAt(cells, p, instruction, entry);
        bool own = form.written;
        for (int k = 1; k <= n; ++k) {
          const std::int32_t operand = cells.cells[static_cast<std::size_t>(p + k)];
          own = own && operand >= 0 && operand < kHexDataFirst;
        }
        const std::int32_t number = StandInOperand(instruction, entry, form, p);
        needsHex = needsHex || (form.written && form.needsHex);
        item.append(mnemonic);
        item.push_back(' ');
        const bool inside = entry.target >= range.lo && entry.target < range.hi;
        single = false;
        if (own) {
          if (entry.kind == ReferenceKind::Address && inside) item.push_back('A');
          AppendDecimal(item, number);
          if (entry.kind == ReferenceKind::Address && !inside) item.append("\t; Переход за границы программы"_cp);
          if (entry.kind == ReferenceKind::LongRegister) AppendRegisterComment(item, registers, entry.target);
          toSkip = n;
          // An address inside the command cannot carry a label: it is named
          // before any use instead.
          for (int k = 1; k <= n; ++k) {
            if (!references.IsAddressed(p + k)) continue;
            names.push_back('A');
            AppendDecimal(names, p + k);
            names.append(" .EQU ");
            AppendDecimal(names, p + k);
            names.append("\t; с адреса "_cp);
            appendSources(names, p + k);
            names.append("\r\n");
          }
        } else {
          // The operand bytes are not this command's own: written here and
          // again, as what they are, from the next cell on.
          AppendDecimal(item, number);
          item.append("\t; Код команды "_cp);
          item.append(mnemonic);
          item.push_back(' ');
          AppendOperand(item, entry);
          item.append("\r\n\t.ORG ");
          AppendDecimal(item, p + 1);
          item.append("\t; байты операнда - отдельно"_cp);
        }
      }
    }
    body.push_back('\t');
    body.append(item);
    body.append("\r\n");
    if (single) last = item;
    lastAt = single ? p : -1;
  }
  if (!patches.empty()) {
    // A label defined here is the table's last, so that no .ORG below moves
    // the program's last label (an .ORG moves a label defined at the address
    // it leaves, when that is the last one defined).
    body.append("\r\nAGAIN:\t; ячейки, которые пишет только операнд команды в ячейке перед ними\r\n"_cp);
    body.append(patches);
  }
  body.append("\r\n.END \r\n");

  const int startPage = std::clamp(cells.startPage, 0, kLastPage);
  result.startPageLost = range.lo == range.hi && startPage != kLastPage;
  std::sort(result.unmarkedCells.begin(), result.unmarkedCells.end());

  std::string& out = result.text;
  out.reserve(body.size() + names.size() + title.size() + 128 + 16 * result.unmarkedCells.size());
  out.append(".CHARSET 1251\r\n\r\n");
  out.append("; Файл "_cp);
  AppendTitle(out, title);
  out.append("\r\n");
  AppendUnmarkedComment(out, result.unmarkedCells);
  if (result.startPageLost) {
    out.append("; Начальная страница пустой программы не записывается в тексте: "_cp);
    AppendDecimal(out, startPage);
    out.append("\r\n");
  }
  if (needsHex) out.append(".OPT 1\r\n");
  out.append(names);
  out.append(".ORG ");
  AppendDecimal(out, 100 * startPage);
  out.append("\r\n");
  out.append(body);
  return result;
}

}  // namespace zq
