// The frames without a port: requests built from their fields, replies judged from the bytes
// that arrived, each with the result the calculator's code or the link's failure makes of it.
#include "link/Packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zq {
namespace {

using Kind = ExchangeResult::Kind;

std::vector<std::uint8_t> Frame(std::initializer_list<int> bytes) {
  std::vector<std::uint8_t> out;
  for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// A reply frame to network number 5 with a correct checksum unless `checksumDelta` spoils it.
std::vector<std::uint8_t> Reply(int address, int kind, int b, int c, std::vector<std::uint8_t> payload,
                                int checksumDelta = 0) {
  const int length = static_cast<int>(payload.size()) + 4;
  std::vector<std::uint8_t> f = Frame({0, address, length & 0xFF, length >> 8, kind, b, c});
  f.insert(f.end(), payload.begin(), payload.end());
  f.push_back(static_cast<std::uint8_t>(Checksum(f.data(), static_cast<int>(f.size())) + checksumDelta));
  return f;
}

TEST(PacketTest, RequestsAreFramedAndRepliesJudged) {
  struct Request {
    int address, command, b, c;
    std::vector<std::uint8_t> payload;
    std::vector<std::uint8_t> frame;
  } requests[] = {
      {5, 16, 0, 0, {}, Frame({0x00, 0x05, 0x04, 0x00, 0x10, 0x00, 0x00, 0x19})},
      {0, 48, 160, 1, {0x0B}, Frame({0x00, 0x00, 0x05, 0x00, 0x30, 0xA0, 0x01, 0x0B, 0xE1})},
      // Only the low 8 bits of each field go out.
      {0x105, 0x130, 0x1A0, 0x101, {}, Frame({0x00, 0x05, 0x04, 0x00, 0x30, 0xA0, 0x01, 0xDA})},
  };
  for (const Request& r : requests) {
    std::array<std::uint8_t, kPacketBufferSize> out{};
    const int length = BuildRequest(out, r.address, r.command, r.b, r.c, r.payload);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + length), r.frame);
  }

  // Replies to the request 16/0/0 for network number 5, read below the limit 256.
  struct ReplyCase {
    const char* name;
    std::vector<std::uint8_t> reply;
    std::size_t received;  // SIZE_MAX: all of it
    Kind kind;
    int value;
    LinkFault fault;
    int replyLength;
  } cases[] = {
      {"normal", Reply(5, 0x10, 0, 0, {'Z', 'Q'}), SIZE_MAX, Kind::kReply, 0, LinkFault::kNone, 10},
      {"command byte not compared", Reply(5, 0x77, 0, 0, {}), SIZE_MAX, Kind::kReply, 0, LinkFault::kNone, 8},
      {"error code 7", Frame({0x00, 0x05, 0x05, 0x00, 0x40, 0x00, 0x00, 0x07, 0x51}), SIZE_MAX, Kind::kErrorReply, 7,
       LinkFault::kErrorCode, 9},
      {"error code 0 passes", Reply(5, '@', 0, 0, {0}), SIZE_MAX, Kind::kReply, 0, LinkFault::kNone, 9},
      {"error without a code", Reply(5, '@', 0, 0, {}), SIZE_MAX, Kind::kBadReply, kBadReply, LinkFault::kErrorNoCode,
       8},
      {"silence", {}, 0, Kind::kNoReply, kNoReply, LinkFault::kSilent, 0},
      {"length field 0", Frame({0, 5, 0, 0}), 4, Kind::kNoReply, kNoReply, LinkFault::kCutHead, 0},
      {"length below 4", Frame({0, 5, 3, 0, 0x10, 0, 0}), SIZE_MAX, Kind::kBadReply, kBadReply, LinkFault::kTooShort,
       0},
      {"length 256 not read", Frame({0, 5, 0, 1}), 4, Kind::kBadReply, kBadReply, LinkFault::kTooLong, 0},
      {"other network number", Reply(6, 0x10, 0, 0, {'Z'}), SIZE_MAX, Kind::kBadReply, kBadReply,
       LinkFault::kOtherNumber, 9},
      {"wrong checksum", Reply(5, 0x10, 0, 0, {'Z'}, 1), SIZE_MAX, Kind::kBadReply, kBadReply, LinkFault::kChecksum,
       9},
      {"start byte not 0", Frame({1, 5, 4, 0, 0x10, 0, 0, 0x1A}), SIZE_MAX, Kind::kBadReply, kBadReply,
       LinkFault::kStart, 8},
      {"b not echoed", Reply(5, 0x10, 1, 0, {}), SIZE_MAX, Kind::kBadReply, kBadReply, LinkFault::kOtherRequest, 8},
      {"c not echoed", Reply(5, 0x10, 0, 1, {}), SIZE_MAX, Kind::kBadReply, kBadReply, LinkFault::kOtherRequest, 8},
      // Cut after 9 of 13 bytes: the zeros past them fail the checksum, the cut is the reason.
      {"cut", Reply(5, 0x10, 0, 0, {'Z', 'Q', '-', '3', '1'}), 9, Kind::kBadReply, kBadReply, LinkFault::kCut, 13},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<std::uint8_t, kPacketBufferSize> buffer{};
    const std::size_t received = c.received == SIZE_MAX ? c.reply.size() : c.received;
    std::copy_n(c.reply.begin(), std::min(received, c.reply.size()), buffer.begin());
    const ReplyVerdict v = JudgeReply(buffer, received, 5, 0, 0, kDefaultReplyLimit);
    EXPECT_EQ(v.outcome.result.kind(), c.kind);
    EXPECT_EQ(v.outcome.result.Value(), c.value);
    EXPECT_EQ(v.outcome.result.Code(), c.kind == Kind::kErrorReply ? c.value : 0);
    // The number alone says which it was.
    EXPECT_EQ(ExchangeResult::FromValue(c.value), v.outcome.result);
    EXPECT_EQ(v.outcome.fault, c.fault);
    EXPECT_EQ(v.replyLength, c.replyLength);
  }
}

}  // namespace
}  // namespace zq
