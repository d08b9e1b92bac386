// The process-wide state the subsystems share, gathered in one struct that is
// passed to whoever uses it (the application owns the one instance).
#pragma once

#include "core/FileKind.h"
#include "link/ExchangeSettings.h"

namespace zq {

class CTarnDoc;

/// The shared current file kind before any was set (no file named at start-up).
inline constexpr FileKind kKindNone = '\0';

/// Everything the exchanges, the dialogs and the shell share. Single-threaded.
/// The first and last notepad group are the document's NotepadStore's own;
/// the built flags of the instruction and message tables stay with the tables.
struct SharedState {
  /// The eighteen settings; `exchange.port` and `exchange.network` are the
  /// current port and network number that the read and write use.
  ExchangeSettings exchange;
  /// Line speed of the exchanges now, bit/s: 9600 except during a transfer
  /// that switched the calculator's speed. Not stored.
  int lineSpeed = kBaseSpeed;
  /// The port whose device is open (an exchange is in progress), 0 otherwise.
  int portInUse = 0;
  /// The kind the read and write dialogs work on.
  FileKind currentKind = kKindNone;
  /// Window-created flags of the two modeless dialogs.
  bool compileDialogCreated = false;
  bool decompileDialogCreated = false;
  /// The one document, for the dialogs that act on it (null until it exists).
  CTarnDoc* document = nullptr;
};

}  // namespace zq
