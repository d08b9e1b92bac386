#include "link/ExchangeSettings.h"

#include "link/ExchangeSettingKeys.h"

namespace zq {

ExchangeSettings LoadExchangeSettings(const framework::Profile& profile) {
  ExchangeSettings s;
  // A hand-edited port time-out is limited as the dialog would limit it: a
  // huge one would keep a read waiting for days, a negative one would pass
  // for an endless wait. The other values stand as they are until the dialog
  // or a timer limits them.
  for (const auto& k : kExchangeSettingKeys) {
    const int value = profile.ReadInt(kPortSection, k.key, k.defaultValue);
    s.*k.field = k.limit == SettingLimit::kTimeout ? LimitSetting(k.limit, value) : value;
  }
  return s;
}

bool SaveExchangeSettings(const ExchangeSettings& settings, framework::Profile& profile) {
  bool ok = true;
  for (std::string_view key : kExchangeSaveOrder) {
    const ExchangeSettingKey* k = FindExchangeSettingKey(key);
    if (k && !profile.WriteInt(kPortSection, key, settings.*k->field)) ok = false;
  }
  return ok;
}

bool SaveCurrentCalculator(const ExchangeSettings& settings, framework::Profile& profile) {
  bool ok = profile.WriteInt(kPortSection, "Num", settings.port);
  return profile.WriteInt(kPortSection, "ZQ", settings.network) && ok;
}

void RestoreDefaultExchangeSettings(ExchangeSettings& settings) {
  for (const auto& k : kExchangeSettingKeys)
    if (k.field != &ExchangeSettings::port && k.field != &ExchangeSettings::network)
      settings.*k.field = k.defaultValue;
}

}  // namespace zq
