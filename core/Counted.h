// A count with its noun, as the program's own English messages write it:
// "1 unit", "2 units", "0 bytes". (The calculator's Russian texts have their
// own fixed words and do not use it.)
#pragma once

#include <string>
#include <string_view>

namespace zq {

/// `count`, a blank and `noun`: the noun as given for a count of 1, else its
/// plural (`plural` when given, otherwise the noun with "s").
std::string Counted(long long count, std::string_view noun, std::string_view plural = {});

}  // namespace zq
