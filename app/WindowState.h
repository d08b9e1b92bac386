// What only the window shares between its parts: the one document for the dialogs that act on it,
// and the created flags of the two modeless dialogs.
#pragma once

namespace zq {

class CTarnDoc;

struct WindowState {
  /// The one document, set by the view's first initial update (null until then).
  CTarnDoc* document = nullptr;
  /// Window-created flags of the modeless compile and decompile dialogs.
  bool compileDialogCreated = false;
  bool decompileDialogCreated = false;
};

/// The start-up reset: the modeless dialogs not created yet.
inline void ResetWindowState(WindowState& state) {
  state.compileDialogCreated = false;
  state.decompileDialogCreated = false;
}

}  // namespace zq
