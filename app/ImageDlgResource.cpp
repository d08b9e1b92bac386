#include "app/ImageDlgResource.h"

#include "core/Cp1251.h"

namespace zq {

namespace {

using framework::ControlKind;
using framework::ControlResource;

// The picture control takes the size of its bitmap when the picture is put in (256 × 128
// pixels); its rectangle here is that size in dialog units of the dialog font.
// clang-format off
constexpr ControlResource kControls[] = {
    {kImagePicture, ControlKind::kPicture, "", framework::kStyleBorder, {7, 7, 171, 79}},
    {kImageExitButton, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {117, 88, 67, 15}},
};
// clang-format on

// clang-format off
constexpr framework::DialogResource kResource{
    kImageDlgResourceId, "Просмотр изображения"_cp,
    framework::kDialogResizable, 190, 110, "MS Sans Serif", 8, kControls};
// clang-format on

}  // namespace

const framework::DialogResource& ImageDlgResource() { return kResource; }

}  // namespace zq
