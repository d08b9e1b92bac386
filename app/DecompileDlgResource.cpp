#include "app/DecompileDlgResource.h"

#include "core/Cp1251.h"

namespace zq {

namespace {

using framework::ControlKind;
using framework::ControlResource;

// clang-format off
constexpr ControlResource kControls[] = {
    {kDecompileCodeButton, ControlKind::kPushButton, "Код"_cp, framework::kStyleNone, {7, 7, 46, 13}},
    {kDecompileHexButton, ControlKind::kPushButton, "HEX", framework::kStyleNone, {58, 7, 44, 13}},
    {kDecompileTextButton, ControlKind::kPushButton, "Текст"_cp, framework::kStyleNone, {107, 7, 44, 13}},
    {kDecompileExitButton, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {249, 7, 50, 14}},
    {kDecompileListing, ControlKind::kEdit, "",
     framework::kStyleMultiLine | framework::kStyleReadOnly | framework::kStyleVScroll | framework::kStyleBorder |
         framework::kStyleFixedPitch,
     {7, 27, 292, 107}, "Листинг программы"_cp},
};
// clang-format on

// clang-format off
constexpr framework::DialogResource kResource{
    kDecompileDlgResourceId, "Декомпиляция программы"_cp,
    framework::kDialogResizable | framework::kDialogMinimizeBox | framework::kDialogMaximizeBox,
    306, 141, "MS Sans Serif", 8, kControls};
// clang-format on

}  // namespace

// The reference is to a constant with static storage, so it stays valid for the whole run and
// callers need no copy.
const framework::DialogResource& DecompileDlgResource() { return kResource; }

}  // namespace zq
