// Why an exchange failed, as text, for the line beside the log: every fault
// of the simulated calculator against the link, and the port locks a dialog
// takes and refuses through its opener.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "sim/SimSerialDevice.h"

namespace zq {
namespace {

TEST(SerialLinkFailure, EachFailedExchangeSaysWhy) {
  struct Row {
    const char* name;
    std::function<void(sim::SimFaults&)> set;
    int result;
    const char* saying;  // CSerialLink::failure
  };
  const Row rows[] = {
      {"silent", [](sim::SimFaults& f) { f.silent = true; }, kNoReply,
       "no reply from the calculator (network number 5) within the time-outs"},
      {"bad checksum", [](sim::SimFaults& f) { f.badChecksum = true; }, kBadReply,
       "the reply's checksum is wrong: BAh, its bytes add up to B9h"},
      {"another number", [](sim::SimFaults& f) { f.replyAddress = 8; }, kBadReply,
       "the reply comes from network number 8, not 5"},
      {"padded", [](sim::SimFaults& f) { f.padReplies = 300; }, kBadReply,
       "the reply is too long: its length field says 304 bytes, at most 255 are read"},
      {"cut in the body", [](sim::SimFaults& f) { f.cutReplies = 6; }, kBadReply,
       "the reply broke off after 6 of 8 bytes"},
      {"cut in the header", [](sim::SimFaults& f) { f.cutReplies = 2; }, kNoReply,
       "the reply broke off after 2 bytes, before its length"},
      {"error code",
       [](sim::SimFaults& f) {
         f.errorCommand = 16;
         f.errorB = 160;
         f.errorC = 0;
         f.errorCode = 9;
       },
       9, "the calculator (network number 5) answered with error code 9"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sim::SimLine line;
    r.set(line.Add(5).Faults());
    LinkLineState state;
    state.timeouts9600 = {10, 0, 20, 0, 20};
    CSerialLink link(state, sim::SimPortOpener(line, {1}));
    link.SetPort(1);
    EXPECT_EQ(RequestStatus(link, 5), r.result);
    EXPECT_EQ(link.Failure(), r.saying);
    line.Calculators().front()->Faults() = {};
    EXPECT_EQ(RequestStatus(link, 5), 0);
    EXPECT_EQ(link.Failure(), "");  // a good exchange clears it
  }
}

TEST(SerialLinkFailure, IdentificationAndPortFailuresSayWhy) {
  sim::SimLine line;
  line.Add(5).Faults().notZq = true;
  LinkLineState state;
  CSerialLink link(state, sim::SimPortOpener(line, {1}));
  EXPECT_EQ(link.Identify(1, 5), kNotZq);
  EXPECT_EQ(link.Failure(), "the device on port 1 answered, but not as a ZQ calculator");
  EXPECT_EQ(link.Identify(2, 5), kPortFailed);
  EXPECT_FALSE(link.OpenHint().empty());
  EXPECT_EQ(link.Failure(), link.OpenHint());
}

// A port whose lock another program holds: the refusal stands for every
// exchange on it, which fails before anything is sent, until the link lets go.
TEST(SerialLinkFailure, ARefusedLockSendsNothingUntilReleased) {
  sim::SimLine line;
  line.Add(5);
  LinkLineState state;
  int locks = 0;
  PortOpener opener(PortOpener(sim::SimPortOpener(line, {1, 2})).open, [&locks](int port) {
    ++locks;
    framework::DeviceLockResult refused;
    refused.error = framework::SerialOpenError::kBusy;
    refused.reason = "COM" + std::to_string(port) + ": in use by zq (pid 42)";
    return refused;
  });
  CSerialLink link(state, opener);
  EXPECT_FALSE(link.HoldPort(1));
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(link.Identify(1, 5), kPortFailed);
  EXPECT_EQ(link.OpenHint(), "COM1: in use by zq (pid 42)");
  EXPECT_EQ(link.Failure(), link.OpenHint());
  EXPECT_TRUE(line.Requests().empty());
  link.SetPort(2);  // another port is not refused
  EXPECT_EQ(RequestStatus(link, 5), 0);
  link.ReleasePort();
  EXPECT_EQ(link.Identify(1, 5), 0);
  EXPECT_FALSE(line.Requests().empty());
}

}  // namespace
}  // namespace zq
