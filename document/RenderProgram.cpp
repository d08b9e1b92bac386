// Program memory: one line per cell in the listing, ten cells per row in HTML,
// each followed by the ADD and XOR checksums.
#include <algorithm>  // std::clamp, std::find

#include "core/CodePage866.h"
#include "core/Cp1251.h"
#include "core/InstructionTable.h"
#include "core/ProgramCells.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"

namespace zq::render {

namespace {

constexpr int kCommandField = 16;  // width of the listing's command column
constexpr int kCellsPerRow = 10;   // HTML table row

// The cells that the image loaded: addresses [begin, end).
struct LoadedRange {
  int begin = 0;
  int end = 0;
};

LoadedRange Loaded(const CellStore& store) {
  int begin = std::clamp(store.startPage, 0, kPageCount - 1) * kCellsPerPage;
  int end = std::min(begin + std::max(store.pageCount, 0) * kCellsPerPage, kCellCount);
  return {begin, end};
}

int OperandCount(const Instruction& instruction) { return std::clamp(instruction.operandCount, 0, 2); }

// A form's text, up to its terminator and never beyond its slot.
std::string_view Form(const char (&slot)[24]) {
  return {slot, static_cast<std::size_t>(std::find(slot, slot + sizeof slot, '\0') - slot)};
}

std::uint8_t LowByte(std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// A character written inside an HTML page: the four markup characters as
// entities, so that text data cannot change the page.
void PutHtmlCharacter(Line& line, char c) {
  switch (c) {
    case '<': line.Put("&lt;"); break;
    case '>': line.Put("&gt;"); break;
    case '&': line.Put("&amp;"); break;
    case '"': line.Put("&quot;"); break;
    default: line.Put(c); break;
  }
}

void AppendChecksum(std::string& out, std::string_view label, std::int64_t value, std::string_view end) {
  out += label;
  AppendNumber(out, value);
  out += end;
}

constexpr std::string_view kSpaces = "                ";  // as wide as the command field

void ListingLines(const CellStore& store, LoadedRange range, std::string& out) {
  const auto& cells = store.cells;
  int pending = 0;
  for (int a = range.begin; a < range.end; ++a) {
    const std::int32_t v = cells[a];
    const std::uint8_t b = LowByte(v);
    Line line;
    line.Digits<4>(static_cast<unsigned>(a)).Put(" \t").Hex2(b).Put("h \t");
    if (v >= 0 && v <= 255) {
      if (pending > 0) {
        --pending;
        line.Put(kSpaces);
      } else {
        const Instruction& instruction = InstructionByCode(b);
        const std::string_view name = Form(instruction.latinName);
        const int operands = OperandCount(instruction);
        line.Put(name).Put(' ');
        // a + operands is at most 10001: the wrap cells repeat cells 0 and 1.
        for (int k = 1; k <= operands; ++k) line.Hex2(LowByte(cells[a + k]));
        const int used = static_cast<int>(name.size()) + 2 * operands;
        if (used < kCommandField) line.Put(kSpaces.substr(0, static_cast<std::size_t>(kCommandField - used)));
        pending = operands;
      }
    } else if (v >= 256 && v <= 767) {
      line.Hex2(b).Put("h             ");
    } else {
      line.Hex2(b).Put("h ?           ");
    }
    line.Put("\t;").Put(static_cast<char>(Cp866ToCp1251Listing(b))).Put("\r\n");
    line.AppendTo(out);
  }
}

void PutRowLabel(Line& line, int a, int n) {
  if (a < 10) line.Put('0');
  if (a < 100 && n > 100) line.Put('0');
  if (a < 1000 && n > 1000) line.Put('0');
  line.Number(static_cast<std::uint64_t>(a));
}

void HtmlCells(const CellStore& store, LoadedRange range, std::string& out) {
  const auto& cells = store.cells;
  const int n = range.end - range.begin;
  int pending = 0;
  for (int i = 0; i < n; ++i) {
    const int a = range.begin + i;
    const std::int32_t v = cells[a];
    const std::uint8_t b = LowByte(v);
    Line line;
    if (i % kCellsPerRow == 0) {
      line.Put("<TR>\r\n<TD>");
      PutRowLabel(line, a, n);
      line.Put("</TD>\r\n");
    }
    line.Put("<TD>");
    if (v >= 0 && v <= 255) {
      if (pending > 0) {
        --pending;
        line.Hex2(b);
      } else {
        const Instruction& instruction = InstructionByCode(b);
        line.Put(Form(instruction.displayName));
        pending = OperandCount(instruction);
      }
    } else if (v >= 256 && v <= 511) {
      line.Hex2(b).Put('h');
    } else if (v >= 512 && v <= 767) {
      line.Hex2(b).Put('h');
      if (b >= 0x20) {
        line.Put(" '");
        PutHtmlCharacter(line, static_cast<char>(Cp866ToCp1251(b)));
        line.Put('\'');
      }
    } else {
      line.Hex2(b).Put("h ?");
    }
    line.Put("</TD>\r\n");
    if ((i + 1) % kCellsPerRow == 0) line.Put("</TR>\r\n\r\n");
    line.AppendTo(out);
  }
}

}  // namespace

void ProgramListing(const RenderInput& in, std::string& out, bool html) {
  // An image without a whole cell renders as nothing at all.
  const bool empty = in.image.Length() < 2;
  LoadProgramCells(in.image, in.stores.cells);
  if (empty) return;
  const CellStore& store = in.stores.cells;
  const Checksums sums = ProgramChecksums(store);
  const LoadedRange range = Loaded(store);
  const auto cellCount = static_cast<std::size_t>(range.end - range.begin);

  if (!html) {
    out.reserve(out.size() + cellCount * 48 + 80);
    ListingLines(store, range, out);
    AppendChecksum(out, "; Контрольная сумма ADD "_cp, sums.add, "\r\n");
    AppendChecksum(out, "; Контрольная сумма XOR "_cp, sums.exclusiveOr, "\r\n");
    return;
  }
  out.reserve(out.size() + cellCount * 24 + 512);
  AppendHtmlHead(out);
  out += "<TR>\r\n<TD>&nbsp;</TD>\r\n";
  for (char digit = '0'; digit <= '9'; ++digit) {
    out += "<TD>";
    out.push_back(digit);
    out += "</TD>\r\n";
  }
  out += "</TR>\r\n\r\n";
  HtmlCells(store, range, out);
  out += "</TBODY></TABLE>\r\n\r\n";
  AppendChecksum(out, "<P>Контрольная сумма ADD "_cp, sums.add, "\r\n</P>\r\n");
  AppendChecksum(out, "<P>Контрольная сумма XOR "_cp, sums.exclusiveOr, "\r\n</P>\r\n");
  out += "</BODY></HTML>\r\n";
}

}  // namespace zq::render
