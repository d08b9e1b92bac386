// Dialog resource 131, "Проверка": choosing and searching the calculator's port and number.
#pragma once

#include "core/Cp1251.h"
#include "framework/Dialog.h"

namespace zq {

// Names the dialog as a whole. The ids below name its controls and must differ from one another,
// while the labels share kStaticId and so cannot be told apart by id.
inline constexpr int kConnectDialogId = 131;
// A multi-line, read-only edit: the user can scroll the log but not type into it.
inline constexpr int kConnectLogId = 1000;
// The edit has only a border style, so the control itself does not hold the text to 0..255, the
// range IsValidNetworkNumber accepts.
inline constexpr int kConnectNumberId = 1002;
inline constexpr int kConnectCheckId = 1003;
// Starts without entries in the table below. Its height of 150 covers the opened list, which is
// why it overlaps the rows beneath.
inline constexpr int kConnectPortListId = 1005;
inline constexpr int kConnectProgressId = 1006;
// The one button that starts disabled, so code has to enable it before it can be pressed.
inline constexpr int kConnectStopId = 1007;
inline constexpr int kConnectSetId = 1020;
/// The timer of the search.
inline constexpr int kSearchTimerId = 1;

namespace connect_detail {
using framework::ControlKind;
using framework::kStaticId;
// clang-format off
inline constexpr framework::ControlResource kControls[] = {
    {kStaticId, ControlKind::kLabel, "Порт"_cp, framework::kStyleNone, {7, 9, 20, 8}},
    {kConnectPortListId, ControlKind::kDropDownList, "", framework::kStyleVScroll, {30, 7, 60, 150}},
    {kStaticId, ControlKind::kLabel, "Сетевой номер"_cp, framework::kStyleNone, {100, 9, 52, 8}},
    {kConnectNumberId, ControlKind::kEdit, "", framework::kStyleBorder, {155, 7, 30, 12}},
    {kConnectSetId, ControlKind::kPushButton, "Установить"_cp, framework::kStyleNone, {7, 26, 60, 14}},
    {kConnectCheckId, ControlKind::kPushButton, "Проверить"_cp, framework::kStyleNone, {72, 26, 60, 14}},
    {kConnectStopId, ControlKind::kPushButton, "Остановить"_cp, framework::kStyleDisabled, {137, 26, 60, 14}},
    {framework::kIdOk, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {203, 7, 50, 14}},
    {kConnectProgressId, ControlKind::kProgress, "", framework::kStyleBorder, {7, 46, 246, 10}},
    {kConnectLogId, ControlKind::kEdit, "",
     framework::kStyleMultiLine | framework::kStyleReadOnly | framework::kStyleVScroll | framework::kStyleBorder,
     {7, 61, 246, 132}},
};
// clang-format on
}  // namespace connect_detail

// clang-format off
inline constexpr framework::DialogResource kConnectDialogResource{
    kConnectDialogId, "Проверка"_cp, framework::kDialogModalFrame, 260, 200, "MS Sans Serif", 8,
    connect_detail::kControls};
// clang-format on

}  // namespace zq
