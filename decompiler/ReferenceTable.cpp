#include "decompiler/ReferenceTable.h"

#include <algorithm>

#include "core/InstructionTable.h"
#include "core/NibbleNumber.h"

namespace zq {
namespace {

// Targets that a position, or the operand bytes right behind it, can be asked
// about: p, p + 1 and p + 2 for p below the end of program memory.
constexpr int kIndexedTargets = kCellCount + 2;

}  // namespace

ProgramRange ProgramRangeOf(const CellStore& cells) {
  // Widened so that no start page or page count, however wild, overflows.
  const std::int64_t start = cells.startPage;
  std::int64_t lo = std::max<std::int64_t>(0, 100 * start);
  std::int64_t hi = 100 * (start + cells.pageCount);
  lo = std::min<std::int64_t>(lo, kCellCount);
  hi = std::clamp<std::int64_t>(hi, lo, kCellCount);
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

std::uint8_t OperandByte(const CellStore& cells, int address, int hi) {
  if (address >= hi) return 0xFF;
  return static_cast<std::uint8_t>(cells.cells[static_cast<std::size_t>(address)] & 0xFF);
}

ReferenceTable::ReferenceTable(const CellStore& cells, ProgramRange range)
    : range_(range), entryAt_(static_cast<std::size_t>(range.hi - range.lo), -1) {
  const InstructionTable& table = Instructions();
  entries_.reserve(entryAt_.size());
  for (int p = range.lo; p < range.hi; ++p) {
    const std::int32_t c = cells.cells[static_cast<std::size_t>(p)];
    if (c < 0 || c > 0xFF) continue;  // data and undefined marks are never commands
    const Instruction& instruction = table[static_cast<std::size_t>(c)];
    const std::uint8_t b1 = OperandByte(cells, p + 1, range.hi);
    const std::uint8_t b2 = OperandByte(cells, p + 2, range.hi);
    Reference entry{p, 0, ReferenceKind::Address};
    switch (instruction.operandKind) {
      case OperandKind::None:
        continue;
      case OperandKind::PageAddress:
        // Counted from the page of the operand byte, as the calculator and the
        // compiler do: for a command in a page's last cell that is the next page.
        entry.target = 100 * ((p + 1) / 100) + UnpackNibbleNumber(b1);
        break;
      case OperandKind::FullAddress:
        entry.target = 100 * UnpackNibbleNumber(b1) + UnpackNibbleNumber(b2);
        break;
      case OperandKind::ShortRegister:
        entry = {p, UnpackNibbleNumber(b1), ReferenceKind::ShortRegister};
        break;
      case OperandKind::LongRegister:
        entry = {p, 100 * UnpackNibbleNumber(b1) + UnpackNibbleNumber(b2),
                 ReferenceKind::LongRegister};
        break;
    }
    entryAt_[static_cast<std::size_t>(p - range.lo)] = static_cast<std::int32_t>(entries_.size());
    entries_.push_back(entry);
  }

  // Sources grouped by target (a counting sort, stable, so each group stays in
  // ascending source order).
  labelStart_.assign(kIndexedTargets + 1, 0);
  for (const Reference& e : entries_)
    if (e.kind == ReferenceKind::Address && e.target >= 0 && e.target < kIndexedTargets)
      ++labelStart_[static_cast<std::size_t>(e.target) + 1];
  for (std::size_t t = 0; t < kIndexedTargets; ++t) labelStart_[t + 1] += labelStart_[t];
  labelSources_.resize(static_cast<std::size_t>(labelStart_[kIndexedTargets]));
  std::vector<std::int32_t> next(labelStart_.begin(), labelStart_.end() - 1);
  for (const Reference& e : entries_)
    if (e.kind == ReferenceKind::Address && e.target >= 0 && e.target < kIndexedTargets)
      labelSources_[static_cast<std::size_t>(next[static_cast<std::size_t>(e.target)]++)] = e.source;
}

const Reference* ReferenceTable::BySource(int address) const {
  if (address < range_.lo || address >= range_.hi) return nullptr;
  const std::int32_t index = entryAt_[static_cast<std::size_t>(address - range_.lo)];
  return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)];
}

std::span<const std::int32_t> ReferenceTable::SourcesOf(int address) const {
  if (address < 0 || address >= kIndexedTargets) return {};
  const auto first = static_cast<std::size_t>(labelStart_[static_cast<std::size_t>(address)]);
  const auto last = static_cast<std::size_t>(labelStart_[static_cast<std::size_t>(address) + 1]);
  return std::span<const std::int32_t>(labelSources_).subspan(first, last - first);
}

}  // namespace zq
