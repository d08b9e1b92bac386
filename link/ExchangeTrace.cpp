/*
 * Turns one recorded exchange into readable lines and appends such lines to a trace file.
 * DescribeExchange decodes the request through Meaning, then sorts the reply into missing, out of
 * range, cut or whole, and ends with the recorded result. TimestampedExchange puts the local time
 * in front, and the observer that OpenTrace returns writes that text for each record it is given.
 */
#include "link/ExchangeTrace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "core/Counted.h"
#include "core/HexText.h"
#include "framework/FileIo.h"
#include "framework/NativePath.h"
#include "link/Requests.h"
#include "link/WriteCheck.h"

namespace zq {
namespace {

// The last byte is the carried checksum and is left out of the sum. The frame must not be empty;
// the caller passes only replies of at least 8 bytes.
bool ChecksumGood(std::span<const std::uint8_t> frame) {
  return Checksum(frame.data(), static_cast<int>(frame.size()) - 1) == frame.back();
}

// What the command, b and c of a request ask for.
std::string Meaning(int command, int b, int c, std::span<const std::uint8_t> payload) {
  const std::string verb = command == kCommandAsk   ? "ask"
                           : command == kCommandSet ? "set"
                                                    : "command " + std::to_string(command);
  if (b == kAreaCalculator) {
    switch (c) {
      case 0: return verb + " status";
      case kSubSpeed: return verb + " line speed" + (payload.empty() ? "" : " code " + std::to_string(payload[0]));
      case kSubLock: return verb + " keyboard lock";
      case kSubUnlock: return verb + " keyboard unlock";
      default: return verb + " calculator, c " + std::to_string(c);
    }
  }
  // b counts double and c is added, so b 1 with c 1 is text 3.
  if (b < kAreaProgram && command == kCommandAsk) return "ask identification text " + std::to_string(b * 2 + c);
  const std::string area = AreaName(b);
  switch (c) {
    case kSubSelect: {
      // The unit number comes low byte first: payload 2C 01 gives 0x012C, unit 300. A single byte
      // stands for itself, and an empty payload shows as -1.
      int unit = payload.empty() ? -1 : payload[0] | (payload.size() > 1 ? payload[1] << 8 : 0);
      return "select " + area + " unit " + std::to_string(unit);
    }
    // Any command other than ask is worded as a write here.
    case kSubUnit: return (command == kCommandAsk ? "read " : "write ") + area + " unit";
    case kSubMainScreen: return "read main screen line";
    case kSubSave: return "save " + area + " to non-volatile memory";
    default: return verb + " " + area + ", c " + std::to_string(c);
  }
}

std::string ResultMeaning(ExchangeResult result) {
  switch (result.kind()) {
    case ExchangeResult::Kind::kReply: return "0 good";
    case ExchangeResult::Kind::kNoReply: return "no reply (time-out)";
    case ExchangeResult::Kind::kBadReply: return "bad reply";
    case ExchangeResult::Kind::kPortFailed: return "the port could not be opened";
    case ExchangeResult::Kind::kErrorReply: break;
  }
  // Only an error reply gets this far, since every other kind has returned above. Busy gets its
  // own words; other codes are shown as bare numbers.
  if (result.Code() == kBusyCode) return "error 4 (busy)";
  return "error " + std::to_string(result.Code()) + " (the calculator's code)";
}

std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder is the part within the current second: 1700000000123 ms leaves 123.
  const long millis =
      static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm parts{};
#ifdef _WIN32
  // The two platforms take the arguments in opposite order. Both fill the caller's struct instead
  // of a shared static one.
  localtime_s(&parts, &seconds);
#else
  localtime_r(&seconds, &parts);
#endif
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  char withMillis[48];
  std::snprintf(withMillis, sizeof withMillis, "%s.%03ld", text, millis);
  return withMillis;
}

}  // namespace

std::string DescribeExchange(const ExchangeRecord& r) {
  std::string text = "COM" + std::to_string(r.port) + " at " + std::to_string(r.lineSpeed) + " bit/s request ";
  // The shortest frame has 8 bytes: seven before the payload and the checksum after it. Returning
  // here also keeps the unsigned size - 8 below from wrapping round.
  if (r.request.size() < 8) return text + "refused before sending (payload too long)\n";
  const auto payload = r.request.subspan(7, r.request.size() - 8);
  text += SpacedHex(r.request) + "\n    net " + std::to_string(r.request[1]) + ", " +
          Meaning(r.request[4], r.request[5], r.request[6], payload) + ", " +
          Counted(static_cast<long long>(payload.size()), "payload byte") + "\n";
  // Tested before the empty reply, because a port that did not open has no bytes either and would
  // be reported as a time-out.
  if (r.result.kind() == ExchangeResult::Kind::kPortFailed)
    return text + "  reply none: the port could not be opened\n";
  if (r.received.empty()) return text + "  reply none: time-out\n";
  text += "  reply " + SpacedHex(r.received) + "\n    ";
  // The length field, when the header came whole: what the link read after it.
  const int length = r.received.size() >= 4 ? r.received[2] | (r.received[3] << 8) : -1;
  const std::string net = r.received.size() >= 2 ? "net " + std::to_string(r.received[1]) + ", " : "";
  // Both range checks come before the test for a cut reply. A refused body is not read, so its
  // missing bytes would otherwise be taken for a break in transmission.
  if (length >= r.replyLimit) {
    // Only the header is read of such a reply: it is not cut, it is refused.
    text += net + "length field " + std::to_string(length) + ", too long to be read (limit " +
            std::to_string(r.replyLimit) + "), ";
  } else if (length >= 0 && length < 4) {
    // A body holds at least kind, b, c and checksum, hence the minimum of 4.
    text += net + "length field " + std::to_string(length) + ", too short for a reply, ";
  } else if (length < 0 || r.received.size() < static_cast<std::size_t>(length) + 4) {
    // The -1 of an incomplete header has to be tested by itself: converted to unsigned, -1 + 4
    // wraps to 3, so three received bytes would count as a whole reply and byte 4 would be read
    // past the end.
    text += std::to_string(r.received.size()) + " bytes only (cut), ";
  } else {
    // Here at least 8 bytes are present, so byte 4 exists and size - 8 cannot wrap. The code of an
    // error reply is counted as payload.
    const bool error = r.received[4] == static_cast<std::uint8_t>(kErrorReplyKind);
    text += net + (error ? "error reply" : "kind " + std::to_string(r.received[4])) + ", " +
            Counted(static_cast<long long>(r.received.size() - 8), "payload byte") + ", checksum " +
            (ChecksumGood(r.received) ? "good" : "bad") + ", ";
  }
  // The result is the one stored in the record, not worked out from the bytes printed above.
  return text + "result " + ResultMeaning(r.result) + "\n";
}

// The time is that of formatting, not one kept in the record.
std::string TimestampedExchange(const ExchangeRecord& record) { return Now() + " " + DescribeExchange(record); }

// On success `error` is left untouched, so callers should test the returned function, which is
// empty on failure.
std::function<void(const ExchangeRecord&)> OpenTrace(const std::string& path, std::string& error) {
  // Added to, not replaced, yet a file nobody may write is kept as an output is.
  std::string refused;
  if (!framework::MayWriteFile(path, &refused)) {
    error = "cannot open the trace " + path + ": " + refused;
    return {};
  }
  // Cleared so that a value left by an earlier call is not given as the reason. The stream need
  // not set errno, hence the fallback words below.
  errno = 0;
  auto file = std::make_shared<std::ofstream>(framework::NativePath(path), std::ios::app | std::ios::binary);
  if (!*file) {
    error = "cannot open the trace " + path + ": " + (errno != 0 ? std::strerror(errno) : "cannot be opened");
    return {};
  }
  // std::function needs a copyable target and a stream cannot be copied, so the copies share one
  // through the pointer. The file closes when the last copy is gone.
  return [file](const ExchangeRecord& r) {
    *file << TimestampedExchange(r);
    file->flush();  // a trace must hold the last exchange when the run is stopped
  };
}

}  // namespace zq
