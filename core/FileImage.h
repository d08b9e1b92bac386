// The raw bytes of the open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zq {

/// The open file's bytes and their count; only the first `length` bytes are
/// valid. A default image holds the full capacity, so that the document can pad
/// it in place up to the size of its kind; a one-shot caller (zq show) may hand
/// in a lean buffer of just the file's bytes, which the padding code then grows
/// (zero-filled) to the size the kind needs, never beyond the capacity.
struct FileImage {
  static constexpr std::size_t kCapacity = 4'194'300;

  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kCapacity, 0);
  std::size_t length = 0;

  /// Replaces the contents with (at most the capacity of) `data`. A full
  /// buffer stays full with zeros behind the data; a lean one becomes exactly
  /// the data.
  void Assign(std::string_view data);
  /// Grows a lean buffer, zero-filled, to hold at least `size` bytes (at most
  /// the capacity); the length stays. Returns the bytes.
  std::uint8_t* MakeRoom(std::size_t size);
  /// The valid bytes.
  std::string_view View() const {
    return {reinterpret_cast<const char*>(bytes.data()), length};
  }
};

}  // namespace zq
