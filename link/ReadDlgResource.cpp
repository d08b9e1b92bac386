/*
 * Lays out the read dialog as constant data: a table of controls, and a resource that gives the
 * table its id, title, frame, size and font. The four numbers of a control are left, top, width
 * and height: the progress bar starts at 7 and is 318 wide, so it ends at 325 and leaves a margin
 * of 7 in the width of 332. The page edits start enabled, while the group edits and the stop
 * button start disabled. TransferDialog switches the start and stop buttons when a transfer begins
 * and ends. Labels and group boxes share kStaticId, so that id does not single one out.
 */
#include "link/ReadDlgResource.h"

#include "core/Cp1251.h"

namespace zq {

namespace {

using framework::ControlKind;
using framework::ControlResource;
using framework::kStaticId;

// clang-format off
constexpr ControlResource kControls[] = {
    {kStaticId, ControlKind::kLabel, "Тип файла"_cp, framework::kStyleNone, {7, 7, 60, 8}},
    {kReadKindList, ControlKind::kDropDownList, "", framework::kStyleVScroll, {7, 17, 120, 100}},
    {kStaticId, ControlKind::kGroupBox, "Программа"_cp, framework::kStyleNone, {7, 36, 120, 48}},
    {kStaticId, ControlKind::kLabel, "Начальная страница"_cp, framework::kStyleNone, {13, 49, 70, 8}},
    {kReadStartPageEdit, ControlKind::kEdit, "", framework::kStyleBorder, {90, 47, 30, 12}},
    {kStaticId, ControlKind::kLabel, "Число страниц"_cp, framework::kStyleNone, {13, 66, 70, 8}},
    {kReadPageCountEdit, ControlKind::kEdit, "", framework::kStyleBorder, {90, 64, 30, 12}},
    {kStaticId, ControlKind::kGroupBox, "Блокнот"_cp, framework::kStyleNone, {7, 88, 120, 48}},
    {kStaticId, ControlKind::kLabel, "Начальная группа"_cp, framework::kStyleNone, {13, 101, 70, 8}},
    {kReadStartGroupEdit, ControlKind::kEdit, "", framework::kStyleBorder | framework::kStyleDisabled,
     {90, 99, 30, 12}},
    {kStaticId, ControlKind::kLabel, "Конечная группа"_cp, framework::kStyleNone, {13, 118, 70, 8}},
    {kReadEndGroupEdit, ControlKind::kEdit, "", framework::kStyleBorder | framework::kStyleDisabled,
     {90, 116, 30, 12}},
    {kReadLog, ControlKind::kEdit, "",
     framework::kStyleMultiLine | framework::kStyleReadOnly | framework::kStyleVScroll |
         framework::kStyleBorder | framework::kStyleNoTabStop,
     {135, 7, 190, 129}},
    {kReadProgress, ControlKind::kProgress, "", framework::kStyleBorder, {7, 142, 318, 10}},
    {kReadStartButton, ControlKind::kPushButton, "Считать"_cp, framework::kStyleNone, {7, 158, 60, 14}},
    {kReadStopButton, ControlKind::kPushButton, "Останов"_cp, framework::kStyleDisabled, {72, 158, 60, 14}},
    {kReadExitButton, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {265, 158, 60, 14}},
};
// clang-format on

// clang-format off
constexpr framework::DialogResource kResource{
    kReadDlgResourceId, "Считать с ZQ"_cp, framework::kDialogModalFrame, 332, 179, "MS Sans Serif", 8,
    kControls};
// clang-format on

}  // namespace

// Hands out a reference to the one constant, which lives as long as the program, so a dialog can
// hold it without a copy.
const framework::DialogResource& ReadDlgResource() { return kResource; }

}  // namespace zq
