// The reference of the calculator's function registers 9000..9999: for each
// register that drives a built-in function, its group, what it does and the
// values it takes. The decompiler comments long-register commands from it and
// the help page lists it. The document owns the one instance and builds it once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq {

/// One register as the reference describes it. Texts are cp1251 and stay valid
/// for the life of the program.
struct FunctionRegister {
  int number = 0;
  int group = -1;                     // -1: the register has no function
  std::string_view description;       // empty when there is no function
  std::string_view valueDescription;  // may be empty
};

class FunctionRegisterReference {
 public:
  static constexpr int kFirstRegister = 9000;
  static constexpr int kLastRegister = 9999;
  static constexpr int kRegisters = kLastRegister - kFirstRegister + 1;
  static constexpr int kGroupCapacity = 100;
  static constexpr std::size_t kTextCapacity = 255;  // longest name or description

  /// Fills the reference afresh: every group name and register emptied, then the
  /// fixed groups and registers entered; sets the built flag.
  void BuildRegisterReference();

  bool built() const { return built_; }

  /// The register `number`, found by index. Outside 9000..9999, or before the
  /// reference is built, the result has group -1 and empty texts.
  FunctionRegister Lookup(int number) const;

  /// The name of group `group`; empty outside 0..99 and for an unused group.
  std::string_view GroupName(int group) const;

 private:
  // Per register: 1 + its row in the fixed table, 0 for none, so that a
  // reference not yet built reads as empty.
  std::array<std::uint8_t, kRegisters> rowOf_{};
  std::array<std::string_view, kGroupCapacity> groupNames_{};
  bool built_ = false;
};

}  // namespace zq
