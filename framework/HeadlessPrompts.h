// Prompts without a window: scripted answers, and a record of everything that was asked.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "framework/Prompts.h"

namespace zq::framework {

/// Answers from queues that a test (or the command line) fills in advance. A message box with no
/// scripted answer takes its default button; a file or font dialog with none is cancelled.
class HeadlessPrompts final : public Prompts {
 public:
  Answer Message(const MessageRequest& request) override;
  void Beep(Sound sound) override { beeps.push_back(sound); }
  std::optional<FileChoice> OpenFile(const FileRequest& request) override;
  std::optional<FileChoice> SaveFile(const FileRequest& request) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;

  // Scripted answers, taken from the front.
  std::deque<Answer> answers;
  std::deque<std::optional<FileChoice>> openChoices;
  std::deque<std::optional<FileChoice>> saveChoices;
  std::deque<std::optional<FontChoice>> fontChoices;

  // What was asked, in order.
  std::vector<MessageRequest> messages;
  std::vector<Sound> beeps;
  std::vector<FileRequest> openRequests;
  std::vector<FileRequest> saveRequests;
  std::vector<FontChoice> fontRequests;
};

}  // namespace zq::framework
