#include "decompiler/Decompile.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/Cp1251.h"
#include "core/FunctionRegisterReference.h"
#include "core/InstructionTable.h"
#include "decompiler/ReferenceTable.h"
#include "decompiler/SourceFormat.h"

namespace zq {
namespace {

using namespace source_format;

constexpr int kHexBytesPerLine = 11;
constexpr std::int32_t kHexDataFirst = 256;    // mark 1
constexpr std::int32_t kTextDataFirst = 512;   // mark 2
constexpr std::int32_t kUndefinedFirst = 768;  // marks 3 and above

// The Latin spellings with their lengths, so that writing one costs no scan.
std::array<std::string_view, 256> Mnemonics(const InstructionTable& table) {
  std::array<std::string_view, 256> names;
  for (std::size_t code = 0; code < names.size(); ++code) names[code] = table[code].latinName;
  return names;
}

// The operand as the source writes it: A and the address for a jump, the bare
// number for a register.
void AppendOperand(std::string& out, const Reference& entry) {
  if (entry.kind == ReferenceKind::Address) out.push_back('A');
  AppendDecimal(out, entry.target);
}

}  // namespace

std::string Decompile(const CellStore& cells, std::string_view title, const FunctionRegisterReference& registers) {
  const ProgramRange range = ProgramRangeOf(cells);
  const ReferenceTable references(cells, range);
  const InstructionTable& table = Instructions();
  const std::array<std::string_view, 256> mnemonics = Mnemonics(table);

  std::string out;
  out.reserve(static_cast<std::size_t>(range.hi - range.lo) * 24 + title.size() + 64);
  out.append(".CHARSET 1251\r\n\r\n");
  out.append("; Файл "_cp);
  AppendTitle(out, title);
  out.append("\r\n.ORG ");
  AppendDecimal(out, range.origin);
  out.append("\r\n");

  int hexOnLine = 0;  // bytes on the open .DB line, 0 when none is open
  int toSkip = 0;     // operand positions of the last command still to pass
  for (int p = range.lo; p < range.hi; ++p) {
    if (toSkip > 0) {
      --toSkip;
      continue;
    }

    const std::int32_t v = cells.cells[static_cast<std::size_t>(p)];
    const auto b = static_cast<std::uint8_t>(v & 0xFF);
    const bool hexData = v >= kHexDataFirst && v < kTextDataFirst;

    // An open hex line ends before anything else; a label line precedes the item.
    const std::span<const std::int32_t> sources = references.SourcesOf(p);
    if (hexOnLine > 0 && (!hexData || !sources.empty())) {
      out.append("\r\n");
      hexOnLine = 0;
    }
    if (!sources.empty()) {
      out.append("\r\nA");
      AppendDecimal(out, p);
      out.append(":\t ; с адреса "_cp);
      for (std::size_t i = 0; i < sources.size(); ++i) {
        if (i > 0) out.append(", ");
        AppendDecimal(out, sources[i]);
      }
      out.append("\r\n");
    }

    if (hexData) {
      out.append(hexOnLine == 0 ? "\t.DB " : ", ");
      AppendByteHex(out, b);
      out.push_back('h');
      if (++hexOnLine == kHexBytesPerLine) {
        out.append("\r\n");
        hexOnLine = 0;
      }
      continue;
    }

    out.push_back('\t');
    if (v >= kTextDataFirst && v < kUndefinedFirst) {
      out.append(".DB ");
      AppendByteHex(out, b);
      out.append("h \t; ");
      if (b < 0x20) {
        if (b < 0x10) out.push_back('0');
        AppendHexDigits(out, b);
        out.append("h ");
      } else {
        out.push_back(static_cast<char>(b));
      }
    } else if (v < 0 || v >= kUndefinedFirst) {
      out.append(".DB ");
      AppendByteHex(out, b);
      out.append("h \t; ");
      AppendHexDigits(out, static_cast<std::uint32_t>(v));
      out.append("h ?");
    } else {
      const Instruction& instruction = table[b];
      const int n = instruction.operandCount;
      const std::optional<Reference> entry = references.BySource(p);
      const bool collision = (n >= 1 && references.IsAddressed(p + 1)) || (n == 2 && references.IsAddressed(p + 2));
      if (collision) {
        // A label falls inside the command: write its code as data so that the
        // label can stand on the operand byte, decoded on its own below.
        out.append(".DB ");
        AppendByteHex(out, b);
        out.append("h\t; ");
        out.append("Код команды "_cp);
        out.append(mnemonics[b]);
        if (entry) {
          out.push_back(' ');
          AppendOperand(out, *entry);
        }
      } else {
        out.append(mnemonics[b]);
        if (instruction.operandKind != OperandKind::None && entry) {
          out.push_back(' ');
          AppendOperand(out, *entry);
          if (entry->kind == ReferenceKind::Address && (entry->target < range.lo || entry->target >= range.hi))
            out.append("\t; ERROR - Переход за границы программы"_cp);
          if (entry->kind == ReferenceKind::LongRegister) AppendRegisterComment(out, registers, entry->target);
          toSkip = n;
        }
      }
    }
    out.append("\r\n");
  }
  out.append("\r\n.END \r\n");
  return out;
}

}  // namespace zq
