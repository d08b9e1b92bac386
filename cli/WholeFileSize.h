// The size a file of a calculator area has when it holds the whole area it
// names, so that a cut file is not sent as zeros (or blanks) behind its end.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/FileKind.h"

namespace zq::cli {

/// The bytes a whole file of `kind` with these contents holds: a program whole
/// pages (at least one), a notepad the groups its header names, a data, text or
/// screen file its area. Nothing for a kind of no fixed size (a source text).
std::optional<std::size_t> WholeFileSize(FileKind kind, std::string_view bytes);

}  // namespace zq::cli
