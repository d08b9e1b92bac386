// The process-wide state the subsystems share, gathered in one struct that is
// passed to whoever uses it (the application owns the one instance).
#pragma once

#include "core/FileKind.h"
#include "link/CSerialLink.h"
#include "link/ExchangeSettings.h"

namespace zq {

/// The shared current file kind before any was set (no file named at start-up).
inline constexpr FileKind kKindNone = '\0';

/// Everything the exchanges, the dialogs and the shell share. Single-threaded.
/// The first and last notepad group are the document's NotepadStore's own;
/// the built flags of the instruction and message tables stay with the tables.
struct SharedState {
  /// The eighteen settings; `exchange.port` and `exchange.network` are the
  /// current port and network number that the read and write use.
  ExchangeSettings exchange;
  /// The current line speed, the port time-outs in use (copied from
  /// `exchange` by ApplyLineTimeouts) and the port in use, for CSerialLink.
  LinkLineState line;
  /// The kind the read and write dialogs work on.
  FileKind currentKind = kKindNone;
};

/// Copies the two time-out sets of the exchange settings into the line state;
/// called whenever the settings change (loading, the settings dialog).
void ApplyLineTimeouts(SharedState& shared);

/// The start-up reset: no current calculator, line speed 9600. (The current
/// kind is set earlier, from the file named; what only the window shares, the
/// document pointer and the modeless dialogs' flags, lives in app/WindowState.h.)
void ResetSharedState(SharedState& shared);

/// The start-up load: the eighteen settings from the profile, then their time-outs into the line.
void LoadSharedSettings(SharedState& shared, const framework::Profile& profile);

}  // namespace zq
