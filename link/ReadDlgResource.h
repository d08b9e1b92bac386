// The resource of the read dialog "Считать с ZQ": its control ids and layout.
#pragma once

#include "framework/Dialog.h"

namespace zq {

inline constexpr int kReadDlgResourceId = 133;

/// Control ids of the read dialog.
inline constexpr int kReadKindList = 1017;       // what to read
inline constexpr int kReadStartPageEdit = 1018;  // group "Программа"
inline constexpr int kReadPageCountEdit = 1019;
inline constexpr int kReadStartGroupEdit = 1022;  // group "Блокнот"
inline constexpr int kReadEndGroupEdit = 1023;
inline constexpr int kReadLog = 1013;
inline constexpr int kReadProgress = 1016;
inline constexpr int kReadStartButton = 1014;             // "Считать"
inline constexpr int kReadStopButton = 1011;              // "Останов"
inline constexpr int kReadExitButton = framework::kIdOk;  // "Выход"

/// Character limits of the four edits.
inline constexpr int kReadStartPageLimit = 2;
inline constexpr int kReadPageCountLimit = 3;
inline constexpr int kReadGroupLimit = 5;

/// The read dialog's timer.
inline constexpr int kReadTimerId = 3;

const framework::DialogResource& ReadDlgResource();

}  // namespace zq
