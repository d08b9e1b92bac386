// End to end: the real serial device and link against the zqsim program on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <unistd.h>  // usleep

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "framework/FileIo.h"
#include "framework/Profile.h"
#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "sim/SimCalculator.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ZqsimProcess.h"

namespace zq {
namespace {

// Holds what a test's links have in common. The tests start their own simulator processes, and the
// links made here all work on the one state object, which has to outlive them.
class ZqsimTest : public ::testing::Test {
 protected:
  ZqsimTest() {
    // Short time-outs: a silent calculator costs 150 ms.
    state.timeouts9600 = {20, 0, 150, 10, 100};
    state.timeoutsGeneral = {20, 0, 150, 10, 100};
  }
  // The link comes back with port 1 already chosen, so a test can call the Request functions at
  // once without going through Identify, which takes the port as an argument.
  CSerialLink Link(const std::string& path) {
    CSerialLink link(state, DevicePathOpener(path));
    link.SetPort(1);
    return link;
  }
  // Named after the running test, so tests do not share files, and emptied first, so output left
  // by an earlier run cannot satisfy a check. A second call in the same test would delete what the
  // first one's folder holds by then.
  std::string Folder() {
    std::string folder = testing::TempDir() + "/zqsim-" +
                         testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Links read this at exchange time, not only when made: a test that changes lineSpeed here
  // changes the speed of a link it already has.
  LinkLineState state;
};

TEST_F(ZqsimTest, IdentifyReadWriteAndDump) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  const std::string folder = Folder();
  // Two calculators, numbers 2 and 5, share one line. The seed must match the one given to the
  // expected calculator below, or the memory comparison means nothing.
  ZqsimProcess sim({"--net", "2,5", "--seed", "3", "--dump", folder, "--log", folder + "/requests.log"});
  ASSERT_FALSE(sim.Path().empty());
  CSerialLink link = Link(sim.Path());
  ASSERT_EQ(link.Identify(1, 5), 0) << link.OpenHint();
  EXPECT_EQ(link.Text(0), "ZQ-SIM 5");
  EXPECT_FALSE(link.Text(1).empty());

  const sim::SimCalculator expected(5, 3);  // the same seed gives the same memory
  ASSERT_EQ(RequestSelect(link, 5, kAreaProgram, 7), 0);
  ASSERT_EQ(RequestReadUnit(link, 5, kAreaProgram), 0);
  ASSERT_EQ(link.ReplyPayloadSize(), 100);
  // Program units are 100 bytes long, so unit 7 starts at 7 * 100 = 700.
  EXPECT_TRUE(std::equal(link.ReplyPayload(), link.ReplyPayload() + 100, expected.Memory().program.begin() + 700));

  const std::string line = "HELLO FROM THE COMPUTER!";
  ASSERT_EQ(RequestSelect(link, 5, kAreaText, 10), 0);
  ASSERT_EQ(RequestWriteUnit(link, 5, kAreaText, reinterpret_cast<const std::uint8_t*>(line.data()), 24), 0);
  // No new selection is needed: unit 10 is still the selected one after the write, so this reads
  // back what was just written.
  ASSERT_EQ(RequestReadUnit(link, 5, kAreaText), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(link.ReplyPayload()), 24), line);
  ASSERT_EQ(RequestSelect(link, 2, kAreaNotepad, 16383), 0);  // the other calculator
  EXPECT_EQ(state.portInUse, 0);

  // The program has to end before its dump and log are read, so that it has finished with both
  // files. Stop gives its exit status, 0 for a normal end.
  ASSERT_EQ(sim.Stop(), 0);
  auto text = framework::ReadFilePrefix(folder + "/net5.zqt", 10000);
  ASSERT_TRUE(text);
  ASSERT_EQ(text->size(), 3072u);
  // Text units are 24 bytes, so unit 10 starts at 10 * 24 = 240. The whole area of 3072 bytes is
  // 128 such units.
  EXPECT_EQ(text->substr(240, 24), line);
  EXPECT_TRUE(std::filesystem::exists(folder + "/net2.zqn"));
  std::ifstream log(folder + "/requests.log");
  std::vector<std::string> lines;
  for (std::string l; std::getline(log, l);) lines.push_back(l);
  // With one request for each of the six Request calls above, Identify accounts for the first six
  // lines. Index 8 is then the third of those calls, the selection of text unit 10.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "net 5 cmd 16 b 0 c 0 len 0 speed 9600 sent 9600 answered");
  EXPECT_EQ(lines[8], "net 5 cmd 48 b 131 c 1 len 1 speed 9600 sent 9600 answered");
}

TEST_F(ZqsimTest, LineSpeedIsFollowedBothWays) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({});
  CSerialLink link = Link(sim.Path());
  // The answer to a speed request still comes at the old speed, which is why this returns 0. The
  // calculator changes over afterwards, and the computer's side must follow by setting lineSpeed.
  ASSERT_EQ(RequestLineSpeed(link, 0, SpeedCode(19200)), 0);
  EXPECT_EQ(RequestStatus(link, 0), kNoReply);  // still 9600 here: noise to the calculator
  state.lineSpeed = 19200;
  EXPECT_EQ(RequestStatus(link, 0), 0);
  // This request travels at 19200, the speed both sides have at that moment. lineSpeed may go back
  // to 9600 only once it has been answered.
  ASSERT_EQ(RequestLineSpeed(link, 0, kSpeedCodeBase), 0);
  state.lineSpeed = 9600;
  EXPECT_EQ(RequestStatus(link, 0), 0);
  // 56000 has no speed code: the calculator is told 9600 and stays there.
  ASSERT_EQ(RequestLineSpeed(link, 0, SpeedCode(56000)), 0);
  state.lineSpeed = 56000;
  EXPECT_EQ(RequestStatus(link, 0), kNoReply);
}

TEST_F(ZqsimTest, StateOnExitTellsSpeedAndKeyboard) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  const std::string folder = Folder();
  {
    ZqsimProcess sim({"--net", "3,4", "--state", folder + "/state"});
    CSerialLink link = Link(sim.Path());
    ASSERT_EQ(RequestLockKeyboard(link, 4), 0);
    ASSERT_EQ(RequestLineSpeed(link, 3, SpeedCode(19200)), 0);
    // The state file is checked only after the program has ended, since it tells the state on
    // exit. It has one line per calculator, and each keeps its own speed and keyboard lock.
    ASSERT_EQ(sim.Stop(), 0);
    EXPECT_EQ(framework::ReadFilePrefix(folder + "/state", 1000).value_or(""),
              "net 3 speed 19200 keyboard unlocked\nnet 4 speed 9600 keyboard locked\n");
  }
  // A folder that cannot hold the file is an error on exit.
  ZqsimProcess sim({"--state", folder + "/none/state"});
  // Status 1 is a failure found on exit, after a normal start. Options refused at the start give 2
  // instead, as StartingChecksWhatItWillWriteAndReplacesNoFile expects.
  EXPECT_EQ(sim.Stop(), 1);
}

TEST_F(ZqsimTest, FaultsReachTheLinkAsTheirResults) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  struct Row {
    // Command line of the program for this row. In the --error row, 16,160,0 is the status poll,
    // the same numbers the Transact calls further down send, and 7 is the code it is answered
    // with.
    std::vector<std::string> options;
    int status;  // result of a status poll
  };
  // clang-format off
  const Row rows[] = {
      {{"--silent"}, kNoReply},
      {{"--bad-checksum"}, kBadReply},
      {{"--reply-net", "6"}, kBadReply},
      {{"--pad-reply", "300"}, kBadReply},  // too long: only its header is read
      {{"--cut-reply", "6"}, kBadReply},    // the body ends before its length
      {{"--error", "16,160,0,7"}, 7},
      {{"--net", "1"}, kNoReply},  // nobody has number 0
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.options[0]);
    // A fresh program for every row, so that no fault carries over into the next one.
    ZqsimProcess sim(r.options);
    CSerialLink link = Link(sim.Path());
    EXPECT_EQ(RequestStatus(link, 0), r.status);
  }
  ZqsimProcess notZq({"--not-zq"});
  CSerialLink a = Link(notZq.Path());
  EXPECT_EQ(a.Identify(1, 0), kNotZq);
  ZqsimProcess failingLock({"--fail-lock", "--fail-select", "128,42"});
  CSerialLink b = Link(failingLock.Path());
  EXPECT_NE(RequestLockKeyboard(b, 0), 0);
  EXPECT_NE(RequestSelect(b, 0, kAreaProgram, 42), 0);
  // The neighbouring unit still works: --fail-select is tied to one area and one unit, here 128
  // (the program area) and 42.
  EXPECT_EQ(RequestSelect(b, 0, kAreaProgram, 41), 0);
}

TEST_F(ZqsimTest, BusyPollsAndSilenceAfterRequests) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  const std::string folder = Folder();
  // The limit of eight is used up exactly: one lock request, six polls inside WaitReady and one
  // status poll. Changing the busy count moves the point where silence begins.
  ZqsimProcess sim({"--busy", "5", "--silent-after", "8", "--log", folder + "/log"});
  CSerialLink link = Link(sim.Path());
  ASSERT_EQ(RequestLockKeyboard(link, 0), 0);
  EXPECT_EQ(link.WaitReady(0), 0);              // five busy answers, then ready: six polls
  EXPECT_EQ(RequestStatus(link, 0), 0);         // the eighth request
  EXPECT_EQ(RequestStatus(link, 0), kNoReply);  // the ninth
  sim.Stop();
  std::ifstream log(folder + "/log");
  int lines = 0;
  for (std::string l; std::getline(log, l);) ++lines;
  // The ninth request is in the log too, although it got no answer.
  EXPECT_EQ(lines, 9);
}

TEST_F(ZqsimTest, NoiseOnTheLineDoesNotHideTheNextRequest) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({});
  auto raw = framework::OpenSerialDevice(sim.Path());
  ASSERT_NE(raw.device, nullptr) << raw.reason;
  // The calculator starts at 9600. At another speed the bytes would not reach it as the values
  // written below.
  raw.device->SetLine(9600);
  raw.device->SetTimeouts({0, 0, 0, 0, 100});
  const std::uint8_t noise[] = {0x00, 0x07, 0xF0, 0x03, 0x13, 0x11, 0xFF};
  raw.device->Write(noise, sizeof noise);
  // The port must be let go before the link opens the same device, because a second opening is
  // refused while the first one lasts.
  raw.device->Close();
  ::usleep(150000);  // longer than a frame gap
  CSerialLink link = Link(sim.Path());
  EXPECT_EQ(RequestStatus(link, 0), 0);
}

// A profile with just two entries, for an opener that looks up the device path by port number.
// COM3 leads to the simulator and COM20 to a path that does not exist. Other keys give the
// caller's default, and writes store nothing and return false.
class OneDeviceProfile : public framework::Profile {
 public:
  explicit OneDeviceProfile(std::string com3) : com3_(std::move(com3)) {}
  int ReadInt(std::string_view, std::string_view, int d) const override { return d; }
  std::string ReadString(std::string_view section, std::string_view key, std::string_view d) const override {
    if (section == "Devices" && key == "COM3") return com3_;
    if (section == "Devices" && key == "COM20") return "/dev/zq-missing-port";
    return std::string(d);
  }
  bool WriteInt(std::string_view, std::string_view, int) override { return false; }
  bool WriteString(std::string_view, std::string_view, std::string_view) override { return false; }

 private:
  std::string com3_;
};

TEST_F(ZqsimTest, TheLinkNamesTheDeviceFromTheAnnouncementToTheEnd) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32  // signals of POSIX
  const std::string folder = Folder();
  const std::string link = folder + "/zq-port";
  // Ended by its stdin, by SIGTERM, by Ctrl-C and by a hang-up; the second run
  // replaces the link the first left behind had it been killed.
  for (int signalNumber : {0, SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    // Only the SIGINT run starts with a link already in place, one that points nowhere, and the
    // program has to replace it. create_symlink throws if the name is taken, so this also relies
    // on the run before having removed its link.
    if (signalNumber == SIGINT) std::filesystem::create_symlink("/dev/zq-gone", link);
    ZqsimProcess sim({"--link", link, "--net", "3"});
    ASSERT_FALSE(sim.Path().empty());
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), sim.Path());
    CSerialLink byLink = Link(link);
    EXPECT_EQ(byLink.Identify(1, 3), 0) << byLink.Failure();
    // Zero stands for no signal: that run is ended by Stop alone.
    if (signalNumber != 0) sim.Signal(signalNumber);
    EXPECT_EQ(sim.Stop(), 0);
    // symlink_status looks at the link itself. A plain exists(link) follows it, and would report a
    // leftover link to a vanished device as gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  }
#endif
}

TEST_F(ZqsimTest, StartingChecksWhatItWillWriteAndReplacesNoFile) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  const std::string folder = Folder();
  const std::string file = folder + "/notes.txt";
  { std::ofstream(file) << "keep"; }
  // In turn: a dump folder that does not exist, a dump folder that is a file, a link name taken by
  // a file, and a link name taken by a folder.
  const std::vector<std::vector<std::string>> refused = {
      {"--dump", folder + "/missing"}, {"--dump", file}, {"--link", file}, {"--link", folder}};
  for (const auto& options : refused) {
    SCOPED_TRACE(options[0] + " " + options[1]);
    ZqsimProcess sim(options);
    EXPECT_EQ(sim.Path(), "");  // refused before it announces a device
    EXPECT_EQ(sim.Stop(), 2);
  }
  std::ifstream in(file);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "keep");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The refused dump must not have created its folder either.
  EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
}

TEST_F(ZqsimTest, AHeldPortKeepsEveryOtherLinkOutUntilItIsLetGo) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  const std::string folder = Folder();
  ZqsimProcess sim({"--net", "2", "--log", folder + "/requests.log", "--link", folder + "/port"});
  CSerialLink first = Link(sim.Path());
  CSerialLink second = Link(folder + "/port");  // another path to the same device
  ASSERT_TRUE(first.HoldPort(1)) << first.OpenHint();
  EXPECT_EQ(first.HeldPort(), 1);
  // Between two exchanges of the holder the other link cannot get in.
  EXPECT_EQ(first.Transact(2, 16, 160, 0, 0), 0) << first.Failure();
  EXPECT_FALSE(second.HoldPort(1));
  EXPECT_EQ(second.Transact(2, 16, 160, 0, 0), kPortFailed);
  EXPECT_NE(second.OpenHint().find("in use by"), std::string::npos) << second.OpenHint();
  EXPECT_EQ(second.Failure(), second.OpenHint());
  // A scan sees the held port as taken, the holder sees it as its own.
  EXPECT_EQ(second.ScanPorts(), 0);
  // The holder's scan counts the port it holds and leaves the hold intact, as the exchange after
  // it shows.
  EXPECT_EQ(first.ScanPorts(), 1);
  EXPECT_EQ(first.Transact(2, 16, 160, 0, 0), 0) << first.Failure();

  first.ReleasePort();
  EXPECT_TRUE(second.HoldPort(1)) << second.OpenHint();
  EXPECT_EQ(second.Transact(2, 16, 160, 0, 0), 0) << second.Failure();
  sim.Stop();
  // The refused link sent nothing: the calculator saw three status polls.
  std::ifstream log(folder + "/requests.log");
  int requests = 0;
  for (std::string line; std::getline(log, line);) ++requests;
  // Two polls came from the first link and one from the second after the release. The scans add no
  // line, so they send no request.
  EXPECT_EQ(requests, 3);
}

TEST_F(ZqsimTest, PortsByNumberMissingAndInUse) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({"--net", "4"});
  OneDeviceProfile profile(sim.Path());
  CSerialLink link(state, SystemPortOpener(&profile));
  ASSERT_EQ(link.Identify(3, 4), 0) << link.OpenHint();

  link.SetPort(20);
  EXPECT_EQ(link.Transact(4, 16, 160, 0, 0), kPortFailed);
  // The hint has to name the device path taken from the profile, not just the port number.
  EXPECT_NE(link.OpenHint().find("/dev/zq-missing-port"), std::string::npos);

  // Another program holds the port: nothing is sent, the marker stays clear.
  link.SetPort(3);
  auto other = framework::OpenSerialDevice(sim.Path());
  ASSERT_NE(other.device, nullptr);
  EXPECT_EQ(link.Transact(4, 16, 160, 0, 0), kPortFailed);
  EXPECT_NE(link.OpenHint().find("in use"), std::string::npos);
  EXPECT_EQ(state.portInUse, 0);
  // Closing is enough to free the port, even though the device object lives on to the end of the
  // test.
  other.device->Close();
  EXPECT_EQ(link.Transact(4, 16, 160, 0, 0), 0);
  // The successful exchange has cleared the hint that the refused one left.
  EXPECT_TRUE(link.OpenHint().empty());
}

}  // namespace
}  // namespace zq
