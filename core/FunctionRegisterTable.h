// The fixed rows behind FunctionRegisterReference: the group names and the
// registers that have a function, in ascending register order.
#pragma once

#include <span>
#include <string_view>

#include "core/FunctionRegisterReference.h"

namespace zq {

inline constexpr int kFunctionRegisterGroups = 17;
inline constexpr int kFunctionRegisterRows = 169;

/// Group names by group number 0..16 (cp1251).
std::span<const std::string_view> FunctionRegisterGroupNames();

/// The registers with a function, ascending, each with its group 0..16.
std::span<const FunctionRegister> FunctionRegisterRows();

}  // namespace zq
