// A byte's hex digits in each of the forms the program writes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zq {

/// "4Fh": upper-case digits and a trailing h, as the listings and the window's messages write a byte.
std::string ListingHex(std::uint8_t byte);

/// "0x4F": as zq's own messages write a byte.
std::string PrefixedHex(std::uint8_t byte);

/// "01 4F 30": every byte's two digits, one blank between them, as the trace shows a frame.
std::string SpacedHex(std::span<const std::uint8_t> bytes);

}  // namespace zq
