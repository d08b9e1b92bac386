#include "app/CompileDlgResource.h"

#include "core/Cp1251.h"

namespace zq {

namespace {

using framework::ControlKind;
using framework::ControlResource;

// In tab order: the selector, the three buttons of the top row from left to right, the page.
// clang-format off
constexpr ControlResource kControls[] = {
    {kCompilePageList, ControlKind::kDropDownList, "", framework::kStyleVScroll, {7, 7, 90, 100}},
    {kCompileGoToButton, ControlKind::kPushButton, "Перейти"_cp, framework::kStyleNone, {102, 7, 56, 14}},
    {kCompileButton, ControlKind::kPushButton, "Компилировать"_cp, framework::kStyleNone, {163, 7, 58, 14}},
    {kCompileExitButton, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {226, 7, 52, 14}},
    {kCompilePageText, ControlKind::kEdit, "",
     framework::kStyleMultiLine | framework::kStyleReadOnly | framework::kStyleVScroll |
         framework::kStyleHScroll | framework::kStyleBorder | framework::kStyleFixedPitch,
     {7, 26, 271, 125}, "Страница отчёта компиляции"_cp},
};
// clang-format on

// clang-format off
constexpr framework::DialogResource kResource{
    kCompileDlgResourceId, "Компилирование программы"_cp,
    framework::kDialogResizable | framework::kDialogMinimizeBox | framework::kDialogMaximizeBox,
    285, 158, "MS Sans Serif", 8, kControls};
// clang-format on

}  // namespace

const framework::DialogResource& CompileDlgResource() { return kResource; }

}  // namespace zq
