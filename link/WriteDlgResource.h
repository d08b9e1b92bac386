// The resource of the write dialog "Передача файла в ZQ": its control ids and layout.
#pragma once

#include "framework/Dialog.h"

namespace zq {

inline constexpr int kWriteDlgResourceId = 132;

/// Control ids of the write dialog.
inline constexpr int kWriteStartPageEdit = 1021;  // enabled only for a program
inline constexpr int kWriteLog = 1009;
inline constexpr int kWriteProgress = 1012;
inline constexpr int kWriteStartButton = 1010;             // "Передать"
inline constexpr int kWriteStopButton = 1011;              // "Остановить"
inline constexpr int kWriteExitButton = framework::kIdOk;  // "Выход"

inline constexpr int kWriteStartPageLimit = 2;

/// The write dialog's timer.
inline constexpr int kWriteTimerId = 2;

const framework::DialogResource& WriteDlgResource();

}  // namespace zq
