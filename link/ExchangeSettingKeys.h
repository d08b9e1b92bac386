// The table of the exchange settings: profile key, field, default and the
// limit the settings dialog applies, in the profile's loading order.
#pragma once

#include <array>
#include <string_view>

#include "link/ExchangeSettings.h"

namespace zq {

enum class SettingLimit { kNone, kTimeout, kPeriod };

struct ExchangeSettingKey {
  std::string_view key;
  int ExchangeSettings::*field;
  int defaultValue;
  SettingLimit limit;
};

inline constexpr std::array<ExchangeSettingKey, 18> kExchangeSettingKeys{{
    {"Num", &ExchangeSettings::port, -1, SettingLimit::kNone},
    {"ZQ", &ExchangeSettings::network, -1, SettingLimit::kNone},
    {"Speed", &ExchangeSettings::speed, 9600, SettingLimit::kNone},
    {"RInter", &ExchangeSettings::rInter, 40, SettingLimit::kTimeout},
    {"RInter9600", &ExchangeSettings::rInter9600, 40, SettingLimit::kTimeout},
    {"RTConst", &ExchangeSettings::rTConst, 300, SettingLimit::kTimeout},
    {"RTConst9600", &ExchangeSettings::rTConst9600, 300, SettingLimit::kTimeout},
    {"RTMult", &ExchangeSettings::rTMult, 0, SettingLimit::kTimeout},
    {"RTMult9600", &ExchangeSettings::rTMult9600, 0, SettingLimit::kTimeout},
    {"WTConst", &ExchangeSettings::wTConst, 100, SettingLimit::kTimeout},
    {"WTConst9600", &ExchangeSettings::wTConst9600, 100, SettingLimit::kTimeout},
    {"WTMult", &ExchangeSettings::wTMult, 10, SettingLimit::kTimeout},
    {"WTMult9600", &ExchangeSettings::wTMult9600, 10, SettingLimit::kTimeout},
    {"PWrite", &ExchangeSettings::pWrite, 400, SettingLimit::kPeriod},
    {"PWrite9600", &ExchangeSettings::pWrite9600, 400, SettingLimit::kPeriod},
    {"PRead", &ExchangeSettings::pRead, 300, SettingLimit::kPeriod},
    {"PRead9600", &ExchangeSettings::pRead9600, 300, SettingLimit::kPeriod},
    {"PTest", &ExchangeSettings::pTest, 500, SettingLimit::kPeriod},
}};

/// The order in which the settings dialog writes the sixteen settings.
inline constexpr std::array<std::string_view, 16> kExchangeSaveOrder{
    "Speed",      "RInter",      "RTConst",    "RTMult", "WTConst", "WTMult", "RInter9600", "RTConst9600",
    "RTMult9600", "WTConst9600", "WTMult9600", "PTest",  "PWrite",  "PRead",  "PWrite9600", "PRead9600"};

/// The table row of a key, or nullptr.
constexpr const ExchangeSettingKey* FindExchangeSettingKey(std::string_view key) {
  for (const auto& k : kExchangeSettingKeys)
    if (k.key == key) return &k;
  return nullptr;
}

/// A value as the settings dialog stores it for this setting.
constexpr int LimitSetting(SettingLimit limit, int value) {
  switch (limit) {
    case SettingLimit::kTimeout: return LimitTimeout(value);
    case SettingLimit::kPeriod: return LimitPeriod(value);
    case SettingLimit::kNone: break;
  }
  return value;
}

}  // namespace zq
