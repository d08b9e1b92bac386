// The window's extras in the profile: a section of their own, so the sections
// the program has always kept stay as they are.
#pragma once

#include <string_view>

#include "framework/Profile.h"

namespace zq {

inline constexpr std::string_view kExtrasSection = "Extras";
/// 1: every write from the window is read back and compared.
inline constexpr std::string_view kVerifyWritesKey = "VerifyWrites";
/// 1: every exchange of the window's link dialogs goes to the exchange log.
inline constexpr std::string_view kExchangeLogKey = "ExchangeLog";
/// 1: a program is decompiled into the exact text, which compiles back into it.
inline constexpr std::string_view kExactDecompileKey = "ExactDecompile";
/// 0: the view's margin shows no line numbers.
inline constexpr std::string_view kLineNumbersKey = "LineNumbers";
/// 0: the view shows sources and listings without colours.
inline constexpr std::string_view kColoursKey = "Colours";
/// The exchange log's name in the user's data folder.
inline constexpr std::string_view kExchangeLogFile = "exchange.log";

struct ExtrasSettings {
  bool verifyWrites = false;
  bool exchangeLog = false;
  bool exactDecompile = false;
  bool lineNumbers = true;
  bool colours = true;
};

inline ExtrasSettings LoadExtras(const framework::Profile& profile) {
  return {profile.ReadInt(kExtrasSection, kVerifyWritesKey, 0) != 0,
          profile.ReadInt(kExtrasSection, kExchangeLogKey, 0) != 0,
          profile.ReadInt(kExtrasSection, kExactDecompileKey, 0) != 0,
          profile.ReadInt(kExtrasSection, kLineNumbersKey, 1) != 0,
          profile.ReadInt(kExtrasSection, kColoursKey, 1) != 0};
}

}  // namespace zq
