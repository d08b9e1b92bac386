// zq --trace FILE: the link's trace (link/ExchangeTrace) into a file the user names.
#pragma once

#include <string_view>

#include "link/ExchangeTrace.h"

namespace zq::cli {

/// The line of --help about --trace.
inline constexpr std::string_view kTraceUsage =
    "  --trace FILE    append every request and reply, decoded, to FILE\n";

}  // namespace zq::cli
