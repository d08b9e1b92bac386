// The update state of a command, as its update handler gives it.
#pragma once

namespace zq {

struct CommandState {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const CommandState&, const CommandState&) = default;
};

}  // namespace zq
