// The LFs of a text, counted and found a word at a time: a listing of the whole notepad has
// 16384 lines, and the view's scrolling and the document's go-to-line walk them.
#pragma once

#include <cstddef>
#include <string_view>

namespace zq::framework {

/// How many LFs the text holds.
std::size_t CountLineFeeds(std::string_view text);

/// Where line `line` (0-based) begins: 0 for line 0, else just after the line-th LF; npos when
/// the text has fewer LFs.
std::size_t LineStart(std::string_view text, std::size_t line);

}  // namespace zq::framework
