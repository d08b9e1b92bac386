/*
 * Answers look-ups of function registers by index instead of by search. The build step turns the
 * fixed rows into a one-byte map from register number to row and takes over the group names;
 * look-ups then go through that map to the fixed rows.
 */
#include "core/FunctionRegisterReference.h"

#include <limits>

#include "core/FunctionRegisterTable.h"

namespace zq {

static_assert(kFunctionRegisterRows < std::numeric_limits<std::uint8_t>::max(),
              "a register's row is kept in one byte");

void FunctionRegisterReference::BuildRegisterReference() {
  rowOf_.fill(0);
  groupNames_.fill({});
  const auto names = FunctionRegisterGroupNames();
  for (std::size_t g = 0; g < names.size(); ++g) groupNames_[g] = names[g];
  const auto rows = FunctionRegisterRows();
  // Row i is kept as i + 1, since 0 marks a register without a function; Lookup takes the 1 off
  // again.
  for (std::size_t i = 0; i < rows.size(); ++i)
    rowOf_[static_cast<std::size_t>(rows[i].number - kFirstRegister)] = static_cast<std::uint8_t>(i + 1);
  built_ = true;
}

FunctionRegister FunctionRegisterReference::Lookup(int number) const {
  FunctionRegister none;
  none.number = number;
  if (number < kFirstRegister || number > kLastRegister) return none;
  const int row = rowOf_[static_cast<std::size_t>(number - kFirstRegister)];
  if (row == 0) return none;
  return FunctionRegisterRows()[static_cast<std::size_t>(row - 1)];
}

std::string_view FunctionRegisterReference::GroupName(int group) const {
  if (group < 0 || group >= kGroupCapacity) return {};
  return groupNames_[static_cast<std::size_t>(group)];
}

}  // namespace zq
