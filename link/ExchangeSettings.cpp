#include "link/ExchangeSettings.h"

#include "link/ExchangeSettingKeys.h"

namespace zq {

ExchangeSettings LoadExchangeSettings(const framework::Profile& profile) {
  ExchangeSettings s;
  for (const auto& k : kExchangeSettingKeys)
    s.*k.field = profile.ReadInt(kPortSection, k.key, k.defaultValue);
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
