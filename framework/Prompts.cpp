/*
 * Turns a message box request into the answer its default button stands for, without showing a
 * box.
 */
#include "framework/Prompts.h"

#include <algorithm>
#include <array>
#include <span>

namespace zq::framework {

Answer DefaultAnswer(const MessageRequest& request) {
  static constexpr std::array kOk = {Answer::Ok};
  static constexpr std::array kOkCancel = {Answer::Ok, Answer::Cancel};
  static constexpr std::array kYesNo = {Answer::Yes, Answer::No};
  static constexpr std::array kYesNoCancel = {Answer::Yes, Answer::No, Answer::Cancel};
  std::span<const Answer> order;
  switch (request.buttons) {
    case Buttons::Ok: order = kOk; break;
    case Buttons::OkCancel: order = kOkCancel; break;
    case Buttons::YesNo: order = kYesNo; break;
    case Buttons::YesNoCancel: order = kYesNoCancel; break;
  }
  // Clamping keeps the index inside the chosen table: for YesNoCancel a defaultButton of 0 gives
  // Yes, 2 gives No and 9 gives Cancel.
  int index = std::clamp(request.defaultButton, 1, static_cast<int>(order.size()));
  return order[static_cast<std::size_t>(index - 1)];
}

}  // namespace zq::framework
