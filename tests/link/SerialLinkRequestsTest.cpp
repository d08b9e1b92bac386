// Every request of the command set against the in-process simulated calculator:
// what goes on the line, and what the link takes from the reply.
#include <gtest/gtest.h>

#include <functional>

#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "sim/SimSerialDevice.h"

namespace zq {
namespace {

// Runs the request functions through a real CSerialLink into a simulated calculator and checks
// both ends: the fields that arrived on the line, and the result, reply buffer or simulator memory
// afterwards. The fixture puts one calculator with network number 5 behind ports 1 and 3 and
// selects port 1. A test sets faults or memory on the calculator, calls a request, then reads the
// line's list of requests. The line speed lives in the shared state, so a test changes it there
// and not through the link. Unit transfers take two steps: a select names the unit, and the read
// or write after it carries no unit number.
class RequestsTest : public ::testing::Test {
 protected:
  RequestsTest() : calculator(line.Add(5)), link(state, sim::SimPortOpener(line, {1, 3}, &log)) { link.SetPort(1); }

  // Needs at least one request on the line, since back() of an empty list is undefined.
  const sim::SimRequest& Last() { return line.Requests().back(); }

  // Declaration order matters: calculator is a reference obtained from line, and link is built
  // from state, line and log, so it comes last.
  sim::SimLine line;
  sim::SimCalculator& calculator;
  sim::SimPortLog log;
  LinkLineState state;
  CSerialLink link;
};

TEST_F(RequestsTest, EachRequestGoesWithItsFields) {
  std::uint8_t unit[64] = {};
  struct Row {
    const char* name;
    std::function<int(CSerialLink&)> send;
    int command, b, c;
    std::string payload;
  };
  // Unit numbers go low byte first, in as many bytes as the area uses: page 42 is the single byte
  // 2Ah, while notepad group 300 (012Ch) becomes 2Ch 01h.
  const Row rows[] = {
      {"text 3", [](CSerialLink& l) { return RequestIdentityText(l, 5, 3); }, 16, 1, 1, ""},
      {"status", [](CSerialLink& l) { return RequestStatus(l, 5); }, 16, 160, 0, ""},
      {"lock", [](CSerialLink& l) { return RequestLockKeyboard(l, 5); }, 48, 160, 128, ""},
      {"unlock", [](CSerialLink& l) { return RequestUnlockKeyboard(l, 5); }, 48, 160, 129, ""},
      {"select page", [](CSerialLink& l) { return RequestSelect(l, 5, kAreaProgram, 42); }, 48, 128, 1, "\x2A"},
      {"read page", [](CSerialLink& l) { return RequestReadUnit(l, 5, kAreaProgram); }, 16, 128, 17, ""},
      {"select group 300", [](CSerialLink& l) { return RequestSelect(l, 5, kAreaNotepad, 300); }, 48, 136, 1,
       "\x2C\x01"},
      {"select screen line", [](CSerialLink& l) { return RequestSelect(l, 5, kAreaScreen, 7); }, 48, 132, 1, "\x07"},
      {"main screen line", [](CSerialLink& l) { return RequestReadMainScreenLine(l, 5); }, 16, 132, 33, ""},
      {"select block", [](CSerialLink& l) { return RequestSelect(l, 5, kAreaBinary, 63); }, 48, 130, 1, "\x3F"},
      {"write block", [&unit](CSerialLink& l) { return RequestWriteUnit(l, 5, kAreaBinary, unit, 64); }, 48, 130, 17,
       std::string(64, '\0')},
      {"save", [](CSerialLink& l) { return RequestSave(l, 5, kAreaDecimal); }, 48, 129, 129, ""},
      {"speed", [](CSerialLink& l) { return RequestLineSpeed(l, 5, 9); }, 48, 160, 1, "\x09"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.send(link), 0);
    EXPECT_EQ(Last().command, r.command);
    EXPECT_EQ(Last().b, r.b);
    EXPECT_EQ(Last().c, r.c);
    EXPECT_EQ(Last().payload, r.payload);
  }
}

TEST_F(RequestsTest, ReadReplyCarriesTheUnitAtOffsetSeven) {
  struct Row {
    int area, unit, bytes;
    const std::uint8_t* memory;
  };
  // The expected bytes are read straight from the simulator's memory, at unit number times unit
  // size: page 99 of 100 bytes starts at 9900.
  const sim::SimMemory& m = calculator.Memory();
  // clang-format off
  const Row rows[] = {
      {kAreaProgram, 99, 100, m.program.data() + 9900},
      {kAreaDecimal, 124, 64, m.decimal.data() + 124 * 64},
      {kAreaBinary, 1, 64, m.binary.data() + 64},
      {kAreaText, 127, 24, m.text.data() + 127 * 24},
      {kAreaScreen, 3, 128, m.screen.data() + 3 * 128},
      {kAreaNotepad, 16383, 32, m.notepad.data() + 16383 * 32},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.area);
    ASSERT_EQ(RequestSelect(link, 5, r.area, r.unit), 0);
    ASSERT_EQ(RequestReadUnit(link, 5, r.area), 0);
    // Asserted before the comparison, so that a short reply stops the test instead of being
    // compared with leftover bytes.
    ASSERT_EQ(link.ReplyPayloadSize(), r.bytes);
    EXPECT_TRUE(std::equal(r.memory, r.memory + r.bytes, link.ReplyBuffer().begin() + 7));
  }
  ASSERT_EQ(RequestSelect(link, 5, kAreaScreen, 2), 0);
  ASSERT_EQ(RequestReadMainScreenLine(link, 5), 0);
  EXPECT_TRUE(std::equal(m.mainScreen.begin() + 256, m.mainScreen.begin() + 384, link.ReplyBuffer().begin() + 7));
}

TEST_F(RequestsTest, WriteReachesTheCalculatorsMemory) {
  std::uint8_t text[24];
  for (int i = 0; i < 24; ++i) text[i] = static_cast<std::uint8_t>('A' + i);
  ASSERT_EQ(RequestSelect(link, 5, kAreaText, 10), 0);
  ASSERT_EQ(RequestWriteUnit(link, 5, kAreaText, text, 24), 0);
  EXPECT_TRUE(std::equal(text, text + 24, calculator.Memory().text.begin() + 240));
  EXPECT_EQ(RequestSave(link, 5, kAreaText), 0);
  EXPECT_EQ(calculator.Saves(kAreaText), 1);
  // A unit of the wrong size is refused by the calculator.
  EXPECT_NE(RequestWriteUnit(link, 5, kAreaText, text, 23), 0);
  std::uint8_t huge[kMaxPayload + 1] = {};
  // One byte over the limit is refused on this side, so the number of requests on the line must
  // not grow.
  std::size_t before = line.Requests().size();
  EXPECT_EQ(RequestWriteUnit(link, 5, kAreaText, huge, sizeof huge), kPortFailed);
  EXPECT_EQ(line.Requests().size(), before);
}

TEST_F(RequestsTest, SpeedCodes) {
  const std::pair<int, int> rows[] = {{600, 1},    {1200, 3},   {2400, 5},   {4800, 7},  {9600, 9},  {14400, 10},
                                      {19200, 11}, {38400, 12}, {57600, 13}, {56000, 9}, {12345, 9}, {0, 9}};
  // A speed without a code of its own, such as 56000 or 0, falls back to 9, the code of 9600. The
  // reverse lookup has no such fallback and gives 0 for an unknown code.
  for (auto [speed, code] : rows) EXPECT_EQ(SpeedCode(speed), code) << speed;
  EXPECT_EQ(SpeedForCode(13), 57600);
  EXPECT_EQ(SpeedForCode(2), 0);
}

TEST_F(RequestsTest, AreasOfTheKinds) {
  const std::pair<char, int> rows[] = {{'P', 128}, {'L', 128}, {'D', 129}, {'B', 130},
                                       {'T', 131}, {'N', 136}, {'I', 132}, {'E', 132}};
  for (auto [kind, area] : rows) {
    ASSERT_NE(AreaForKind(kind), nullptr) << kind;
    EXPECT_EQ(AreaForKind(kind)->area, area);
    // Compares pointers, so kinds that share a code, such as P and L with 128, must lead to the
    // very same entry.
    EXPECT_EQ(AreaForCode(area), AreaForKind(kind));
  }
  EXPECT_EQ(AreaForKind('0'), nullptr);
  EXPECT_EQ(AreaForCode(160), nullptr);
  EXPECT_EQ(AreaForKind('N')->units, 16384);
  EXPECT_EQ(AreaForKind('N')->unitNumberBytes, 2);
}

TEST_F(RequestsTest, SpeedSwitchMovesTheLine) {
  // The request still goes out, and is answered, at the old speed; the calculator changes over
  // afterwards.
  ASSERT_EQ(RequestLineSpeed(link, 5, SpeedCode(57600)), 0);
  EXPECT_EQ(calculator.LineSpeed(), 57600);
  // Still at 9600 on this side: the calculator hears noise.
  EXPECT_EQ(RequestStatus(link, 5), kNoReply);
  state.lineSpeed = 57600;
  EXPECT_EQ(RequestStatus(link, 5), 0);
  EXPECT_EQ(log.lastBaud, 57600);
  ASSERT_EQ(RequestLineSpeed(link, 5, kSpeedCodeBase), 0);
  EXPECT_EQ(calculator.LineSpeed(), 9600);
}

TEST_F(RequestsTest, WaitReadyPollsWhileBusy) {
  struct Row {
    int busy;
    int result;
    std::size_t polls;
  };
  // Each busy answer costs one poll and the ready answer one more, so 3 busy polls make 4. Polling
  // stops after 101: with 100 busy polls the last one still finds the calculator ready, with 101
  // it does not.
  const Row rows[] = {{0, 0, 1}, {3, 0, 4}, {100, 0, 101}, {101, kBusyCode, 101}, {500, kBusyCode, 101}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.busy);
    calculator.Faults().busyPolls = r.busy;
    ASSERT_EQ(RequestLockKeyboard(link, 5), 0);
    // Drops the lock request, so that the count below holds polls alone.
    line.ClearRequests();
    EXPECT_EQ(link.WaitReady(5), r.result);
    EXPECT_EQ(line.Requests().size(), r.polls);
    for (const auto& q : line.Requests()) EXPECT_EQ(q.b, 160);
  }
  calculator.Faults().busyPolls = 0;
  calculator.Faults().silent = true;
  EXPECT_EQ(link.WaitReady(5), kNoReply);
}

TEST_F(RequestsTest, IdentifyTheSimulatedCalculator) {
  EXPECT_EQ(link.Identify(3, 5), 0);
  EXPECT_EQ(link.Text(0), "ZQ-SIM 5");
  EXPECT_EQ(line.Requests().size(), 6u);
  EXPECT_EQ(link.Identify(3, 6), kNoReply);  // nobody has number 6
  EXPECT_EQ(link.Identify(2, 5), kPortFailed);
  calculator.Faults().notZq = true;
  line.ClearRequests();
  EXPECT_EQ(link.Identify(1, 5), kNotZq);
  EXPECT_EQ(line.Requests().size(), 1u);
}

TEST_F(RequestsTest, ScanPortsMarksThePortsThatOpen) {
  // Port 5 opens in an earlier scan only: the second one does not keep it.
  const PortOpener ports = sim::SimPortOpener(line, {1, 3, 20}, &log, {3});
  bool earlier = true;
  // The wrapper captures `earlier` by reference. While it is true, port 5 is passed on as port 1,
  // so the first scan finds 1, 5 and 20; port 3, named in both sets, is not counted.
  CSerialLink scanner(state, PortOpener([&](int p) { return ports(earlier && p == 5 ? 1 : p); }));
  ASSERT_EQ(scanner.ScanPorts(), 3);
  earlier = false;
  log = sim::SimPortLog{};
  EXPECT_EQ(scanner.ScanPorts(), 2);
  EXPECT_EQ(scanner.PortsFound(), 2);
  for (int p = 1; p <= 20; ++p) EXPECT_EQ(scanner.PortFound(p), p == 1 || p == 20) << p;
  EXPECT_TRUE(log.written.empty());
  EXPECT_EQ(log.opens, log.closes);
  CSerialLink none(state, sim::SimPortOpener(line, {}));
  EXPECT_EQ(none.ScanPorts(), 0);
}

}  // namespace
}  // namespace zq
