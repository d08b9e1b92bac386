// A user at a dialog, from fuzz bytes: clicks, list choices, typed and pasted
// edit texts, leaving edits, Enter, Escape and timer ticks, in any order; at
// the end the timer runs out, so a started transfer goes to its end.
//
// Input: two bytes giving the length of the user's part, the user's part, and
// the calculator's replies (sim/SimScript.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "framework/HeadlessDialogHost.h"
#include "fuzz/FuzzInput.h"

namespace zq::fuzz {

/// The controls of one dialog that the user can reach.
struct DialogControls {
  std::vector<int> buttons;
  std::vector<int> lists;
  std::vector<int> edits;
  int timer = 0;
};

/// The two parts of a dialog input: the user's actions and the replies.
struct DialogInput {
  std::string_view actions;
  std::string_view replies;
};

inline DialogInput SplitDialogInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::size_t length = static_cast<std::size_t>(in.Word());
  DialogInput parts;
  parts.actions = in.Take(length);
  parts.replies = in.Rest();
  return parts;
}

/// Ticks `timer` while it runs, at most `limit` times.
inline void RunTimer(framework::HeadlessWindow& w, int timer, int limit) {
  for (int i = 0; i < limit && w.IsOpen() && w.IsTimerSet(timer); ++i) w.Tick(timer);
}

/// Plays the actions on the window; then lets the timer run out.
inline void PlayDialog(framework::HeadlessWindow& w, const DialogControls& controls, std::string_view actions,
                       int finalTicks) {
  FuzzInput in(actions);
  auto pick = [&in](const std::vector<int>& ids) { return ids.empty() ? 0 : ids[in.Byte() % ids.size()]; };
  while (!in.Empty() && w.IsOpen()) {
    switch (in.Byte() % 9) {
      case 0: w.Click(pick(controls.buttons)); break;
      case 1: {
        const int list = pick(controls.lists);
        w.Choose(list, static_cast<std::int8_t>(in.Byte()));
        break;
      }
      case 2: {
        const int edit = pick(controls.edits);
        w.Paste(edit, in.Short());
        break;
      }
      case 3: {
        const int edit = pick(controls.edits);
        w.Type(edit, in.Short());
        break;
      }
      case 4: w.Leave(pick(controls.edits)); break;
      case 5: RunTimer(w, controls.timer, 1 + in.Byte()); break;
      case 6: w.PressEnter(); break;
      case 7: w.PressEscape(); break;
      default: w.Resize(in.Word() % 2048, in.Word() % 2048); break;
    }
  }
  RunTimer(w, controls.timer, finalTicks);
}

}  // namespace zq::fuzz
