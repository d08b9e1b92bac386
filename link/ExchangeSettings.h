// The eighteen exchange settings: port and network number of the current
// calculator, the transfer speed, the two sets of port time-outs and the timer
// periods, with their defaults, their limits and their place in the profile.
#pragma once

#include "framework/PortNames.h"
#include "framework/Profile.h"

namespace zq {

/// Section of the profile that holds the settings.
inline constexpr const char* kPortSection = "Port";

/// Port numbers run 1..kMaxPortNumber (framework/PortNames.h), network numbers 0..255.
inline constexpr int kLastNetworkNumber = 255;
/// The speed every calculator starts at, and the one identification uses.
inline constexpr int kBaseSpeed = 9600;
/// Limits the settings dialog applies (and a timer applies to its period).
inline constexpr int kMaxTimeoutMs = 10000;
inline constexpr int kMinPeriodMs = 1;
inline constexpr int kMaxPeriodMs = 10000;

/// Process-wide settings of the serial exchange, in the profile's key order.
/// `port` and `network` ("Num", "ZQ") are the current calculator: -1 while
/// none is chosen; valid in 1..20 and 0..255.
struct ExchangeSettings {
  int port = -1;           // "Num"
  int network = -1;        // "ZQ"
  int speed = kBaseSpeed;  // "Speed", bit/s
  int rInter = 40;         // "RInter", read interval, ms (general set)
  int rInter9600 = 40;     // "RInter9600"
  int rTConst = 300;       // "RTConst", read total constant, ms
  int rTConst9600 = 300;   // "RTConst9600"
  int rTMult = 0;          // "RTMult", read total multiplier, ms per byte
  int rTMult9600 = 0;      // "RTMult9600"
  int wTConst = 100;       // "WTConst", write total constant, ms
  int wTConst9600 = 100;   // "WTConst9600"
  int wTMult = 10;         // "WTMult", write total multiplier, ms per byte
  int wTMult9600 = 10;     // "WTMult9600"
  int pWrite = 400;        // "PWrite", write timer period when Speed is not 9600
  int pWrite9600 = 400;    // "PWrite9600"
  int pRead = 300;         // "PRead", read timer period when Speed is not 9600
  int pRead9600 = 300;     // "PRead9600"
  int pTest = 500;         // "PTest", search timer period

  friend bool operator==(const ExchangeSettings&, const ExchangeSettings&) = default;
};

/// True for a port number 1..20 / a network number 0..255.
constexpr bool IsValidPort(int port) { return port >= 1 && port <= framework::kMaxPortNumber; }
constexpr bool IsValidNetworkNumber(int n) { return n >= 0 && n <= kLastNetworkNumber; }

/// A timer period as a timer is started with it: limited to 1..10000 ms.
constexpr int LimitPeriod(int ms) { return ms < kMinPeriodMs ? kMinPeriodMs : ms > kMaxPeriodMs ? kMaxPeriodMs : ms; }
/// A port time-out as the settings dialog stores it: limited to 0..10000 ms.
constexpr int LimitTimeout(int ms) { return ms < 0 ? 0 : ms > kMaxTimeoutMs ? kMaxTimeoutMs : ms; }

/// The period of a read / write timer: the 9600 one when `speed` is 9600.
constexpr int ReadPeriod(const ExchangeSettings& s) {
  return LimitPeriod(s.speed == kBaseSpeed ? s.pRead9600 : s.pRead);
}
constexpr int WritePeriod(const ExchangeSettings& s) {
  return LimitPeriod(s.speed == kBaseSpeed ? s.pWrite9600 : s.pWrite);
}
constexpr int SearchPeriod(const ExchangeSettings& s) { return LimitPeriod(s.pTest); }

/// Reads the eighteen keys of section "Port", each with its default; the ten
/// port time-outs are limited to 0..10000 ms as the settings dialog limits
/// them, the other values are taken as they stand.
ExchangeSettings LoadExchangeSettings(const framework::Profile& profile);

/// Writes the sixteen settings other than "Num" and "ZQ", in the order the
/// settings dialog stores them. False when a write failed.
bool SaveExchangeSettings(const ExchangeSettings& settings, framework::Profile& profile);

/// Writes "Num" and "ZQ": the current calculator, as the connect dialog stores it.
bool SaveCurrentCalculator(const ExchangeSettings& settings, framework::Profile& profile);

/// The sixteen settings other than port and network number back to their defaults.
void RestoreDefaultExchangeSettings(ExchangeSettings& settings);

}  // namespace zq
