// Dialog resource 137, "Настройка параметров обмена": the exchange speed, the
// two time-out sets and the timer periods, with the settings behind each edit.
#pragma once

#include <array>

#include "core/Cp1251.h"
#include "framework/Dialog.h"
#include "link/ExchangeSettings.h"

namespace zq {

inline constexpr int kExchangeParamsDialogId = 137;
// A drop-down list, so a speed can be picked but not typed.
inline constexpr int kSpeedListId = 1045;
inline constexpr int kRestoreDefaultsId = 1052;

/// The nine speeds of the list, in list order; index 4 is 9600.
inline constexpr std::array<int, 9> kSpeedListValues{600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600};
// Counted from zero, and must move along if a speed is inserted before 9600.
inline constexpr int kSpeedList9600Index = 4;

/// One of the fifteen edits: its id, the setting it shows, the characters the
/// user may type (0: no limit), and whether it belongs to the general set,
/// which is disabled while the speed is 9600.
struct SettingEdit {
  // Must equal the id written as a plain number in exchange_detail::kControls; change both
  // together. The ids have gaps, and 1052 among them is the button that restores the defaults.
  int id;
  // A pointer to member, applied to a settings object as s.*field, so one loop can serve all the
  // edits.
  int ExchangeSettings::*field;
  // Counts characters, not milliseconds: 3 allows up to 999 and 4 up to 9999. Edits with 0 can
  // hold longer numbers, which LimitTimeout or LimitPeriod would cut to 10000.
  int limit;
  // False also for pTest, which belongs to neither set: SearchPeriod uses it at any speed.
  bool general;
};

// Seven general settings, the same seven for 9600 in the same order, then the search period. The
// general rows must stay paired with the 9600 rows, as the dialog shows each pair on one line.
inline constexpr std::array<SettingEdit, 15> kSettingEdits{{
    {1046, &ExchangeSettings::rInter, 3, true},
    {1047, &ExchangeSettings::rTMult, 3, true},
    {1048, &ExchangeSettings::rTConst, 4, true},
    {1049, &ExchangeSettings::wTMult, 3, true},
    {1051, &ExchangeSettings::wTConst, 4, true},
    {1054, &ExchangeSettings::pWrite, 4, true},
    {1055, &ExchangeSettings::pRead, 4, true},
    {1056, &ExchangeSettings::rInter9600, 0, false},
    {1057, &ExchangeSettings::rTMult9600, 0, false},
    {1058, &ExchangeSettings::rTConst9600, 0, false},
    {1059, &ExchangeSettings::wTMult9600, 0, false},
    {1060, &ExchangeSettings::wTConst9600, 0, false},
    {1062, &ExchangeSettings::pWrite9600, 0, false},
    {1063, &ExchangeSettings::pRead9600, 0, false},
    {1053, &ExchangeSettings::pTest, 4, false},
}};

namespace exchange_detail {
using framework::ControlKind;
using framework::kStaticId;
using framework::kStyleBorder;
using framework::kStyleNone;
// Rows 0 to 7 start at y = 34 + 16 * row, so the last edit begins at 146 and ends at 158. The
// buttons and the dialog height are derived from the same values: the buttons start at 174 and the
// dialog is 196 high, so a new row means changing the factor 8 in those places too.
constexpr int kLabelX = 7, kGeneralX = 150, kX9600 = 212, kRowY = 34, kRowStep = 16;
// The extra 2 centres a label 8 units high on an edit 12 units high: in row 3 the label starts at
// 84 and the edit at 82.
constexpr framework::Rect Label(int row) { return {kLabelX, kRowY + row * kRowStep + 2, 140, 8}; }
// Rows 0 to 6 only; row 7, the polling period, has no edit in this column.
constexpr framework::Rect General(int row) { return {kGeneralX, kRowY + row * kRowStep, 40, 12}; }
// Shares its y with General, so both values of a setting line up with one label. The x of 212
// keeps the 40-wide edit inside the group box, which spans 200 to 264.
constexpr framework::Rect At9600(int row) { return {kX9600, kRowY + row * kRowStep, 40, 12}; }

// clang-format off
inline constexpr framework::ControlResource kControls[] = {
    {kStaticId, ControlKind::kLabel, "Скорость обмена, бит/с"_cp, kStyleNone, {kLabelX, 9, 140, 8}},
    {kSpeedListId, ControlKind::kDropDownList, "", framework::kStyleVScroll, {kGeneralX, 7, 60, 110}},
    {kStaticId, ControlKind::kGroupBox, "Для 9600 бит/с"_cp, kStyleNone, {200, 22, 64, 8 * kRowStep + 16}},
    {kStaticId, ControlKind::kLabel, "Время между чтением байт, мс"_cp, kStyleNone, Label(0)},
    {1046, ControlKind::kEdit, "", kStyleBorder, General(0)},
    {kStaticId, ControlKind::kLabel, "Множитель времени чтения"_cp, kStyleNone, Label(1)},
    {1047, ControlKind::kEdit, "", kStyleBorder, General(1)},
    {kStaticId, ControlKind::kLabel, "Время ожидания начала приёма, мс"_cp, kStyleNone, Label(2)},
    {1048, ControlKind::kEdit, "", kStyleBorder, General(2)},
    {kStaticId, ControlKind::kLabel, "Множитель времени записи"_cp, kStyleNone, Label(3)},
    {1049, ControlKind::kEdit, "", kStyleBorder, General(3)},
    {kStaticId, ControlKind::kLabel, "Время ожидания начала записи, мс"_cp, kStyleNone, Label(4)},
    {1051, ControlKind::kEdit, "", kStyleBorder, General(4)},
    {kStaticId, ControlKind::kLabel, "Период записи, мс"_cp, kStyleNone, Label(5)},
    {1054, ControlKind::kEdit, "", kStyleBorder, General(5)},
    {kStaticId, ControlKind::kLabel, "Период чтения, мс"_cp, kStyleNone, Label(6)},
    {1055, ControlKind::kEdit, "", kStyleBorder, General(6)},
    {kStaticId, ControlKind::kLabel, "Период опроса, мс"_cp, kStyleNone, Label(7)},
    {1056, ControlKind::kEdit, "", kStyleBorder, At9600(0)},
    {1057, ControlKind::kEdit, "", kStyleBorder, At9600(1)},
    {1058, ControlKind::kEdit, "", kStyleBorder, At9600(2)},
    {1059, ControlKind::kEdit, "", kStyleBorder, At9600(3)},
    {1060, ControlKind::kEdit, "", kStyleBorder, At9600(4)},
    {1062, ControlKind::kEdit, "", kStyleBorder, At9600(5)},
    {1063, ControlKind::kEdit, "", kStyleBorder, At9600(6)},
    {1053, ControlKind::kEdit, "", kStyleBorder, At9600(7)},
    {kRestoreDefaultsId, ControlKind::kPushButton, "Восстановить исходные значения"_cp, kStyleNone,
     {kLabelX, kRowY + 8 * kRowStep + 12, 140, 14}},
    {framework::kIdOk, ControlKind::kDefaultButton, "Выход"_cp, kStyleNone, {214, kRowY + 8 * kRowStep + 12, 50, 14}},
};
// clang-format on
}  // namespace exchange_detail

// clang-format off
inline constexpr framework::DialogResource kExchangeParamsDialogResource{
    kExchangeParamsDialogId, "Настройка параметров обмена"_cp, framework::kDialogModalFrame, 272,
    exchange_detail::kRowY + 8 * exchange_detail::kRowStep + 34, "MS Sans Serif", 8, exchange_detail::kControls};
// clang-format on

}  // namespace zq
