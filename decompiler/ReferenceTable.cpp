#include "decompiler/ReferenceTable.h"

#include <algorithm>
#include <array>

#include "core/InstructionTable.h"

namespace zq {
namespace {

// Targets that a position, or the operand bytes right behind it, can be asked
// about: p, p + 1 and p + 2 for p below the end of program memory.
constexpr int kIndexedTargets = kCellCount + 2;

// The nibble reading of every byte, 10 × high + low (FFh reads as 165).
constexpr std::array<std::uint8_t, 256> kNibbleValue = [] {
  std::array<std::uint8_t, 256> values{};
  for (int b = 0; b < 256; ++b)
    values[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(10 * (b >> 4) + (b & 0x0F));
  return values;
}();

}  // namespace

ProgramRange ProgramRangeOf(const CellStore& cells) {
  // Widened so that no start page or page count, however wild, overflows.
  const std::int64_t start = cells.startPage;
  const std::int64_t origin = std::max<std::int64_t>(0, 100 * start);
  const std::int64_t lo = std::min<std::int64_t>(origin, kCellCount);
  const std::int64_t hi = std::clamp<std::int64_t>(100 * (start + cells.pageCount), lo, kCellCount);
  return {static_cast<int>(lo), static_cast<int>(hi), origin};
}

std::uint8_t OperandByte(const CellStore& cells, int address, int hi) {
  if (address >= hi) return 0xFF;
  return static_cast<std::uint8_t>(cells.cells[static_cast<std::size_t>(address)] & 0xFF);
}

ReferenceTable::ReferenceTable(const CellStore& cells, ProgramRange range)
    : range_(range),
      targetAt_(static_cast<std::size_t>(range.hi - range.lo), 0),
      kindAt_(static_cast<std::size_t>(range.hi - range.lo), kNoEntry) {
  const InstructionTable& table = Instructions();
  // Address entries by target, counted while scanning for the index below.
  labelStart_.assign(kIndexedTargets + 1, 0);
  for (int p = range.lo; p < range.hi; ++p) {
    const std::int32_t c = cells.cells[static_cast<std::size_t>(p)];
    if (c < 0 || c > 0xFF) continue;  // data and undefined marks are never commands
    const OperandKind operandKind = table[static_cast<std::size_t>(c)].operandKind;
    if (operandKind == OperandKind::None) continue;
    const int n1 = kNibbleValue[OperandByte(cells, p + 1, range.hi)];
    const int n2 = kNibbleValue[OperandByte(cells, p + 2, range.hi)];
    std::int32_t target = 0;
    ReferenceKind kind = ReferenceKind::Address;
    switch (operandKind) {
      case OperandKind::None: break;
      case OperandKind::PageAddress:
        // Counted from the page of the operand byte, as the calculator and the
        // compiler do: for a command in a page's last cell that is the next page.
        target = 100 * ((p + 1) / 100) + n1;
        break;
      case OperandKind::FullAddress: target = 100 * n1 + n2; break;
      case OperandKind::ShortRegister:
        target = n1;
        kind = ReferenceKind::ShortRegister;
        break;
      case OperandKind::LongRegister:
        target = 100 * n1 + n2;
        kind = ReferenceKind::LongRegister;
        break;
    }
    const auto at = static_cast<std::size_t>(p - range.lo);
    targetAt_[at] = target;
    kindAt_[at] = static_cast<std::uint8_t>(kind);
    ++count_;
    if (kind == ReferenceKind::Address && target < kIndexedTargets)
      ++labelStart_[static_cast<std::size_t>(target) + 1];
  }

  // Sources grouped by target (a counting sort, stable, so each group stays in
  // ascending source order).
  for (std::size_t t = 0; t < kIndexedTargets; ++t) labelStart_[t + 1] += labelStart_[t];
  labelSources_.resize(static_cast<std::size_t>(labelStart_[kIndexedTargets]));
  std::vector<std::int32_t> next(labelStart_.begin(), labelStart_.end() - 1);
  for (std::size_t at = 0; at < kindAt_.size(); ++at) {
    const std::int32_t target = targetAt_[at];
    if (kindAt_[at] == static_cast<std::uint8_t>(ReferenceKind::Address) && target < kIndexedTargets)
      labelSources_[static_cast<std::size_t>(next[static_cast<std::size_t>(target)]++)] =
          range.lo + static_cast<std::int32_t>(at);
  }
}

std::optional<Reference> ReferenceTable::BySource(int address) const {
  if (address < range_.lo || address >= range_.hi) return std::nullopt;
  const auto at = static_cast<std::size_t>(address - range_.lo);
  if (kindAt_[at] == kNoEntry) return std::nullopt;
  return Reference{address, targetAt_[at], static_cast<ReferenceKind>(kindAt_[at])};
}

std::span<const std::int32_t> ReferenceTable::SourcesOf(int address) const {
  if (address < 0 || address >= kIndexedTargets) return {};
  const auto first = static_cast<std::size_t>(labelStart_[static_cast<std::size_t>(address)]);
  const auto last = static_cast<std::size_t>(labelStart_[static_cast<std::size_t>(address) + 1]);
  return std::span<const std::int32_t>(labelSources_).subspan(first, last - first);
}

}  // namespace zq
