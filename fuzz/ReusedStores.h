// Stores made once per fuzz process and brought back for every input to what
// the renderers and conversions see in fresh ones: a new Stores is half a
// megabyte that the allocator takes from the system and clears each time.
// The notepad's bytes are left as they are: whoever fills the notepad store
// clears it first; everything else is cleared here.
#pragma once

#include "core/Stores.h"

namespace zq::fuzz {

/// Stores as fresh ones read, without clearing the notepad's half megabyte.
inline void ClearStores(Stores& stores) {
  stores.cells = {};
  stores.decimal = {};
  stores.binary = {};
  stores.text = {};
  stores.screen = {};
  stores.notepad.firstGroup = 0;
  stores.notepad.lastGroup = NotepadStore::kGroups - 1;
  stores.textFormatted = false;
  stores.screenLoaded = false;
}

inline Stores& ReusedStores() {
  static Stores* stores = new Stores;
  ClearStores(*stores);
  return *stores;
}

}  // namespace zq::fuzz
