// The frame, the checksum and every result of one exchange, on the fake
// device answering each request with bytes the test chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "sim/SimSerialDevice.h"
#include "tests/support/ByteString.h"

namespace zq {
namespace {

using test::Bytes;

// What the calculator side answers to each request written.
using Responder = std::function<std::string(const std::string& request)>;

// A reply frame with a correct checksum unless `checksumDelta` spoils it.
std::string Reply(int address, int kind, int b, int c, const std::string& payload, int checksumDelta = 0) {
  // The length field counts the payload plus four bytes (kind, b, c and checksum), low byte first.
  // The whole frame is therefore four bytes longer than the field says: "ok" gives a field of 6
  // and a frame of 10.
  std::string f = Bytes({0, address, static_cast<int>(payload.size() + 4) & 0xFF,
                         static_cast<int>(payload.size() + 4) >> 8, kind, b, c}) +
                  payload;
  unsigned sum = 0;
  // The cast matters where char is signed: a byte of 80h or more would otherwise be added as a
  // negative number.
  for (char ch : f) sum += static_cast<unsigned char>(ch);
  f.push_back(static_cast<char>(sum + static_cast<unsigned>(checksumDelta)));
  return f;
}

// Base for tests that script the calculator's side byte by byte. A test sets `respond`, makes a
// link, runs exchanges, then reads `record` for what the port saw and `state` for what the link
// left behind. The links refer to these members, so they must not outlive the fixture.
class SerialLinkTest : public ::testing::Test {
 protected:
  // Port 1 (or `ports`) opens onto the test's `respond`; the port-in-use
  // marker is noted at each write.
  CSerialLink MakeLink(std::vector<int> ports = {1}) {
    // Captures the fixture, not the current `respond`, so a test may assign a new responder
    // between two exchanges of the same link.
    sim::SimResponder answer = [this](std::string_view request, int, std::string& reply) {
      // Taken while the request is being written, the one moment a test can see the marker set;
      // after the exchange it is 0 again.
      markerDuringWrite = state.portInUse;
      reply += respond(std::string(request));
    };
    return CSerialLink(state, sim::SimPortOpener(answer, std::set<int>(ports.begin(), ports.end()), &record));
  }

  LinkLineState state;
  sim::SimPortLog record;
  // Stays -1 until a request has been written, which no port number can be mistaken for.
  int markerDuringWrite = -1;
  // An empty answer stands for a silent calculator, so a test that looks at requests alone need
  // not set a responder.
  Responder respond = [](const std::string&) { return std::string(); };
};

TEST_F(SerialLinkTest, APortThatRefusesItsSettingsOrTheWholeRequestFailsTheExchange) {
  // A good reply is ready in every row, so a failure can come from the port alone.
  respond = [](const std::string&) { return Reply(0, 'A', 0, 0, "ok"); };
  struct Case {
    bool failSetLine;
    bool failSetTimeouts;
    std::size_t writeLimit;
    int result;
    bool written;
    const char* why;
  } cases[] = {
      {true, false, SIZE_MAX, kPortFailed, false, "COM1: the line cannot be set to 9600 bit/s"},
      {false, true, SIZE_MAX, kPortFailed, false, "COM1: the port's time-outs cannot be set"},
      {false, false, 3, kNoReply, true, "only 3 of the request's 8 bytes could be sent"},
      {false, false, SIZE_MAX, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The faults are part of the record, so the reset has to come before they are set; the reverse
    // order would wipe them.
    record = sim::SimPortLog{};
    record.faults.failSetLine = c.failSetLine;
    record.faults.failSetTimeouts = c.failSetTimeouts;
    record.faults.writeLimit = c.writeLimit;
    CSerialLink link = MakeLink();
    link.SetPort(1);
    EXPECT_EQ(link.Transact(0, 16, 0, 0, 0), c.result);
    EXPECT_EQ(record.writes.size(), c.written ? 1u : 0u);
    EXPECT_EQ(link.Failure(), c.why);
    EXPECT_EQ(record.closes, record.opens);  // the port is closed whatever failed
    EXPECT_EQ(state.portInUse, 0);
    EXPECT_EQ(state.handle, nullptr);
  }
}

TEST_F(SerialLinkTest, RequestFramesCarryLengthAndChecksum) {
  CSerialLink link = MakeLink();
  link.SetPort(1);
  // The checksum is the low byte of the sum of the bytes before it: 05h + 04h + 10h = 19h.
  link.Transact(5, 16, 0, 0, 0);
  // The payload is placed in the link's buffer first, and the last argument of Transact says how
  // many of its bytes to send.
  link.Payload()[0] = 0x0B;
  link.Transact(0, 48, 160, 1, 1);
  // Arguments are sent as their low 8 bits.
  link.Transact(0x105, 0x130, 0x1A0, 0x101, 0);
  ASSERT_EQ(record.writes.size(), 3u);
  EXPECT_EQ(record.writes[0], Bytes({0x00, 0x05, 0x04, 0x00, 0x10, 0x00, 0x00, 0x19}));
  EXPECT_EQ(record.writes[1], Bytes({0x00, 0x00, 0x05, 0x00, 0x30, 0xA0, 0x01, 0x0B, 0xE1}));
  EXPECT_EQ(record.writes[2], Bytes({0x00, 0x05, 0x04, 0x00, 0x30, 0xA0, 0x01, 0xDA}));
  // Holds the latest request only: 8 bytes for the one without payload, not the 9 of the one
  // before.
  EXPECT_EQ(link.Request().size(), 8);
}

TEST_F(SerialLinkTest, LongestPayloadFramesWithTwoByteLength) {
  CSerialLink link = MakeLink();
  link.SetPort(1);
  for (int i = 0; i < kMaxPayload; ++i) link.Payload()[static_cast<std::size_t>(i)] = 1;
  // The largest payload is 1016 bytes; with 7 bytes before it and the checksum after it the frame
  // is 1024 bytes. The length field is 1016 + 4 = 1020, or 03FCh, sent as FCh 03h.
  link.Transact(1, 48, 128, 17, kMaxPayload);
  ASSERT_EQ(record.writes.size(), 1u);
  const std::string& w = record.writes[0];
  ASSERT_EQ(w.size(), 1024u);
  EXPECT_EQ(static_cast<unsigned char>(w[2]), (1020 & 0xFF));
  EXPECT_EQ(static_cast<unsigned char>(w[3]), 1020 >> 8);
  // Each payload byte is 1, so the payload adds its own length to the sum: 1465 in all, whose low
  // byte is B9h.
  EXPECT_EQ(static_cast<unsigned char>(w.back()), (1 + 0xFC + 0x03 + 48 + 128 + 17 + kMaxPayload) & 0xFF);
  // One byte more does not fit the request buffer: refused before opening.
  EXPECT_EQ(link.Transact(1, 48, 128, 17, kMaxPayload + 1), kPortFailed);
  EXPECT_EQ(link.Failure(), "a request payload of 1017 bytes is more than a packet holds");
  // Still the one opening of the first exchange: the oversized payload never got as far as the
  // port.
  EXPECT_EQ(record.opens, 1);
}

// One reply and what the link must make of it. `replyLength` is the length field plus 4, even when
// fewer bytes arrived, and 0 when the length is missing or rejected; `failure` is empty for a good
// exchange.
struct ReplyCase {
  const char* name;
  std::string reply;
  int result;
  int replyLength;
  const char* failure;
};

TEST_F(SerialLinkTest, ResultOfEveryKindOfReply) {
  // Most rows spoil one thing and keep the rest valid, so that the failure text shows which check
  // caught it. With the start byte 1 the checksum is raised from C6h to C7h to match. A length
  // field of 0 is treated like a header that never came, kNoReply, while 1 to 3 and 256 are bad
  // replies. Error code 0 is a success, and an error frame without a code is a bad reply.
  const ReplyCase cases[] = {
      {"normal", Reply(5, 0x10, 0, 0, "ZQ"), 0, 10, ""},
      {"command byte not compared", Reply(5, 0x77, 0, 0, ""), 0, 8, ""},
      {"error code 7", Bytes({0x00, 0x05, 0x05, 0x00, 0x40, 0x00, 0x00, 0x07, 0x51}), 7, 9,
       "the calculator (network number 5) answered with error code 7"},
      {"error code 255", Reply(5, '@', 0, 0, Bytes({255})), 255, 9,
       "the calculator (network number 5) answered with error code 255"},
      {"error code 0", Reply(5, '@', 0, 0, Bytes({0})), 0, 9, ""},
      {"error without a code", Reply(5, '@', 0, 0, ""), kBadReply, 8,
       "an error reply without an error code (network number 5)"},
      {"silence", "", kNoReply, 0, "no reply from the calculator (network number 5) within the time-outs"},
      {"length field 0", Bytes({0, 5, 0, 0}), kNoReply, 0, "the reply broke off after 4 bytes, before its length"},
      {"one byte, then silence", Bytes({0}), kNoReply, 0, "the reply broke off after 1 byte, before its length"},
      {"length 1", Bytes({0, 5, 1, 0, 0x10}), kBadReply, 0,
       "the reply's length field says 1 byte, too few for a reply"},
      {"other network number", Reply(6, 0x10, 0, 0, "ZQ"), kBadReply, 10,
       "the reply comes from network number 6, not 5"},
      {"wrong checksum", Reply(5, 0x10, 0, 0, "ZQ", 1), kBadReply, 10,
       "the reply's checksum is wrong: C7h, its bytes add up to C6h"},
      {"start byte not 0", Bytes({1}) + Reply(5, 0x10, 0, 0, "ZQ").substr(1, 8) + Bytes({0xC7}), kBadReply, 10,
       "the reply does not start with 00h"},
      {"b not echoed", Reply(5, 0x10, 1, 0, ""), kBadReply, 8, "the reply answers another request"},
      {"c not echoed", Reply(5, 0x10, 0, 1, ""), kBadReply, 8, "the reply answers another request"},
      {"length below 4", Bytes({0, 5, 3, 0, 0x10, 0, 0}), kBadReply, 0,
       "the reply's length field says 3 bytes, too few for a reply"},
      {"length 256", Bytes({0, 5, 0, 1}) + std::string(256, '\0'), kBadReply, 0,
       "the reply is too long: its length field says 256 bytes, at most 255 are read"},
      {"truncated", Reply(5, 0x10, 0, 0, "ZQ-31").substr(0, 9), kBadReply, 13,
       "the reply broke off after 9 of 13 bytes"},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    respond = [&c](const std::string&) { return c.reply; };
    // A new link for each row, so nothing from the previous reply can help or spoil this one.
    CSerialLink link = MakeLink();
    link.SetPort(1);
    EXPECT_EQ(link.Transact(5, 16, 0, 0, 0), c.result);
    EXPECT_EQ(link.ReplyLength(), c.replyLength);
    EXPECT_EQ(link.Failure(), c.failure);
  }
}

TEST_F(SerialLinkTest, AReplyLeavesOnlyZerosPastItsEnd) {
  // A long reply, then shorter ones: nothing of an earlier reply stays behind.
  const std::string replies[] = {Reply(5, 0x10, 0, 0, std::string(240, 'x')), Reply(5, 0x10, 0, 0, "ZQ"),
                                 Bytes({0, 5}), ""};
  // Indexes the reply to send next. There are as many replies as exchanges, so an exchange that
  // sent a second request would run past the array.
  std::size_t next = 0;
  respond = [&](const std::string&) { return replies[next++]; };
  CSerialLink link = MakeLink();
  link.SetPort(1);
  for (const std::string& r : replies) {
    SCOPED_TRACE(next);
    link.Transact(5, 16, 0, 0, 0);
    // Both sides are compared as unsigned bytes; a signed char of 80h or more would never equal
    // the byte received.
    EXPECT_TRUE(std::equal(r.begin(), r.end(), link.ReplyBuffer().begin(),
                           [](char sent, std::uint8_t got) { return static_cast<std::uint8_t>(sent) == got; }));
    EXPECT_TRUE(std::all_of(link.ReplyBuffer().begin() + static_cast<std::ptrdiff_t>(r.size()),
                            link.ReplyBuffer().end(), [](std::uint8_t byte) { return byte == 0; }));
  }
}

TEST_F(SerialLinkTest, BodyOfAnOversizedReplyIsNotRead) {
  respond = [](const std::string&) { return Bytes({0, 5, 0, 1}) + std::string(300, 'x'); };
  CSerialLink link = MakeLink();
  link.SetPort(1);
  EXPECT_EQ(link.Transact(5, 16, 0, 0, 0), kBadReply);
  // The one read is the 4-byte header. Its length field of 256 already rules the reply out, so the
  // 300 bytes behind it stay unread.
  ASSERT_EQ(record.readSizes.size(), 1u);
  EXPECT_EQ(record.readSizes[0], 4u);
  // The largest body below the limit is read whole.
  record.readSizes.clear();
  respond = [](const std::string&) { return Reply(5, 0x10, 0, 0, std::string(251, 'y')); };
  EXPECT_EQ(link.Transact(5, 16, 0, 0, 0), 0);
  // 251 payload bytes plus 4 make a length field of 255, the largest accepted: one read for the
  // header and one for the whole body.
  EXPECT_EQ(record.readSizes, (std::vector<std::size_t>{4, 255}));
  EXPECT_EQ(link.ReplyPayloadSize(), 251);
  EXPECT_EQ(link.ReplyPayload()[250], 'y');
}

TEST_F(SerialLinkTest, ReplyLimitIsKeptWithinTheReplyBuffer) {
  respond = [](const std::string&) { return Reply(5, 0x10, 0, 0, std::string(1100, 'z')); };
  CSerialLink link = MakeLink();
  link.SetPort(1);
  // Far more than the buffer can hold, so the link has to cap it. The reply's length field is
  // 1104, and a body read may ask for at most 1020 bytes, which with the 4-byte header makes 1024.
  link.SetReplyLimit(100000);
  EXPECT_EQ(link.Transact(5, 16, 0, 0, 0), kBadReply);
  for (std::size_t n : record.readSizes) EXPECT_LE(n, 1020u);
}

TEST_F(SerialLinkTest, MissingPortFailsWithoutWriting) {
  CSerialLink link = MakeLink({1, 2});
  link.SetPort(20);
  state.portInUse = 7;  // left over: a failed open clears it
  EXPECT_EQ(link.Transact(5, 16, 0, 0, 0), kPortFailed);
  EXPECT_EQ(record.opens, 0);
  EXPECT_TRUE(record.writes.empty());
  EXPECT_EQ(state.portInUse, 0);
  EXPECT_NE(link.OpenHint().find("COM20"), std::string::npos);
}

TEST_F(SerialLinkTest, PortIsOpenedMarkedAndClosedInEveryExchange) {
  respond = [](const std::string&) { return Reply(5, 0x10, 0, 0, ""); };
  CSerialLink link = MakeLink({3});
  link.SetPort(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(link.Transact(5, 16, 0, 0, 0), 0);
  EXPECT_EQ(record.opens, 3);
  EXPECT_EQ(record.closes, 3);
  // The marker held the port number during the last write, and the lines below show it cleared
  // again once the exchange was over.
  EXPECT_EQ(markerDuringWrite, 3);
  EXPECT_EQ(state.portInUse, 0);
  EXPECT_EQ(state.handle, nullptr);
  EXPECT_EQ(record.lastInputQueue, 264);
  EXPECT_EQ(record.lastOutputQueue, 264);
}

TEST_F(SerialLinkTest, ClosePortInUseReleasesAHeldDevice) {
  // Puts a device into the state by hand, as if an exchange had left its port open. The state owns
  // it, and the record counts its closing.
  state.handle = std::make_unique<sim::SimSerialDevice>(nullptr, &record);
  state.portInUse = 2;
  ClosePortInUse(state);
  EXPECT_EQ(record.closes, 1);
  EXPECT_EQ(state.portInUse, 0);
  EXPECT_EQ(state.handle, nullptr);
}

TEST_F(SerialLinkTest, LineSpeedChoosesBaudAndTimeoutSet) {
  // The two sets differ in every field, so a single value taken from the wrong set is noticed.
  state.timeouts9600 = {40, 1, 300, 10, 100};
  state.timeoutsGeneral = {20, 2, 150, 5, 50};
  struct Row {
    int lineSpeed;
    int baud;
    bool set9600;
  };
  // The time-out set follows the speed asked for, not the one the port opens at: 12345 and 115200
  // fall back to 9600 baud yet use the general set.
  const Row rows[] = {{9600, 9600, true}, {56000, 56000, false}, {14400, 14400, false}, {57600, 57600, false},
                      {600, 600, false},  {12345, 9600, false},  {115200, 9600, false}};
  CSerialLink link = MakeLink();
  link.SetPort(1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lineSpeed);
    state.lineSpeed = r.lineSpeed;
    link.Transact(0, 16, 160, 0, 0);
    EXPECT_EQ(record.lastBaud, r.baud);
    const framework::SerialTimeouts& want = r.set9600 ? state.timeouts9600 : state.timeoutsGeneral;
    EXPECT_EQ(record.lastTimeouts.readInterval, want.readInterval);
    EXPECT_EQ(record.lastTimeouts.readTotalMultiplier, want.readTotalMultiplier);
    EXPECT_EQ(record.lastTimeouts.readTotalConstant, want.readTotalConstant);
    EXPECT_EQ(record.lastTimeouts.writeTotalMultiplier, want.writeTotalMultiplier);
    EXPECT_EQ(record.lastTimeouts.writeTotalConstant, want.writeTotalConstant);
  }
}

TEST_F(SerialLinkTest, ReadWithoutTotalTimeoutStillEnds) {
  // A read total of 0 would wait for a silent calculator for ever; negative
  // values (a hand-edited profile) are no time at all, and would read as
  // nearly endless waits on Windows.
  struct Row {
    // `set` is what the state holds and `sent` what reaches the device. Negative values become 0
    // first; only if both parts of the read total are then 0 does the constant become 10000. So
    // -300 with multiplier 0 gives 10000, while a constant of 0 beside multiplier 2 stays 0.
    framework::SerialTimeouts set, sent;
  };
  // clang-format off
  const Row rows[] = {
      {{40, 0, 0, 10, 100}, {40, 0, 10000, 10, 100}},
      {{40, 0, -300, 10, 100}, {40, 0, 10000, 10, 100}},
      {{40, -100, 300, 10, 100}, {40, 0, 300, 10, 100}},
      {{-5, 2, 0, -1, -1}, {0, 2, 0, 0, 0}},
      {{40, 0, 300, 10, 100}, {40, 0, 300, 10, 100}},
  };
  // clang-format on
  CSerialLink link = MakeLink();
  link.SetPort(1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.set.readTotalConstant);
    // Changed with the link already made: the time-outs are taken from the state anew at each
    // exchange.
    state.timeouts9600 = r.set;
    EXPECT_EQ(link.Transact(0, 16, 160, 0, 0), kNoReply);
    EXPECT_EQ(record.lastTimeouts.readInterval, r.sent.readInterval);
    EXPECT_EQ(record.lastTimeouts.readTotalMultiplier, r.sent.readTotalMultiplier);
    EXPECT_EQ(record.lastTimeouts.readTotalConstant, r.sent.readTotalConstant);
    EXPECT_EQ(record.lastTimeouts.writeTotalMultiplier, r.sent.writeTotalMultiplier);
    EXPECT_EQ(record.lastTimeouts.writeTotalConstant, r.sent.writeTotalConstant);
  }
}

TEST_F(SerialLinkTest, RandomRepliesNeverReadPastTheBuffer) {
  // A fixed seed makes every run send the same replies, so a failing round can be repeated.
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps at 32 bits as intended. The comma returns the upper half of the new
  // seed, 0 to 65535, because the low bits of such a generator repeat after a short period.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  std::string reply;
  respond = [&reply](const std::string&) { return reply; };
  CSerialLink link = MakeLink();
  link.SetPort(1);
  for (int round = 0; round < 2000; ++round) {
    // From 0 to 1499 bytes: nothing at all, cut frames, and more than a packet buffer holds.
    reply.resize(next() % 1500);
    for (char& ch : reply) ch = static_cast<char>(next());
    // Purely random bytes would seldom have the right start byte and network number, so every
    // third round is given both to bring it nearer the later checks.
    if (round % 3 == 0 && reply.size() > 4) reply[0] = 0, reply[1] = 5;  // plausible heads
    int result = link.Transact(5, 16, 0, 0, 0);
    EXPECT_TRUE(result >= 0 && result <= kBadReply) << result;
    // The longest reply accepted is the 4-byte header plus a body of 255.
    EXPECT_LE(link.ReplyLength(), 259);
  }
}

// Identification: six requests, texts without zero bytes, cp866 texts converted.
class IdentifyTest : public SerialLinkTest {
 protected:
  // Answers identification text i with texts[i], or stays silent when it is "-".
  void AnswerTexts(std::vector<std::string> texts) {
    // The texts are moved into the responder, which outlives this call.
    respond = [texts = std::move(texts)](const std::string& r) -> std::string {
      // Bytes 5 and 6 of a request are its b and c, which together number the text: b 1 and c 1
      // ask for text 3. The index is not checked, so a test must supply all six texts.
      int b = static_cast<unsigned char>(r[5]), c = static_cast<unsigned char>(r[6]);
      const std::string& t = texts[static_cast<std::size_t>(b * 2 + c)];
      if (t == "-") return {};
      // Echoes the network number, b and c of the request, so the link accepts the reply whatever
      // number a test uses.
      return Reply(static_cast<unsigned char>(r[1]), 0x10, b, c, t);
    };
  }
};

TEST_F(IdentifyTest, SixRequestsFillTheTexts) {
  // Zero bytes are dropped wherever they stand, not just at the end. The others are converted from
  // cp866 to Windows-1251: 80h becomes C0h, F0h becomes A8h and F1h becomes B8h.
  AnswerTexts({Bytes({'Z', 'Q', 0, '-', '3', 0}), Bytes({0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2}), "t2",
               Bytes({0x80, 0, 0xF0}), "t4", Bytes({0xF1})});
  CSerialLink link = MakeLink({4});
  state.lineSpeed = 19200;
  EXPECT_EQ(link.Identify(4, 9), 0);
  EXPECT_EQ(link.Port(), 4);
  // Identification goes back to the base speed by itself and leaves the shared state there.
  EXPECT_EQ(state.lineSpeed, 9600);
  EXPECT_EQ(record.lastBaud, 9600);
  ASSERT_EQ(record.writes.size(), 6u);
  // b counts the pairs and c the text within a pair, so the last request, i = 5, carries b 2 and c
  // 1.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(record.writes[static_cast<std::size_t>(i)][4]), 16);
    EXPECT_EQ(record.writes[static_cast<std::size_t>(i)][5], i / 2);
    EXPECT_EQ(record.writes[static_cast<std::size_t>(i)][6], i % 2);
  }
  EXPECT_EQ(link.Text(0), "ZQ-3");
  EXPECT_EQ(link.Text(1), Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}));
  EXPECT_EQ(link.Text(2), "t2");
  EXPECT_EQ(link.Text(3), Bytes({0xC0, 0xA8}));
  EXPECT_EQ(link.Text(4), "t4");
  EXPECT_EQ(link.Text(5), Bytes({0xB8}));
}

TEST_F(IdentifyTest, OtherLettersStopAfterOneRequest) {
  AnswerTexts({"XQ-3", "a", "b", "c", "d", "e"});
  CSerialLink link = MakeLink();
  EXPECT_EQ(link.Identify(1, 0), kNotZq);
  EXPECT_EQ(record.writes.size(), 1u);
  // A text that ends after the first letter must not match either.
  AnswerTexts({"Z", "a", "b", "c", "d", "e"});
  EXPECT_EQ(link.Identify(1, 0), kNotZq);
}

TEST_F(IdentifyTest, MiddleTextsMayFailTheLastMayNot) {
  CSerialLink link = MakeLink();
  // A complete identification first, so that the link holds texts which the next one can fail to
  // replace.
  AnswerTexts({"ZQ", "old1", "old2", "old3", "old4", "old5"});
  ASSERT_EQ(link.Identify(1, 3), 0);
  record.writes.clear();
  AnswerTexts({"ZQ", "-", "-", "-", "-", "five"});
  EXPECT_EQ(link.Identify(1, 3), 0);
  // A silent middle text does not end the sequence: all six requests go out, and texts 1 to 4 keep
  // what the earlier identification stored.
  EXPECT_EQ(record.writes.size(), 6u);
  EXPECT_EQ(link.Text(1), "old1");
  EXPECT_EQ(link.Text(4), "old4");
  EXPECT_EQ(link.Text(5), "five");

  // The result of the last request decides the outcome, as does that of the first one below.
  AnswerTexts({"ZQ", "a", "b", "c", "d", "-"});
  EXPECT_EQ(link.Identify(1, 3), kNoReply);
  AnswerTexts({"-", "a", "b", "c", "d", "e"});
  EXPECT_EQ(link.Identify(1, 3), kNoReply);
  CSerialLink missing = MakeLink({2});
  EXPECT_EQ(missing.Identify(1, 3), kPortFailed);
}

}  // namespace
}  // namespace zq
