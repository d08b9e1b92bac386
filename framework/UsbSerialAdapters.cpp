/*
 * Keeps a fixed table of USB ids and chip names and searches it from start to end for a vendor and
 * product pair.
 */
#include "framework/UsbSerialAdapters.h"

#include <array>
#include <cctype>

namespace zq::framework {
namespace {

// The chips the kernel's ftdi_sio, pl2303, cp210x, ch341 and cdc_acm drivers serve that
// adapters sold for calculators and microcontroller boards carry.
constexpr std::array<UsbSerialAdapter, 19> kAdapters{{
    {"0403", "6001", "FTDI FT232R"},         {"0403", "6010", "FTDI FT2232"},
    {"0403", "6011", "FTDI FT4232"},         {"0403", "6014", "FTDI FT232H"},
    {"0403", "6015", "FTDI FT-X"},           {"067b", "2303", "Prolific PL2303"},
    {"067b", "23a3", "Prolific PL2303GC"},   {"067b", "23b3", "Prolific PL2303GB"},
    {"067b", "23c3", "Prolific PL2303GT"},   {"067b", "23d3", "Prolific PL2303GL"},
    {"067b", "23e3", "Prolific PL2303GE"},   {"067b", "23f3", "Prolific PL2303GS"},
    {"10c4", "ea60", "Silicon Labs CP210x"}, {"10c4", "ea70", "Silicon Labs CP2105"},
    {"10c4", "ea71", "Silicon Labs CP2108"}, {"1a86", "7523", "WCH CH340"},
    {"1a86", "5523", "WCH CH341"},           {"1a86", "7522", "WCH CH340K"},
    {"1a86", "55d4", "WCH CH9102"},
}};

// Compares text digit by digit, not as numbers: 067B equals 067b, but 67b does not, because the
// lengths differ.
bool SameHex(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts to unsigned char matter because tolower is undefined for negative values other than
  // EOF.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const UsbSerialAdapter> UdevRuleAdapters() { return kAdapters; }

// The result points into the table, so callers may keep it but must not free it. Both ids must
// match, since a vendor such as 0403 has several products.
const UsbSerialAdapter* FindUdevRuleAdapter(std::string_view vendor, std::string_view product) {
  for (const UsbSerialAdapter& a : kAdapters)
    if (SameHex(a.vendor, vendor) && SameHex(a.product, product)) return &a;
  return nullptr;
}

}  // namespace zq::framework
