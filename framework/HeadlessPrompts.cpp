/*
 * Records each request, then answers it from the front of the matching queue, or with a default
 * when that queue is empty.
 */
#include "framework/HeadlessPrompts.h"

namespace zq::framework {

namespace {

template <typename T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& queue) {
  // An empty queue and a scripted empty entry both read as a cancelled dialog, but only the entry
  // is used up.
  if (queue.empty()) return std::nullopt;
  std::optional<T> front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

Answer HeadlessPrompts::Message(const MessageRequest& request) {
  // Recorded first, so requests given the default answer are listed too.
  messages.push_back(request);
  if (answers.empty()) return DefaultAnswer(request);
  Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<FileChoice> HeadlessPrompts::OpenFile(const FileRequest& request) {
  openRequests.push_back(request);
  return TakeFront(openChoices);
}

std::optional<FileChoice> HeadlessPrompts::SaveFile(const FileRequest& request) {
  saveRequests.push_back(request);
  return TakeFront(saveChoices);
}

std::optional<FontChoice> HeadlessPrompts::ChooseFont(const FontChoice& initial) {
  fontRequests.push_back(initial);
  return TakeFront(fontChoices);
}

}  // namespace zq::framework
