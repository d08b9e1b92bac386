/*
 * Describes the write dialog as constant data: a table of controls wrapped in a resource with the
 * caption, size and font. Rectangles are x, y, width and height in dialog units, not pixels. The
 * start page field and the stop button begin disabled, so the code running the dialog has to
 * enable them when they apply.
 */
#include "link/WriteDlgResource.h"

#include "core/Cp1251.h"

namespace zq {

namespace {

using framework::ControlKind;
using framework::ControlResource;
using framework::kStaticId;

// clang-format off
constexpr ControlResource kControls[] = {
    {kStaticId, ControlKind::kLabel, "Начальная страница"_cp, framework::kStyleNone, {7, 9, 70, 8}},
    {kWriteStartPageEdit, ControlKind::kEdit, "", framework::kStyleBorder | framework::kStyleDisabled,
     {80, 7, 30, 12}},
    {kWriteLog, ControlKind::kEdit, "",
     framework::kStyleMultiLine | framework::kStyleReadOnly | framework::kStyleVScroll |
         framework::kStyleBorder | framework::kStyleNoTabStop,
     {7, 25, 250, 110}},
    {kWriteProgress, ControlKind::kProgress, "", framework::kStyleBorder, {7, 141, 250, 10}},
    {kWriteStartButton, ControlKind::kPushButton, "Передать"_cp, framework::kStyleNone, {7, 157, 60, 14}},
    {kWriteStopButton, ControlKind::kPushButton, "Остановить"_cp, framework::kStyleDisabled,
     {72, 157, 60, 14}},
    {kWriteExitButton, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {197, 157, 60, 14}},
};
// clang-format on

// clang-format off
constexpr framework::DialogResource kResource{
    kWriteDlgResourceId, "Передача файла в ZQ"_cp, framework::kDialogModalFrame, 264, 178, "MS Sans Serif", 8,
    kControls};
// clang-format on

}  // namespace

// The table is a compile-time constant, so the reference stays valid for the whole run.
const framework::DialogResource& WriteDlgResource() { return kResource; }

}  // namespace zq
