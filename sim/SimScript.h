// A calculator that answers from a script, the form in which the fuzz targets
// are given their replies: every request written gets the next reply of the
// script, so a sequence of exchanges (the identification, polls, a whole
// transfer) meets a sequence of replies; and the script that plays back what
// a port's log recorded, which is how the seeds get replies that the link
// accepts.
//
// Script: replies one after another, each a length byte and that many bytes
// (255: a two-byte length follows, low byte first, for the long replies of a
// transfer). At an opening, a byte 0xFE in front of the next reply makes the
// opening fail, the byte after it saying why (modulo 4: 0 missing, 1 held by
// another program, 2 not permitted, 3 another reason). Past the end of the
// script every port opens and the calculator is silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/SerialDevice.h"
#include "sim/SimSerialDevice.h"

namespace zq::sim {

inline constexpr std::uint8_t kScriptFailOpen = 0xFE;
inline constexpr std::uint8_t kScriptLongReply = 0xFF;
/// The longest reply a script holds (its two-byte length).
inline constexpr std::size_t kScriptMaxReply = 0xFFFF;

class SimScript {
 public:
  /// `script` is not copied: it outlives this object and its openers.
  explicit SimScript(std::string_view script);
  SimScript(std::string&&) = delete;  // a temporary would be gone before its replies
  SimScript(const SimScript&) = delete;
  SimScript& operator=(const SimScript&) = delete;

  /// A port opener for CSerialLink: every port opens onto the script, or
  /// fails where the script says so. Small enough to be held without a heap
  /// block of its own: a fuzz target makes one for every input.
  struct Opening {
    SimScript* script;
    SimPortLog* log;
    framework::SerialOpenResult operator()(int port) const {
      return SimOpenPort(port, script->NextOpening(), script->behind_, log);
    }
  };
  /// The opener; this object outlives it.
  Opening Opener(SimPortLog* log = nullptr) { return {this, log}; }

 private:
  framework::SerialOpenError NextOpening() {
    if (script_.empty() || static_cast<std::uint8_t>(script_.front()) != kScriptFailOpen)
      return framework::SerialOpenError::kNone;
    return FailedOpening();
  }
  framework::SerialOpenError FailedOpening();
  void NextReply(std::string& reply);
  std::uint8_t Byte();

  std::string_view script_;  // what is left of it
  SimPortBehind behind_;     // the script's replies
};

/// The script that plays back what `log` recorded: every refused opening and
/// every reply, in the order they happened (a reply is cut to kScriptMaxReply
/// bytes, more than any frame holds).
std::string ScriptOf(const SimPortLog& log);

}  // namespace zq::sim
