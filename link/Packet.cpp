/*
 * Builds request frames and judges reply bytes without touching a port. BodyLimit,
 * ReplyLengthField and BodyIsRead settle whether a body is to be read, and JudgeReply applies the
 * same limits to what arrived. The functions keep no state, so each verdict depends only on the
 * arguments.
 */
#include "link/Packet.h"

#include <algorithm>

namespace zq {

// The sum wraps modulo 256: F0 + 20 = 110 hex gives 10.
std::uint8_t Checksum(const std::uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

int BuildRequest(std::span<std::uint8_t> out, int address, int command, int b, int c,
                 std::span<const std::uint8_t> payload) {
  const int n = static_cast<int>(payload.size());
  // The length counts command, b, c and checksum besides the payload. Two payload bytes give
  // length 6, a checksum at offset 9 and a frame of 10 bytes.
  const int length = n + 4;
  out[0] = 0;
  out[1] = static_cast<std::uint8_t>(address);
  out[2] = static_cast<std::uint8_t>(length & 0xFF);
  out[3] = static_cast<std::uint8_t>(length >> 8);
  out[4] = static_cast<std::uint8_t>(command);
  out[5] = static_cast<std::uint8_t>(b);
  out[6] = static_cast<std::uint8_t>(c);
  std::copy(payload.begin(), payload.end(), out.begin() + 7);
  out[static_cast<std::size_t>(7 + n)] = Checksum(out.data(), 7 + n);
  return n + 8;
}

// The 4 header bytes share the buffer, so the limit is at most 1020. It is exclusive, which makes
// 1019 the longest body read.
int BodyLimit(int replyLimit) { return std::clamp(replyLimit, 0, kPacketBufferSize - 4); }

int ReplyLengthField(std::span<const std::uint8_t> reply) {
  return reply.size() >= 4 ? reply[2] | (reply[3] << 8) : 0;
}

bool BodyIsRead(int lengthField, int limit) { return lengthField > 0 && lengthField < limit; }

namespace {

ExchangeOutcome Failed(ExchangeResult::Kind kind, LinkFault fault, long long a = 0, long long b = 0) {
  return {ExchangeResult::Failed(kind), fault, a, b};
}

}  // namespace

ReplyVerdict JudgeReply(std::span<const std::uint8_t> reply, std::size_t received, int address, int b, int c,
                        int limit) {
  using Kind = ExchangeResult::Kind;
  const int number = address & 0xFF;
  const int replyBody = ReplyLengthField(reply);
  // ReplyLengthField also gives 0 for fewer than 4 bytes, so silence and a broken header both end
  // as no reply; only the fault tells them apart.
  if (replyBody == 0) {
    if (received == 0) return {Failed(Kind::kNoReply, LinkFault::kSilent, number)};
    return {Failed(Kind::kNoReply, LinkFault::kCutHead, static_cast<long long>(received))};
  }
  if (replyBody >= limit) return {Failed(Kind::kBadReply, LinkFault::kTooLong, replyBody, limit - 1)};
  if (replyBody < 4) return {Failed(Kind::kBadReply, LinkFault::kTooShort, replyBody)};
  const int replyLength = replyBody + 4;
  const std::size_t expected = static_cast<std::size_t>(replyLength);
  // A reply that broke off fails the checks below for want of its end; the
  // break is the reason to give.
  const ExchangeOutcome cut = Failed(Kind::kBadReply, LinkFault::kCut, static_cast<long long>(received),
                                     static_cast<long long>(expected));
  // Must precede the checksum test, which indexes up to the last expected byte.
  if (reply.size() < expected) return {cut, replyLength};
  // Once a check has failed, missing bytes take precedence over that check as the reason.
  auto failOrCut = [&](LinkFault fault, long long a = 0, long long b = 0) {
    return ReplyVerdict{received < expected ? cut : Failed(Kind::kBadReply, fault, a, b), replyLength};
  };
  // With length 4 the sum covers bytes 0 to 6 and byte 7 carries the checksum.
  const std::uint8_t sum = Checksum(reply.data(), replyBody + 3);
  const std::uint8_t carried = reply[static_cast<std::size_t>(replyBody + 3)];
  if (sum != carried) return failOrCut(LinkFault::kChecksum, carried, sum);
  if (reply[0] != 0) return failOrCut(LinkFault::kStart);
  if (reply[1] != static_cast<std::uint8_t>(address)) return failOrCut(LinkFault::kOtherNumber, reply[1], number);
  // A reply repeats b and c of its request; a mismatch means it answers another one.
  if (reply[5] != static_cast<std::uint8_t>(b) || reply[6] != static_cast<std::uint8_t>(c))
    return failOrCut(LinkFault::kOtherRequest);
  if (reply[4] == static_cast<std::uint8_t>(kErrorReplyKind)) {
    // Without a payload there is no error code: byte 7 would be the checksum,
    // which may even be 0 and pass for success.
    if (replyBody == 4) return {Failed(Kind::kBadReply, LinkFault::kErrorNoCode, number), replyLength};
    // Code 0 falls through to the good verdict below.
    if (reply[7] != 0)
      return {{ExchangeResult::ErrorCode(reply[7]), LinkFault::kErrorCode, number, reply[7]}, replyLength};
  }
  return {{}, replyLength};
}

// The size test comes first, as it guards both byte 4 and the unsigned subtraction.
bool IsUnitReply(std::span<const std::uint8_t> reply, int unitBytes) {
  return reply.size() >= 8 && reply[4] != static_cast<std::uint8_t>(kErrorReplyKind) &&
         reply.size() - 8 == static_cast<std::size_t>(unitBytes);
}

}  // namespace zq
