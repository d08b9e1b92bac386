// The lines that a listing writes for units holding zeros, made once by the
// listing's own line writer: the padding of a short file and an emptied
// notepad are then copied, not formatted unit by unit (a notepad of two bytes
// whose header names every group renders 16384 lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::render {

class ZeroLines {
 public:
  /// `write(out, unit)` appends the line of `unit` (0 .. count-1) holding zeros.
  template <class Write>
  ZeroLines(int count, Write write) {
    starts_.reserve(static_cast<std::size_t>(count) + 1);
    for (int unit = 0; unit < count; ++unit) {
      starts_.push_back(text_.size());
      write(text_, unit);
    }
    starts_.push_back(text_.size());
  }

  /// Appends the lines of units [from, to), as the line writer writes them.
  void Append(std::string& out, int from, int to) const {
    const std::size_t begin = starts_[static_cast<std::size_t>(from)];
    out.append(text_, begin, starts_[static_cast<std::size_t>(to)] - begin);
  }

 private:
  std::string text_;
  std::vector<std::size_t> starts_;  // where each unit's line begins, and the end
};

/// A listing's zero lines for the text view and for the HTML page, made together.
class ZeroLinesByMode {
 public:
  /// `write(out, unit, html)` appends the line of `unit` holding zeros in that mode.
  template <class Write>
  ZeroLinesByMode(int count, Write write)
      : text_(count, [&](std::string& out, int unit) { write(out, unit, false); }),
        page_(count, [&](std::string& out, int unit) { write(out, unit, true); }) {}

  const ZeroLines& For(bool html) const { return html ? page_ : text_; }

 private:
  ZeroLines text_, page_;
};

/// How many of the `size` bytes from `bytes` on are zero before the first that
/// is not, looked at a word at a time.
std::size_t LeadingZeroBytes(const std::uint8_t* bytes, std::size_t size);

/// Appends the lines of units [from, to) of `unitSize` bytes each, unit `from` at `bytes`: a run of
/// units holding zeros (the padding of a short file among them) is copied from `zeros`, every other
/// unit is written by `write(out, unit, its bytes)`.
template <class Byte, class Write>
void AppendUnitLines(std::string& out, const ZeroLines& zeros, Byte* bytes, std::size_t unitSize, int from, int to,
                     Write write) {
  for (int unit = from; unit < to;) {
    Byte* at = bytes + unitSize * static_cast<std::size_t>(unit - from);
    const auto zeroUnits =
        static_cast<int>(LeadingZeroBytes(at, unitSize * static_cast<std::size_t>(to - unit)) / unitSize);
    if (zeroUnits > 0) {
      zeros.Append(out, unit, unit + zeroUnits);
      unit += zeroUnits;
      continue;
    }
    write(out, unit, at);
    ++unit;
  }
}

}  // namespace zq::render
