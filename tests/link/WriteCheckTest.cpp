// The units a checked write compares: a read keeps a unit only from a reply that is that unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/Requests.h"
#include "link/WriteCheck.h"

namespace zq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame: 00, net 0, length, kind, b, c, payload, checksum (never judged here).
Bytes Frame(int kind, int b, int c, const Bytes& payload) {
  const int length = static_cast<int>(payload.size()) + 4;
  Bytes f(payload.size() + 8, 0);
  f[2] = static_cast<std::uint8_t>(length & 0xFF);
  f[3] = static_cast<std::uint8_t>(length >> 8);
  f[4] = static_cast<std::uint8_t>(kind);
  f[5] = static_cast<std::uint8_t>(b);
  f[6] = static_cast<std::uint8_t>(c);
  std::copy(payload.begin(), payload.end(), f.begin() + 7);
  return f;
}

ExchangeRecord Record(const Bytes& request, const Bytes& reply) { return {request, reply, ExchangeResult(), 1}; }

TEST(UnitRecorderTest, AReadKeepsOnlyAReplyOfExactlyTheUnit) {
  const Bytes unit(24, 'A');  // a line of the text area
  auto with = [&unit](std::size_t size) {
    Bytes payload = unit;
    payload.resize(size, 0);
    return payload;
  };
  struct Case {
    const char* name;
    Bytes reply;
    bool kept;
  };
  const Case cases[] = {
      {"the unit", Frame(kCommandAsk, kAreaText, kSubUnit, unit), true},
      {"zeros after it", Frame(kCommandAsk, kAreaText, kSubUnit, with(25)), false},
      {"cut short", Frame(kCommandAsk, kAreaText, kSubUnit, with(23)), false},
      // An error reply with code 0 passes, its code and zeros as long as a line.
      {"error code 0", Frame(kErrorReplyKind, kAreaText, kSubUnit, Bytes(24, 0)), false},
  };
  const Bytes select = Frame(kCommandSet, kAreaText, kSubSelect, {7});
  const Bytes selected = Frame(0x30, kAreaText, kSubSelect, {});
  const Bytes write = Frame(kCommandSet, kAreaText, kSubUnit, unit);
  const Bytes read = Frame(kCommandAsk, kAreaText, kSubUnit, {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitRecorder sent, back;
    sent.Observe(Record(select, selected));
    sent.Observe(Record(write, Frame(0x30, kAreaText, kSubUnit, {})));
    back.Observe(Record(select, selected));
    back.Observe(Record(read, c.reply));
    EXPECT_EQ(back.read.count({kAreaText, 7}), c.kept ? 1u : 0u);
    const UnitDifference d = FirstDifference(sent, back);
    EXPECT_EQ(d.kind, c.kept ? UnitDifference::Kind::kNone : UnitDifference::Kind::kNotReadBack);
  }
}

}  // namespace
}  // namespace zq
