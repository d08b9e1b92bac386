// The resource of the compile dialog "Компилирование программы": its control ids and layout.
#pragma once

#include "framework/Dialog.h"

namespace zq {

inline constexpr int kCompileDlgResourceId = 134;

/// Control ids of the compile dialog.
inline constexpr int kCompileExitButton = framework::kIdOk;  // "Выход"
inline constexpr int kCompilePageText = 1024;                // the report page, read-only
inline constexpr int kCompilePageList = 1032;                // the page selector
inline constexpr int kCompileButton = 1033;                  // "Компилировать"
inline constexpr int kCompileGoToButton = 1038;              // "Перейти"

const framework::DialogResource& CompileDlgResource();

}  // namespace zq
