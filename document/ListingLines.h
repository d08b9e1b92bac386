// The line cutter shared by the decimal, binary and notepad parses.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zq {

/// The most characters of a line that a parse looks at: its first 255 and, for a longer line,
/// its last one in the 256th place.
inline constexpr std::size_t kListingLineLength = 256;

/// Walks a listing: lines end at CR and at LF, empty lines are skipped, the text ends at its
/// size or at a zero byte. Each line is cut to kListingLineLength characters and its Latin
/// letters upper-cased.
class ListingLines {
 public:
  explicit ListingLines(std::string_view text);

  /// The next non-empty line, or false at the end of the text. The line stays valid until the
  /// next call.
  bool Next(std::string_view& line);

  /// The position of the first character of `starts` that stands before the first ";" of the
  /// line, or npos: a line without one is not used.
  static std::size_t FindStart(std::string_view line, std::string_view starts);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  // Room for a word of eight characters copied at the last place a line keeps.
  std::array<char, kListingLineLength + 8> buffer_{};
};

}  // namespace zq
