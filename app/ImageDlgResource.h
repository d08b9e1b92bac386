// The resource of the image dialog "Просмотр изображения": its control ids and layout.
#pragma once

#include "framework/Dialog.h"

namespace zq {

inline constexpr int kImageDlgResourceId = 135;

/// Control ids of the image dialog.
inline constexpr int kImageExitButton = framework::kIdOk;  // "Выход"
inline constexpr int kImagePicture = 1036;                 // the screen, 256 × 128 pixels

const framework::DialogResource& ImageDlgResource();

}  // namespace zq
