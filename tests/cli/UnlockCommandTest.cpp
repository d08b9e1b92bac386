// A calculator that a transfer's closing steps left with its keyboard locked or
// at the transfer speed: zq says so on stderr with exit status 3, backup and
// restore start no further area, and zq unlock brings it back. zqsim is made to
// refuse one unlock or one switch back; its --state shows what it was left in.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BackupFiles.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

#ifndef _WIN32

// The line that ends zq unlock's stdout when it succeeds: it names the calculator, so it depends
// on an identification after the unlock and not on the unlock alone.
const std::string kUnlocked = "ZQ-SIM 0 answers at 9600 baud with its keyboard unlocked\n";
// What the simulator's state file must hold once a calculator is brought back. It is compared
// whole, so both the speed and the keyboard have to be right.
const std::string kBackAt9600 = "net 0 speed 9600 keyboard unlocked\n";

// Kept in one place because UnlockLine expects zq to suggest these same options in this same
// order; a change here changes both what is run and what the message must say.
std::vector<std::string> LinkArgs(const ZqsimProcess& sim, const TransferFolder& folder) {
  return {"--device", sim.Path(), "--net", "0", "--profile", folder.Profile()};
}

// `args` is taken by value, so the shared options are added to a copy, behind the command's own
// words, and a caller's list stays as it was.
ZqRun Link(const ZqsimProcess& sim, const TransferFolder& folder, std::vector<std::string> args) {
  for (std::string& a : LinkArgs(sim, folder)) args.push_back(a);
  return RunZq(args);
}

std::string UnlockLine(const ZqsimProcess& sim, const TransferFolder& folder) {
  std::string line = "zq unlock";
  for (const std::string& a : LinkArgs(sim, folder)) line += " " + a;
  return line;
}

// How many transfers zqsim's request log shows: one identification (16/0/0) each.
int Identifications(const std::string& logPath) {
  // The spaces around the pattern make it match whole numbers: a request with b 160 or with a c
  // that merely begins with 0 is not counted.
  std::istringstream log(ReadWholeFile(logPath));
  int count = 0;
  for (std::string line; std::getline(log, line);) count += line.find(" cmd 16 b 0 c 0 ") != std::string::npos;
  return count;
}

// Expected both from a simulator that is silent and from one still at 19200 baud when it is
// addressed at 9600.
const std::string kSilent = "no reply from the calculator (network number 0) within the time-outs";

#endif

// Each case runs two commands against one simulator process: a transfer whose closing steps are
// refused, then zq unlock. The simulator must live through both, since it alone holds the locked
// or switched state that the second command has to undo.
TEST(UnlockCommand, EveryStateATransferLeavesIsSaidWithStatus3AndUnlockBringsItBack) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  struct Case {
    const char* name;
    std::string speed;
    std::vector<std::string> faults;
    std::vector<std::string> transfer;  // its files in the test's folder
    std::string saying;                 // on stderr, before ". Run zq unlock ..."
    std::string logTail;                // the log's own lines, as ever ("" with --quiet: no log)
    std::string unlocking;              // zq unlock's stdout before its last line
  };
  // With the calculator still at 9600 the first attempt succeeds, so no other speed is tried.
  const std::string at9600 = "port 1, network number 0\nat 9600 baud: keyboard unlocked\n";
  // With the calculator left at 19200 the attempt at 9600 runs into the time-outs. The unlock is
  // then sent at 19200, the speed is switched back, and a second unlock at 9600 shows that the
  // calculator is reachable there again.
  const std::string at19200 = "port 1, network number 0\nat 9600 baud: the keyboard unlock failed: " + kSilent +
                              "\nat 19200 baud: keyboard unlocked\nat 19200 baud: switched back to 9600 baud\n"
                              "at 9600 baud: keyboard unlocked\n";
  // The number after a fault option says which occurrence is refused. With "--fail-unlock 1" the
  // transfer's own unlock fails and the later one from zq unlock is accepted; with 2 the write's
  // unlock passes and the read back's is refused.
  const Case cases[] = {
      {"write, locked",
       "9600",
       {"--fail-unlock", "1"},
       {"write", "d.zqd", "--quiet"},
       "the calculator may still have its keyboard locked (the keyboard unlock failed)",
       "",
       at9600},
      {"read, switched",
       "19200",
       {"--fail-speed-back", "1"},
       {"read", "--kind", "T", "-o", "t.zqt"},
       "the calculator may still be at 19200 baud (the switch back to 9600 baud failed), and no zq can reach it at "
       "9600",
       "Текст считан\nСкорость 9600 бит/с не установлена\nОшибка при считывании\n",
       at19200},
      {"write, both",
       "19200",
       {"--fail-unlock", "1", "--fail-speed-back", "1"},
       {"write", "n.zqn"},
       "the calculator may still be at 19200 baud with its keyboard locked (the keyboard unlock and the switch back "
       "to 9600 baud failed), and no zq can reach it at 9600",
       "Блокировка клавиатуры ZQ не снята\nСкорость 9600 бит/с не установлена\nОшибка при передаче\n",
       at19200},
      // The write itself closes well; the read of --verify does not.
      {"write --verify, both in the read back",
       "19200",
       {"--fail-unlock", "2", "--fail-speed-back", "2"},
       {"write", "n.zqn", "--verify"},
       "the calculator may still be at 19200 baud with its keyboard locked",
       "Блокировка клавиатуры ZQ не снята\nСкорость 9600 бит/с не установлена\nОшибка при считывании\n",
       at19200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The speed reaches zq through the folder's profile, as LinkArgs has no option for it. At 9600
    // there is no switch that could fail, so that case tests the lock alone.
    TransferFolder folder("unlock-states", "Speed=" + c.speed + "\r\n");
    folder.Put("d.zqd", std::string(8000, '\x12'));
    // The length 4 is needed because the literal contains zero bytes: without it the string would
    // end after \x05. The file is 4 + 64 = 68 bytes long.
    folder.Put("n.zqn", std::string("\x05\0\x06\0", 4) + std::string(64, '\x34'));
    std::vector<std::string> simArgs = c.faults;
    simArgs.insert(simArgs.end(), {"--state", folder.File("state")});
    ZqsimProcess sim(simArgs);
    // The log in a file, or none with --quiet: stderr alone tells.
    std::vector<std::string> args;
    // A word with a dot is taken for a file name and placed in the test's folder: "d.zqd" gets a
    // path, while "write", "T" and "--quiet" pass unchanged. An option value containing a dot
    // would be turned into a path too.
    for (const std::string& a : c.transfer) args.push_back(a.find('.') != std::string::npos ? folder.File(a) : a);
    ZqRun transfer = Link(sim, folder, args);
    EXPECT_EQ(transfer.status, kCalculatorLeft) << transfer.err;
    if (c.logTail.empty()) EXPECT_EQ(transfer.out, "");
    else EXPECT_TRUE(transfer.out.ends_with(c.logTail)) << transfer.out;
    EXPECT_NE(transfer.err.find("zq: " + c.saying), std::string::npos) << transfer.err;
    EXPECT_NE(transfer.err.find(". Run " + UnlockLine(sim, folder) + " to bring it back.\n"), std::string::npos)
        << transfer.err;
    // That sentence belongs to backup and restore, which have areas left to skip; the next test
    // expects it there.
    EXPECT_EQ(transfer.err.find("No further area"), std::string::npos) << transfer.err;

    ZqRun unlock = Link(sim, folder, {"unlock"});
    EXPECT_EQ(unlock.status, 0) << unlock.err;
    EXPECT_EQ(unlock.out, c.unlocking + kUnlocked);
    // Even where the attempt at 9600 failed first, the failure stands only in stdout, because the
    // command as a whole succeeded.
    EXPECT_EQ(unlock.err, "");
    // The state file is read only after the simulator has ended. An ASSERT, so that a simulator
    // that ended badly does not have its state compared.
    ASSERT_EQ(sim.Stop(), 0);
    EXPECT_EQ(ReadWholeFile(folder.File("state")), kBackAt9600);
  }
#endif
}

// Both halves count identifications in the request log: a count of 1 proves that no second
// transfer began, which the messages alone could not.
TEST(UnlockCommand, BackupAndRestoreStartNoFurtherAreaOnceTheCalculatorIsLeft) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  namespace fs = std::filesystem;
  TransferFolder folder("unlock-backup", "Speed=19200\r\n");
  {
    // The program, the first area, is read; its switch back fails.
    ZqsimProcess sim({"--fail-speed-back", "1", "--log", folder.File("backup.log")});
    ZqRun backup = Link(sim, folder, {"backup", folder.File("bk"), "--quiet"});
    EXPECT_EQ(backup.status, kCalculatorLeft) << backup.err;
    EXPECT_NE(backup.err.find("zq: the calculator may still be at 19200 baud (the switch back to 9600 baud failed), "
                              "and no zq can reach it at 9600. No further area is started. Run " +
                              UnlockLine(sim, folder) + " to bring it back.\n"),
              std::string::npos)
        << backup.err;
    // All six count as failed: the program because its closing steps failed, the other five
    // because they were never started.
    EXPECT_NE(backup.err.find("backup incomplete (6 of 6 areas failed)"), std::string::npos) << backup.err;
    sim.Stop();
    EXPECT_EQ(Identifications(folder.File("backup.log")), 1);
    EXPECT_FALSE(fs::exists(fs::path(folder.File("bk")) / "backup.ini"));
  }
  // A backup of two areas; the keyboard unlock after the first fails.
  BackupIndex index;
  // The same name that the simulator gives in kUnlocked.
  index.calculator = "ZQ-SIM 0";
  const std::string decimal(8000, '\x21'), binary(4096, '\x43');
  // The checksums must be computed from the same strings that are written below; change the
  // contents of a file only through these variables.
  index.checksums["decimal.zqd"] = Crc32(decimal);
  index.checksums["binary.zqb"] = Crc32(binary);
  fs::create_directories(folder.File("two"));
  folder.Put("two/backup.ini", FormatBackupIndex(index));
  folder.Put("two/decimal.zqd", decimal);
  folder.Put("two/binary.zqb", binary);
  // Only the unlock is refused, so the switch back from 19200 still succeeds. That is why the
  // message speaks of the keyboard alone and the state at the end is 9600 but locked.
  ZqsimProcess sim({"--fail-unlock", "1", "--log", folder.File("restore.log"), "--state", folder.File("state")});
  ZqRun restore = Link(sim, folder, {"restore", folder.File("two"), "--only", "DB", "--quiet"});
  EXPECT_EQ(restore.status, kCalculatorLeft) << restore.err;
  EXPECT_NE(restore.err.find("zq: the calculator may still have its keyboard locked (the keyboard unlock failed). "
                             "No further area is started. Run " +
                             UnlockLine(sim, folder) + " to bring it back.\n"),
            std::string::npos)
      << restore.err;
  EXPECT_NE(restore.err.find("decimal.zqd was not restored"), std::string::npos) << restore.err;
  // The second area is not even named on stderr, unlike the first, which is reported as not
  // restored.
  EXPECT_EQ(restore.err.find("binary.zqb"), std::string::npos) << restore.err;
  sim.Stop();
  EXPECT_EQ(Identifications(folder.File("restore.log")), 1);  // no read back, no second area
  EXPECT_EQ(ReadWholeFile(folder.File("state")), "net 0 speed 9600 keyboard locked\n");
#endif
}

// Status 1 here, not the 3 of a transfer that leaves the calculator: zq unlock reports its own
// failure. The profile's 19200 is the second speed that it tries.
TEST(UnlockCommand, ACalculatorThatCannotBeBroughtBackEndsWithStatus1) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("unlock-unreachable", "Speed=19200\r\n");
  struct Case {
    std::vector<std::string> sim;
    std::string out, err;
  };
  const std::string refused = "the calculator (network number 0) answered with error code 3";
  // The silent case goes through all four steps, each ending in the time-outs. In the second,
  // 48,160,129 is the unlock request and 3 the error code that comes back in the expected text. In
  // the third the unlock is accepted, but identification fails, so the closing line of kUnlocked
  // is absent and the status is 1.
  const Case cases[] = {
      {{"--silent"},
       "port 1, network number 0\nat 9600 baud: the keyboard unlock failed: " + kSilent +
           "\nat 19200 baud: the keyboard unlock failed: " + kSilent +
           "\nat 19200 baud: the switch back to 9600 baud failed: " + kSilent +
           "\nat 9600 baud: the keyboard unlock failed: " + kSilent + "\n",
       "zq: the calculator was not brought back: " + kSilent + "\n"},
      // It answers at 9600, so it is not tried at 19200.
      {{"--error", "48,160,129,3"},
       "port 1, network number 0\nat 9600 baud: the keyboard unlock failed: " + refused + "\n",
       "zq: the calculator was not brought back: " + refused + "\n"},
      {{"--not-zq"},
       "port 1, network number 0\nat 9600 baud: keyboard unlocked\n",
       "zq: the calculator took the unlock but does not identify at 9600: the device on port 1 answered, but not as a "
       "ZQ calculator\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sim[0]);
    ZqsimProcess sim(c.sim);
    ZqRun run = Link(sim, folder, {"unlock"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  // Usage: nothing is sent without a port and a number, or with a bad option.
  const std::string fresh = folder.Put("fresh.ini", "");
  // The first list lacks a port and the second a network number; the empty profile keeps either
  // from being filled in from there.
  const std::vector<std::vector<std::string>> usage = {
      {"unlock", "--profile", fresh, "--net", "0"},
      {"unlock", "--profile", fresh, "--device", "/dev/null"},
      {"unlock", "--net", "256"},
      {"unlock", "--raw"},
  };
  for (const auto& args : usage) {
    SCOPED_TRACE(testing::PrintToString(args));
    // RunZq is called directly, since Link would add the very device, number and profile that
    // these cases must do without.
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("zq: ", 0), 0u) << run.err;
  }
#endif
}

}  // namespace
}  // namespace zq::cli
