// Dialog resource 100, "ZQ v 1.28": the help browser with its topic list and page text.
#pragma once

#include "core/Cp1251.h"
#include "framework/Dialog.h"

namespace zq {

inline constexpr int kAboutDialogId = 100;
inline constexpr int kAboutTopicListId = 1037;
inline constexpr int kAboutPageId = 1036;

namespace about_detail {
using framework::ControlKind;
using framework::kStaticId;
// clang-format off
inline constexpr framework::ControlResource kControls[] = {
    {kStaticId, ControlKind::kIcon, "128", framework::kStyleNone, {7, 7, 20, 20}},
    {kAboutTopicListId, ControlKind::kDropDownList, "", framework::kStyleVScroll, {74, 7, 134, 89}},
    {framework::kIdOk, ControlKind::kDefaultButton, "Выход"_cp, framework::kStyleNone, {290, 7, 50, 14}},
    {kAboutPageId, ControlKind::kEdit, "",
     framework::kStyleMultiLine | framework::kStyleReadOnly | framework::kStyleVScroll | framework::kStyleBorder,
     {7, 31, 333, 116}, "Текст справки"_cp},
};
// clang-format on
}  // namespace about_detail

// clang-format off
inline constexpr framework::DialogResource kAboutDialogResource{
    kAboutDialogId, "ZQ v 1.28", framework::kDialogModalFrame, 347, 154, "MS Sans Serif", 8,
    about_detail::kControls};
// clang-format on

}  // namespace zq
