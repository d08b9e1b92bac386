// Setting a run of program cells to one value.
#pragma once

#include <algorithm>  // std::min
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy

namespace zq {

/// Sets `count` cells from `first` to `value`: a few one by one, then each
/// copy doubling what is set, so that all of program memory takes a handful
/// of block copies rather than a step per cell (which an instrumented build
/// pays for dearly).
inline void FillCells(std::int32_t* first, std::size_t count, std::int32_t value) {
  constexpr std::size_t kByHand = 16;
  std::size_t done = std::min(count, kByHand);
  for (std::size_t i = 0; i < done; ++i) first[i] = value;
  while (done < count) {
    const std::size_t n = std::min(done, count - done);
    std::memcpy(first + done, first, n * sizeof *first);
    done += n;
  }
}

}  // namespace zq
