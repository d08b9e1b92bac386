// A short description of every command code, for the help page of the command language.
#pragma once

#include <cstdint>
#include <string_view>

namespace zq {

/// What the command of `code` does (cp1251); "не используется" for an unassigned code.
std::string_view CommandDescription(std::uint8_t code);

}  // namespace zq
