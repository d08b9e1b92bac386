// The one fake port: an opener whose rule decides each opening as it comes,
// and the log of what was written, what came back and which openings failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SerialDevice.h"
#include "sim/SimSerialDevice.h"

namespace zq::sim {
namespace {

using framework::SerialOpenError;

std::size_t WriteText(framework::SerialDevice& device, const std::string& text) {
  return device.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string ReadText(framework::SerialDevice& device, std::size_t size) {
  std::string text(size, '\0');
  text.resize(device.Read(reinterpret_cast<std::uint8_t*>(text.data()), size));
  return text;
}

TEST(SimRuledOpenerTest, TheRuleDecidesEveryOpeningInTurn) {
  // The same port refused, then opened, then refused for another reason.
  std::vector<SerialOpenError> decisions{SerialOpenError::kBusy, SerialOpenError::kNone,
                                         SerialOpenError::kPermissionDenied, SerialOpenError::kNotFound,
                                         SerialOpenError::kOther};
  std::size_t next = 0;
  SimPortLog log;
  SimOpener open = SimRuledOpener(
      [](std::string_view written, int, std::string& reply) { reply += "re:" + std::string(written); },
      [&](int) { return decisions[next++]; }, &log);
  struct Row {
    SerialOpenError error;
    const char* reason;
  } rows[] = {
      {SerialOpenError::kBusy, "COM4: in use by another program"},
      {SerialOpenError::kNone, ""},
      {SerialOpenError::kPermissionDenied, "COM4: permission denied"},
      {SerialOpenError::kNotFound, "COM4: no such device"},
      {SerialOpenError::kOther, "COM4: cannot be opened"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reason);
    framework::SerialOpenResult r = open(4);
    EXPECT_EQ(r.error, row.error);
    EXPECT_EQ(r.reason, row.reason);
    ASSERT_EQ(r.device != nullptr, row.error == SerialOpenError::kNone);
    if (r.device) {
      EXPECT_EQ(WriteText(*r.device, "ab"), 2u);
      EXPECT_EQ(ReadText(*r.device, 10), "re:ab");
    }
  }
  EXPECT_EQ(log.opens, 1);
  EXPECT_EQ(log.closes, 1);
  EXPECT_EQ(log.replies, (std::vector<std::string>{"re:ab"}));
  // Each refusal knows how many writes came before it.
  ASSERT_EQ(log.refusals.size(), 4u);
  EXPECT_EQ(log.refusals[0].afterWrites, 0u);
  EXPECT_EQ(log.refusals[0].error, SerialOpenError::kBusy);
  EXPECT_EQ(log.refusals[1].afterWrites, 1u);
  EXPECT_EQ(log.refusals[3].error, SerialOpenError::kOther);
  EXPECT_EQ(log.refusals[3].port, 4);
}

TEST(SimSerialDeviceTest, RepliesQueueUntilReadAndASilentPortLogsEmptyReplies) {
  SimPortLog log;
  int calls = 0;
  SimSerialDevice device([&calls](std::string_view, int, std::string& reply) { reply.append(++calls, 'x'); }, &log);
  WriteText(device, "1");
  EXPECT_EQ(ReadText(device, 1), "x");
  WriteText(device, "2");  // one byte of "xx" left unread when the next reply comes
  EXPECT_EQ(ReadText(device, 1), "x");
  WriteText(device, "3");
  EXPECT_EQ(ReadText(device, 10), "xxxx");
  EXPECT_EQ(ReadText(device, 10), "");

  SimSerialDevice silent(nullptr, &log);
  WriteText(silent, "4");
  EXPECT_EQ(ReadText(silent, 10), "");
  // One reply for every write, so that replies and writes pair up.
  EXPECT_EQ(log.replies, (std::vector<std::string>{"x", "xx", "xxx", ""}));
  EXPECT_EQ(log.writes.size(), log.replies.size());
}

TEST(SimSerialDeviceTest, PortsOfAnOpenerTakeOverTheLastOnesMemoryAndStayApartWhenOpenTogether) {
  int calls = 0;
  auto answer = [&calls](std::string_view written, int, std::string& reply) {
    reply += std::to_string(++calls) + std::string(written);
  };
  SimOpener open = SimRuledOpener(answer, nullptr);
  framework::SerialOpenResult first = open(1);
  const framework::SerialDevice* memory = first.device.get();
  WriteText(*first.device, "a");
  first.device.reset();
  // The link opens a port for every exchange: the next one is made where the last one was.
  framework::SerialOpenResult second = open(1);
  EXPECT_EQ(second.device.get(), memory);
  // Two ports open at once: each its own memory and its own replies.
  framework::SerialOpenResult third = open(2);
  EXPECT_NE(third.device.get(), second.device.get());
  WriteText(*second.device, "b");
  WriteText(*third.device, "c");
  EXPECT_EQ(ReadText(*third.device, 10), "3c");
  EXPECT_EQ(ReadText(*second.device, 10), "2b");
  second.device.reset();
  third.device.reset();
  EXPECT_EQ(ReadText(*open(1).device, 10), "");  // a new port has nothing to read
}

}  // namespace
}  // namespace zq::sim
