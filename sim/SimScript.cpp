/*
 * Plays a script back as a calculator's replies, and writes such a script from a port's log.
 * Openings and replies are taken from the front of one shared view, so the order of openings and
 * writes decides how each byte is read. ScriptOf writes the form that the reading side takes
 * apart, so the two must change together.
 */
#include "sim/SimScript.h"

#include <algorithm>

namespace zq::sim {

namespace {

// The reasons of a failed opening, by the byte after kScriptFailOpen.
constexpr framework::SerialOpenError kReasons[] = {
    framework::SerialOpenError::kNotFound, framework::SerialOpenError::kBusy,
    framework::SerialOpenError::kPermissionDenied, framework::SerialOpenError::kOther};

char ReasonByte(framework::SerialOpenError error) {
  const auto* at = std::find(std::begin(kReasons), std::end(kReasons), error);
  return static_cast<char>(at == std::end(kReasons) ? 3 : at - std::begin(kReasons));
}

}  // namespace

SimScript::SimScript(std::string_view script) : script_(script) {
  behind_.respond = [this](std::string_view, int, std::string& reply) { NextReply(reply); };
}

std::uint8_t SimScript::Byte() {
  if (script_.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(script_.front());
  script_.remove_prefix(1);
  return byte;
}

// NextOpening has only looked at the marker, so it is dropped here first. The low two bits of the
// next byte pick the reason: 6 gives kPermissionDenied.
framework::SerialOpenError SimScript::FailedOpening() {
  script_.remove_prefix(1);
  return kReasons[Byte() & 3];
}

void SimScript::NextReply(std::string& reply) {
  std::size_t length = Byte();
  if (length == kScriptLongReply) {
    length = Byte();
    length |= static_cast<std::size_t>(Byte()) << 8;
  }
  // A script that ends inside a reply gives the bytes that are left; an empty one gives length 0,
  // which is silence.
  length = std::min(length, script_.size());
  reply.append(script_.data(), length);
  script_.remove_prefix(length);
}

std::string ScriptOf(const SimPortLog& log) {
  std::string script;
  std::size_t refusal = 0;
  auto refusalsUpTo = [&](std::size_t writes) {
    for (; refusal < log.refusals.size() && log.refusals[refusal].afterWrites <= writes; ++refusal) {
      script += static_cast<char>(kScriptFailOpen);
      script += ReasonByte(log.refusals[refusal].error);
    }
  };
  for (std::size_t i = 0; i < log.replies.size(); ++i) {
    // Refusals logged after i writes or fewer came before reply i, so their markers go in front of
    // it.
    refusalsUpTo(i);
    const std::string_view reply = std::string_view(log.replies[i]).substr(0, kScriptMaxReply);
    // A length byte of 0xFE would read as a failed opening: that length too
    // takes the long form.
    if (reply.size() < kScriptFailOpen) {
      script += static_cast<char>(reply.size());
    } else {
      script += static_cast<char>(kScriptLongReply);
      script += static_cast<char>(reply.size() & 0xFF);
      script += static_cast<char>(reply.size() >> 8);
    }
    script += reply;
  }
  // Refusals after the last write have no reply to stand in front of.
  refusalsUpTo(SIZE_MAX);
  return script;
}

}  // namespace zq::sim
