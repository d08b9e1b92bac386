// The steps every read and write transfer shares: the line-speed switch at its
// start and back at its end, the keyboard lock and unlock.
#pragma once

#include <string>

#include "link/CSerialLink.h"

namespace zq {

/// Transfer outcomes of the read and write dialogs.
inline constexpr int kOutcomeOk = 0;
inline constexpr int kOutcomeFailed = 1;
inline constexpr int kOutcomeStopped = 2;

/// Steps of a transfer before its data units.
inline constexpr int kStepSpeed = -2;
inline constexpr int kStepKeyboard = -1;

/// What the closing steps of a transfer could not undo: after a failed unlock
/// the keyboard may still be locked, after a failed switch back the calculator
/// may still listen at the transfer's speed (and no longer answer at 9600).
struct CalculatorLeft {
  bool keyboardLocked = false;
  /// The speed the calculator may still be at; 9600 when the line went back.
  int lineSpeed = kBaseLineSpeed;

  bool Any() const { return keyboardLocked || lineSpeed != kBaseLineSpeed; }
};

/// The calculator a transfer talks to, and where its log lines go.
struct TransferLine {
  CSerialLink& link;
  LinkLineState& line;  // the current line speed lives here
  int address;          // network number
  std::string& log;
};

/// First tick: switches the calculator to `configuredSpeed` (nothing is sent
/// for 9600). A failed switch is logged and the transfer goes on at 9600.
void RunSpeedStep(TransferLine t, int configuredSpeed);

/// Locks the keyboard and waits until the calculator is ready; true when the
/// lock was taken.
bool RunLockStep(TransferLine t);

/// Unlocks the keyboard and waits until the calculator is ready; false (after
/// its log line) when the unlock failed.
bool RunUnlockStep(TransferLine t);

/// Switches a calculator running above 9600 back to 9600; false when that
/// failed. The current line speed is 9600 afterwards in every case. Nothing is
/// sent when the line already runs at 9600.
bool RunSpeedBackStep(TransferLine t);

/// Appends `value` in decimal.
void AppendNumber(std::string& log, long long value);

/// The log line naming a program transfer's pages: "Начальная страница S, всего страниц N".
void AppendPagesLine(std::string& log, int startPage, int pageCount);

/// The log line naming a notepad transfer's groups: "Начальная группа F, конечная группа L".
void AppendGroupsLine(std::string& log, int firstGroup, int lastGroup);

}  // namespace zq
