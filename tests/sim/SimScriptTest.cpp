// Scripts of replies: how the fuzz targets' calculator reads them, and the
// scripts written from a port's log, which play the same exchanges back.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "sim/SimLine.h"
#include "sim/SimScript.h"
#include "sim/SimSerialDevice.h"

namespace zq::sim {
namespace {

using framework::SerialOpenError;

// One exchange as the link makes it: open, write, read what came, close. A
// refused opening gives "refused N" with N the error's number.
std::string Exchange(const SimOpener& open) {
  framework::SerialOpenResult r = open(1);
  if (!r.device) return "refused " + std::to_string(static_cast<int>(r.error));
  const std::uint8_t request[] = {0, 1, 4, 0, 16, 0, 0, 21};
  r.device->Write(request, sizeof request);
  std::string reply(2000, '\0');
  reply.resize(r.device->Read(reinterpret_cast<std::uint8_t*>(reply.data()), reply.size()));
  r.device->Close();
  return reply;
}

std::string Refused(SerialOpenError error) { return "refused " + std::to_string(static_cast<int>(error)); }

TEST(SimScriptTest, EachOpeningAndRequestTakesTheNextPieceOfTheScript) {
  const std::string script = std::string(
                                 "\xFE\x00"
                                 "\xFE\x05"
                                 "\xFE\x06"
                                 "\xFE\x03",
                                 8) +
                             "\x02ok" + std::string("\xFF\x03\x00", 3) + "abc" + std::string("\x00", 1) +
                             "\x05xy";  // the last reply cut by the end of the script
  SimScript calculator(script);
  SimOpener open = calculator.Opener();
  const std::vector<std::string> expected{Refused(SerialOpenError::kNotFound),
                                          Refused(SerialOpenError::kBusy),
                                          Refused(SerialOpenError::kPermissionDenied),
                                          Refused(SerialOpenError::kOther),
                                          "ok",
                                          "abc",
                                          "",
                                          "xy",
                                          "",
                                          ""};  // past the end: the ports open, the calculator is silent
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Exchange(open), expected[i]) << i;
}

TEST(SimScriptTest, AScriptOfALogPlaysItBack) {
  SimPortLog log;
  log.refusals = {
      {0, 3, SerialOpenError::kNotFound}, {3, 1, SerialOpenError::kBusy}, {3, 2, SerialOpenError::kPermissionDenied}};
  // A length of 254 cannot stand in its own byte: that would read as a failed opening.
  log.replies = {"ok", std::string(254, 'a'), std::string(300, 'b')};
  const std::string script = ScriptOf(log);
  EXPECT_EQ(script, std::string("\xFE\x00\x02ok\xFF\xFE\x00", 8) + std::string(254, 'a') + "\xFF\x2C\x01" +
                        std::string(300, 'b') + "\xFE\x01\xFE\x02");
  SimScript calculator(script);
  SimOpener open = calculator.Opener();
  for (const std::string& step :
       {Refused(SerialOpenError::kNotFound), std::string("ok"), std::string(254, 'a'), std::string(300, 'b'),
        Refused(SerialOpenError::kBusy), Refused(SerialOpenError::kPermissionDenied), std::string()})
    EXPECT_EQ(Exchange(open), step);
}

// What a link sees of the simulated calculator, and of the script recorded
// from it. (A script does not say which port an opening is for: its refusals
// go to the openings in turn, so only the count of ports found is the same.)
struct Outcome {
  int portsFound;
  int identify;
  std::array<std::string, kIdentityTexts> texts;
  int missing;
  int padded;
  int replyLength;
  int ready;
  bool operator==(const Outcome&) const = default;
};

// `pad` runs before the exchanges whose replies the live calculator pads.
Outcome RunLink(PortOpener opener, const std::function<void()>& pad) {
  LinkLineState state;
  CSerialLink link(state, std::move(opener));
  Outcome o{};
  o.portsFound = link.ScanPorts();
  o.identify = link.Identify(1, 5);
  o.texts = link.Texts();
  o.missing = link.Identify(2, 5);
  pad();
  link.SetPort(1);
  o.padded = link.Transact(5, kCommandAsk, kAreaCalculator, 0, 0);
  o.replyLength = link.ReplyLength();
  o.ready = link.WaitReady(5);
  return o;
}

TEST(SimScriptTest, ExchangesRecordedFromTheSimulatedCalculatorReplayTheSame) {
  SimLine line;
  SimCalculator& calculator = line.Add(5);
  calculator.Faults().busyPolls = 2;
  SimPortLog recorded;
  // A busy reply of 254 bytes, for the length byte that could be misread.
  const Outcome live = RunLink(SimPortOpener(line, {1, 3}, &recorded),
                               [&calculator] { calculator.Faults().padReplies = 245; });
  EXPECT_EQ(live.portsFound, 2);
  EXPECT_EQ(live.identify, 0);
  EXPECT_EQ(live.missing, kPortFailed);
  EXPECT_EQ(live.padded, kBusyCode);
  EXPECT_EQ(live.replyLength, 254);
  EXPECT_EQ(live.ready, 0);

  const std::string bytes = ScriptOf(recorded);
  SimScript script(bytes);
  SimPortLog replayed;
  EXPECT_EQ(RunLink(script.Opener(&replayed), [] {}), live);
  EXPECT_EQ(replayed.writes, recorded.writes);
  EXPECT_EQ(replayed.replies, recorded.replies);
  ASSERT_EQ(replayed.refusals.size(), recorded.refusals.size());
  for (std::size_t i = 0; i < recorded.refusals.size(); ++i) {
    EXPECT_EQ(replayed.refusals[i].afterWrites, recorded.refusals[i].afterWrites);
    EXPECT_EQ(replayed.refusals[i].error, recorded.refusals[i].error);
  }
}

}  // namespace
}  // namespace zq::sim
