// zq search end to end: the real serial device against zqsim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/LinkOptions.h"
#include "core/Cp1251.h"
#include "framework/FileIo.h"
#include "framework/IniProfile.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/RunZq.h"
#include "tests/support/ZqsimProcess.h"

namespace zq::cli {
namespace {

// Runs zq search as a child process and checks its log, its exit status and what it wrote to the
// profile, then tests the parsing of link options directly, without a process. The fixture gives
// each test a profile of its own, which is both the input that sets the time-outs and the place
// where a found calculator is stored. Tests therefore set the profile up first, then search, then
// read back the device and network number through Stored. The plain tests at the end need neither
// the fixture nor a simulator.
class SearchCommandTest : public ::testing::Test {
 protected:
  // A profile with a short search period and read time-out (ms): a silent number costs that much.
  SearchCommandTest() {
    // The process id and the test's name keep the profiles apart when tests run at the same time,
    // since each search may rewrite its own.
    profile_ = ::testing::TempDir() + "/search-" + std::to_string(ProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
    SetReadTimeout(200);
  }
  // The read periods short too, for the reads that follow a search.
  void SetReadTimeout(int ms, const std::string& devices = "") {
    // Writes the whole file anew, so a calculator stored by an earlier search is gone afterwards.
    // The text in devices comes after the [Port] keys and must bring its own section header.
    framework::WriteFileAtomically(profile_, "[Port]\r\nRInter9600=20\r\nRTConst9600=" + std::to_string(ms) +
                                                 "\r\nPTest=1\r\nPRead9600=1\r\n" + devices);
  }
  ~SearchCommandTest() override { std::filesystem::remove(profile_); }

  ZqRun Search(const ZqsimProcess& sim, std::vector<std::string> args) {
    args.insert(args.begin(), {"search", "--device", sim.Path(), "--profile", profile_});
    return RunZq(args);
  }
  std::string Profile() const { return ReadWholeFile(profile_); }
  // The calculator the profile names: its port's device (from section
  // Devices) and its network number.
  std::pair<std::string, int> Stored() const {
    // A missing key reads as -1 or as an empty string, so a profile with nothing stored gives an
    // empty device and -1, which match no calculator here.
    framework::IniProfile ini(profile_);
    const int port = ini.ReadInt("Port", "Num", -1);
    return {ini.ReadString("Devices", "COM" + std::to_string(port), ""), ini.ReadInt("Port", "ZQ", -1)};
  }

  std::string profile_;
};

// The log entry of one calculator found. The number appears twice because the simulator's name
// ends in its network number: Found(1, 7) begins with "ZQ-SIM 7 - порт 1 номер 7".
std::string Found(int port, int number) {
  return "ZQ-SIM " + std::to_string(number) + " - порт " + std::to_string(port) + " номер " + std::to_string(number) +
         "\n\tСимулятор ZQ\n\tВерсия 1.0\n";
}

TEST_F(SearchCommandTest, OneNumberFoundIsLoggedAndStored) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({"--net", "3,7"});
  // Without a path the search would get an empty --device and fail as a usage error, which would
  // hide the real cause.
  ASSERT_FALSE(sim.Path().empty());
  ZqRun run = Search(sim, {"--net", "7"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "COM1\n" + Found(1, 7) + "Поиск завершен\n");
  // With no --port given, zq picks the number under which it enters the device. The test leaves
  // that number open and checks only the text around it.
  EXPECT_NE(run.err.find("=" + sim.Path() + ", [Port] Num="), std::string::npos) << run.err;
  EXPECT_EQ(Stored(), std::make_pair(sim.Path(), 7)) << Profile();

  // With --port the log names that port, though the device is the same. The raw form is expected
  // in code page 1251 with CR LF.
  ZqRun raw = Search(sim, {"--net", "3", "--port", "4", "--raw"});
  EXPECT_EQ(raw.status, 0);
  EXPECT_EQ(raw.out, std::string("COM4\r\nZQ-SIM 3 - порт 4 номер 3\r\n\tСимулятор ZQ\r\n\tВерсия 1.0\r\n"
                                 "Поиск завершен\r\n"_cp));
}

TEST_F(SearchCommandTest, EveryNumberIsTriedAndTheFirstFoundIsCurrent) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  // The time-out decides how long this takes: 254 silent numbers at 10 ms are about 2.5 seconds,
  // against some 51 seconds at the fixture's 200 ms.
  SetReadTimeout(10);  // 256 numbers, 254 of them silent
  ZqsimProcess sim({"--net", "1,5"});
  ZqRun run = Search(sim, {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "COM1\n" + Found(1, 1) + Found(1, 5) + "Поиск завершен\n");
  // Both calculators are logged, but the profile has room for one current number, and it must be
  // the first found, 1, and not the last, 5.
  EXPECT_EQ(Stored(), std::make_pair(sim.Path(), 1)) << Profile();
}

// The port a search through --device gave PATH is this run's own: a later
// command without link options reaches PATH by the profile's section Devices.
TEST_F(SearchCommandTest, ACalculatorFoundThroughADeviceIsReachedByALaterPlainRead) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({"--net", "7"});
  ASSERT_FALSE(sim.Path().empty());
  ASSERT_EQ(Search(sim, {"--net", "7"}).status, 0);
  const std::string image = profile_ + ".zqd";
  // Neither --device nor --net is given, so the read can reach the simulator only through what the
  // search stored: the port number, its entry in Devices and network number 7.
  ZqRun read = RunZq({"read", "--kind", "D", "-o", image, "--profile", profile_});
  std::filesystem::remove(image);
  EXPECT_EQ(read.status, 0) << read.out << read.err;
  EXPECT_NE(read.out.find("сетевой номер 7 - ZQ-SIM 7\n"), std::string::npos) << read.out;
}

TEST_F(SearchCommandTest, AUsersDeviceEntriesAreKeptAndOneNamingThePathIsUsed) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({"--net", "2"});
  ASSERT_FALSE(sim.Path().empty());
  const std::string other = "COM1=/dev/zq-users-own-adapter\r\n";
  // The cases cover who owns a port number: an entry that already names the device is used again,
  // an entry for another device is never overwritten, and a free number asked for is taken.
  struct Case {
    std::string devices;  // the profile's section Devices before the search
    std::vector<std::string> args;
    std::string said;  // on stderr
    std::string kept;  // in the profile afterwards
    bool stored;       // the calculator is the profile's afterwards
  };
  const Case cases[] = {
      // Named already, under a number of its own: that number, no entry more.
      {"[Devices]\r\nCOM6=" + sim.Path() + "\r\n",
       {},
       "[Port] Num=6 ZQ=2 ([Devices] COM6 names this device)",
       "[Devices]\r\nCOM6=" + sim.Path() + "\r\n",
       true},
      // Another device's entry: a new entry under another number.
      {"[Devices]\r\n" + other, {}, ", [Port] Num=", other, true},
      // The number asked for is another device's: nothing is stored.
      {"[Devices]\r\n" + other,
       {"--port", "1"},
       "stored nothing in " + profile_ + ": [Devices] COM1 names /dev/zq-users-own-adapter",
       other,
       false},
      // The number asked for, free: PATH gets it.
      {"", {"--port", "9"}, "[Devices] COM9=" + sim.Path() + ", [Port] Num=9 ZQ=2", "COM9=", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // Starts each case from a fresh profile. Otherwise the Num stored by one case would still be
    // there in the case that expects none.
    SetReadTimeout(200, c.devices);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--net", "2"});
    ZqRun run = Search(sim, args);
    // The status tells whether a calculator was found, not whether it was stored, so it is 0 even
    // where the port number belongs to another device.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(Profile().find(c.kept), std::string::npos) << Profile();
    // Stored looks the device up through the port number, so this holds whichever number was
    // chosen, as long as Num and the entry in Devices agree.
    if (c.stored) EXPECT_EQ(Stored(), std::make_pair(sim.Path(), 2)) << Profile();
    else EXPECT_EQ(Profile().find("Num="), std::string::npos) << Profile();
  }
}

TEST_F(SearchCommandTest, NoCalculatorIsStatusOneAndNothingStored) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  struct Case {
    std::vector<std::string> sim;
    std::vector<std::string> args;
    std::string out;
  };
  // Three ways to find nothing: no answer at all, an answer from something that isn't the
  // calculator, and a calculator that is there but not at the number asked for.
  const Case cases[] = {
      {{"--silent"}, {"--net", "0"}, "COM1\nПоиск завершен\nZQ отсутствует\n"},
      {{"--not-zq"}, {"--net", "0"}, "COM1\nПоиск завершен\nZQ отсутствует\n"},
      {{}, {"--net", "9"}, "COM1\nПоиск завершен\nZQ отсутствует\n"},
  };
  for (const Case& c : cases) {
    ZqsimProcess sim(c.sim);
    ZqRun run = Search(sim, c.args);
    EXPECT_EQ(run.status, 1) << c.out;
    EXPECT_EQ(run.out, c.out);
    // The fixture's profile has no Num key of its own, so finding one would mean that the failed
    // search had stored something.
    EXPECT_EQ(Profile().find("Num="), std::string::npos);
  }
}

TEST_F(SearchCommandTest, InterruptStopsTheSearchAndLeavesThePortUsable) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({"--silent"});
  const std::string outPath = profile_ + ".out";
  // Once the search is under way (its first line is out), interrupt it.
  EXPECT_EQ(InterruptZqOnceItPrints({"search", "--device", sim.Path(), "--profile", profile_}, outPath, "COM1\n"),
            130);  // 128 + SIGINT
  const std::string out = ReadWholeFile(outPath);
  std::filesystem::remove(outPath);
  // The number at which the search stopped depends on timing, so the line is compared only up to
  // it.
  EXPECT_EQ(out.rfind("COM1\nПоиск остановлен - порт 1 номер ", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - std::string("ZQ отсутствует\n").size()), "ZQ отсутствует\n");

  ZqRun again = Search(sim, {"--net", "0"});  // the port opens again
  EXPECT_EQ(again.out, "COM1\nПоиск завершен\nZQ отсутствует\n");
}

// The log names the port by its number, COM2, while the device path and the reason appear only on
// stderr. No terminal is needed because nothing is opened.
TEST_F(SearchCommandTest, AMissingDeviceIsReportedInTheLogAndWhyOnStderr) {
  ZqRun run = RunZq({"search", "--device", "/nonexistent/tty", "--port", "2", "--profile", profile_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Порт COM2 не обнаружен\nПоиск завершен\nZQ отсутствует\n");
  EXPECT_NE(run.err.find("zq: /nonexistent/tty"), std::string::npos) << run.err;
}

TEST(SearchCommand, UsageErrorsSayWhyAndPrintNothing) {
  // Port 21 and network number 256 lie just past their ranges; the 256 network numbers run from 0
  // to 255. An option with its value missing and one with an empty value are both refused.
  const std::vector<std::vector<std::string>> cases = {
      {"search", "--port", "0"}, {"search", "--port", "21"},    {"search", "--net", "256"},
      {"search", "--net", "x"},  {"search", "--device"},        {"search", "--device", ""},
      {"search", "--profile"},   {"search", "--speed", "9600"}, {"search", "extra"},
  };
  for (const auto& args : cases) {
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("zq: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  }
  ZqRun help = RunZq({"search", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--device PATH"), std::string::npos);
}

TEST(LinkOptions, AnEmptyNameIsRefusedWithWhatTheOptionNeeds) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--device", ""}, "option --device needs a device path"},
      {{"--trace", ""}, "option --trace needs a file name"},
      {{"--profile", ""}, "option --profile needs a file name"},
      {{"--device"}, "option --device needs a value"},
      {{"--device", "/dev/ttyS0", "--trace", "t.log", "--profile", "p.ini"}, ""},
  };
  for (const Case& c : cases) {
    // TakeLinkOption returns true for an option it knows even when the value is refused; the
    // refusal is held by the reader. That is why the loop asserts true in the failing cases too
    // and the error is compared only afterwards.
    ArgReader reader(c.args);
    LinkOptions options;
    while (reader.More()) ASSERT_TRUE(TakeLinkOption(reader.Next(), reader, options)) << c.error;
    EXPECT_EQ(reader.Error(), c.error);
    EXPECT_EQ(options.device.has_value(), c.error.empty()) << c.error;  // an empty name is not taken
  }
}

TEST(LinkOptions, DeviceStandsForOnePortOnly) {
  const std::vector<std::string_view> args{"--device", "/dev/null", "--port", "3", "--net", "12"};
  ArgReader reader(args);
  LinkOptions options;
  while (!reader.Done()) ASSERT_TRUE(TakeLinkOption(reader.Next(), reader, options));
  ASSERT_EQ(reader.Error(), "");
  FinishLinkOptions(options);
  EXPECT_FALSE(options.profilePath.empty());
  // The options tie /dev/null to port 3, so the opener must report ports 1 and 4 as not found
  // instead of opening the device for them as well.
  PortOpener opener = MakePortOpener(options, nullptr);
  EXPECT_EQ(opener(1).error, framework::SerialOpenError::kNotFound);
  EXPECT_EQ(opener(4).error, framework::SerialOpenError::kNotFound);
  SharedState shared;
  ApplyLinkOptions(options, shared);
  EXPECT_EQ(shared.exchange.port, 3);
  EXPECT_EQ(shared.exchange.network, 12);

  // The shared state still holds port 3 from the options applied above. A device without a port
  // must set it to 1, not leave the earlier value in place.
  LinkOptions deviceOnly;
  deviceOnly.device = "/dev/null";
  ApplyLinkOptions(deviceOnly, shared);
  EXPECT_EQ(shared.exchange.port, 1);
}

}  // namespace
}  // namespace zq::cli
