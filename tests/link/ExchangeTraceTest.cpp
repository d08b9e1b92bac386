// The trace of one exchange says what came over the line: the line speed the
// port was set to, a length field too long or too short named as such with
// the bytes that came, a reply that broke off, a whole reply decoded.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "link/CSerialLink.h"
#include "link/ExchangeTrace.h"
#include "link/Requests.h"
#include "sim/SimSerialDevice.h"
#include "tests/support/ByteString.h"

namespace zq {
namespace {

using test::Bytes;

// The identification request to calculator 0, as the trace shows it after the port and speed.
const std::string kAsked =
    " bit/s request 00 00 04 00 10 00 00 14\n    net 0, ask identification text 0, 0 payload bytes\n";

TEST(ExchangeTrace, SaysTheSpeedOfEachExchangeAndWhatTheReplyWas) {
  // A normal reply "ok" with its checksum 21h; the same cut when longer (16 bytes).
  const std::string whole = Bytes({0, 0, 6, 0, 'A', 0, 0, 'o', 'k', 0x21});
  const std::string longer = Bytes({0, 0, 0x0C, 0, 'A', 0, 0, '1', '2', '3', '4', '5', '6', '7', '8', 0xF1});
  struct Case {
    int lineSpeed;      // the current line speed of the link
    std::string reply;  // what the calculator side sends
    std::string trace;  // what follows "COM1 at "
  } cases[] = {
      {kBaseLineSpeed, whole,
       "9600" + kAsked +
           "  reply 00 00 06 00 41 00 00 6F 6B 21\n"
           "    net 0, kind 65, 2 payload bytes, checksum good, result 0 good\n"},
      // 19200 after a switch: not to be told from 9600 by anything else in the trace.
      {19200, whole,
       "19200" + kAsked +
           "  reply 00 00 06 00 41 00 00 6F 6B 21\n"
           "    net 0, kind 65, 2 payload bytes, checksum good, result 0 good\n"},
      // A speed the port does not take opens at 9600, and the trace says the speed set.
      {12345, whole,
       "9600" + kAsked +
           "  reply 00 00 06 00 41 00 00 6F 6B 21\n"
           "    net 0, kind 65, 2 payload bytes, checksum good, result 0 good\n"},
      // Length 300: only the header is read; more bytes follow on the line.
      {kBaseLineSpeed, Bytes({0, 0, 0x2C, 0x01, 'A', 0, 0, 1, 2, 3}),
       "9600" + kAsked +
           "  reply 00 00 2C 01\n"
           "    net 0, length field 300, too long to be read (limit 256), result bad reply\n"},
      {kBaseLineSpeed, Bytes({0, 0, 2, 0, 'A', 0}),
       "9600" + kAsked +
           "  reply 00 00 02 00 41 00\n"
           "    net 0, length field 2, too short for a reply, result bad reply\n"},
      {kBaseLineSpeed, longer.substr(0, 10),
       "9600" + kAsked + "  reply 00 00 0C 00 41 00 00 31 32 33\n    10 bytes only (cut), result bad reply\n"},
      {kBaseLineSpeed, longer.substr(0, 3),
       "9600" + kAsked + "  reply 00 00 0C\n    3 bytes only (cut), result bad reply\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    LinkLineState state;
    state.timeouts9600.readTotalConstant = state.timeoutsGeneral.readTotalConstant = 20;
    sim::SimResponder answer = [&c](std::string_view, int, std::string& reply) { reply += c.reply; };
    CSerialLink link(state, sim::SimPortOpener(answer, std::set<int>{1}));
    std::vector<std::string> traced;
    link.SetObserver([&traced](const ExchangeRecord& r) { traced.push_back(DescribeExchange(r)); });
    link.SetPort(1);
    state.lineSpeed = c.lineSpeed;
    link.Transact(0, kCommandAsk, 0, 0, 0);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0], "COM1 at " + c.trace);
  }
}

}  // namespace
}  // namespace zq
