// The references of a program's cells to addresses and registers, found by one
// scan and indexed so that each position's questions cost a constant.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Stores.h"

namespace zq {

enum class ReferenceKind : std::uint8_t {
  Address = 0,        // a jump or call target
  ShortRegister = 1,  // the one-byte register form, 0..165
  LongRegister = 2,   // the two-byte register form, 0..9999 (and beyond for bad digits)
};

struct Reference {
  std::int32_t source;  // address of the referring cell
  std::int32_t target;  // address or register number referred to
  ReferenceKind kind;
};

/// The program's addresses lo .. hi - 1: the pages from the start page on,
/// clamped to program memory. The origin is where the program says it starts
/// (100 × the start page, 0 when negative), even beyond program memory.
struct ProgramRange {
  int lo = 0;
  int hi = 0;
  std::int64_t origin = 0;
};
ProgramRange ProgramRangeOf(const CellStore& cells);

/// The low byte of the cell at `address`, or FFh from `hi` on (an operand cut
/// off by the end of the program).
std::uint8_t OperandByte(const CellStore& cells, int address, int hi);

/// Every cell of the range is read as a possible command, operand bytes too,
/// and each command with an operand adds one entry; entries are kept by source
/// address, so they come out in the order of the scan.
class ReferenceTable {
 public:
  ReferenceTable(const CellStore& cells, ProgramRange range);

  /// The entry whose source is `address`, if there is one.
  std::optional<Reference> BySource(int address) const;
  /// The sources of the address entries whose target is `address`, ascending.
  std::span<const std::int32_t> SourcesOf(int address) const;
  bool IsAddressed(int address) const { return !SourcesOf(address).empty(); }

  /// The number of entries.
  int Count() const { return count_; }

 private:
  static constexpr std::uint8_t kNoEntry = 0xFF;

  ProgramRange range_;
  int count_ = 0;
  std::vector<std::int32_t> targetAt_;      // per address of the range
  std::vector<std::uint8_t> kindAt_;        // per address: ReferenceKind or kNoEntry
  std::vector<std::int32_t> labelStart_;    // per indexed target: first of its sources
  std::vector<std::int32_t> labelSources_;  // sources grouped by target, ascending
};

}  // namespace zq
