// The resource of the decompile dialog "Декомпиляция программы": its control ids and layout.
#pragma once

#include "framework/Dialog.h"

namespace zq {

inline constexpr int kDecompileDlgResourceId = 136;

/// Control ids of the decompile dialog.
inline constexpr int kDecompileExitButton = framework::kIdOk;  // "Выход"
inline constexpr int kDecompileListing = 1040;                 // one line per cell, read-only
inline constexpr int kDecompileHexButton = 1041;               // "HEX": mark as hex data
inline constexpr int kDecompileCodeButton = 1043;              // "Код": mark as commands again
inline constexpr int kDecompileTextButton = 1044;              // "Текст": mark as text data

const framework::DialogResource& DecompileDlgResource();

}  // namespace zq
