// The six pages of the help browser: five fixed texts and the list of the function registers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/FunctionRegisterReference.h"

namespace zq {

inline constexpr int kHelpTopicCount = 6;
inline constexpr int kRegisterPage = 5;

/// The topics in list order (cp1251).
std::span<const std::string_view> HelpTopics();

/// Pages 0–4: fixed texts, cp1251 with CR LF. Empty outside 0–4.
std::string FixedHelpPage(int index);

/// Page 5, from the register reference: for each register with a function, in order, its line
/// "R<number>  <description>[ (<values>)]", each group's name before its first register of a
/// run (after an empty line).
std::string RegisterHelpPage(const FunctionRegisterReference& registers);

}  // namespace zq
