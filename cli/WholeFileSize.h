// How a file of a calculator area stands against the area it names: whole, cut
// short (so that it is not sent as zeros or blanks behind its end), or longer,
// with bytes, groups or program pages beyond the area that no write sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/FileKind.h"

namespace zq::cli {

/// A file against its area, the problems as the text that follows the file's name.
struct AreaFit {
  std::size_t keep = 0;  // the bytes its area takes: all of a whole or cut file, the area's part of a longer one
  std::string cut;       // a cut file: "holds 300 bytes, not the 401 of 2 whole pages from page 3"
  std::string beyond;    // a longer one: "holds 8001 bytes, more than the 8000 of its whole area"
  std::string kept;      // of a longer one, what its area takes: "the first 8000", "pages 95 to 99"
  std::string left;      // and what it leaves out: "the 1 byte after them", "pages 100 to 104"
};

/// `bytes` (the start of a file of `size` bytes) as a file of `kind`: a program
/// whole pages (at least one) from its start page up to page 99, or from
/// `start` when it is moved there; a notepad the groups its header names; a
/// data or text file its area. Nothing for a kind of no fixed size (a source
/// text) and for the screen, which is never sent.
std::optional<AreaFit> FitToArea(FileKind kind, std::string_view bytes, std::uintmax_t size,
                                 std::optional<int> start);

}  // namespace zq::cli
