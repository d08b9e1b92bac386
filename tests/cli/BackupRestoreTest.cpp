// zq backup, restore and write --verify end to end against zqsim: a round trip
// of every area, a calculator that corrupts what it is sent, a backup cut short.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli/BackupFiles.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

// zq with every file it writes cut at `limit` bytes (RLIMIT_FSIZE, SIGXFSZ
// ignored): a write past it fails as on a full disk. Its stdout goes away (the
// log is not cut), its stderr is the result's.
ZqRun RunZqWithFileLimit(const std::vector<std::string>& args, rlim_t limit) {
  std::vector<std::string> storage{std::string(ZQ_BINARY_DIR) + "/zq"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  int err[2];
  ZqRun run;
  if (::pipe(err) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit cut{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &cut);
    ::signal(SIGXFSZ, SIG_IGN);
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
    run.err.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// Adds the connection options behind the subcommand's own words, so {"backup", dir} is run as
// backup dir --device PATH --net 0 --profile FILE. The profile lies in the test's own folder,
// which keeps the runs apart from a profile in use elsewhere.
ZqRun Link(const ZqsimProcess& sim, const TransferFolder& folder, std::vector<std::string> args) {
  args.insert(args.end(), {"--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
  return RunZq(args);
}

// Runs parallel to kDumped: entry i of both lists names the same area, once as a backup names it
// and once as the simulator dumps it. The order must stay the same in both, since the round trip
// compares them by index. The screen has no entry because the restore covers five areas, while the
// backup writes six files.
const char* const kWritten[] = {"program.zqp", "decimal.zqd", "binary.zqb", "text.zqt", "notepad.zqn"};
const char* const kDumped[] = {"net0.zqp", "net0.zqd", "net0.zqb", "net0.zqt", "net0.zqn"};

#endif

TEST(BackupRestore, EveryAreaRoundTripsByteForByteIntoAnotherCalculator) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("backup-roundtrip");
  const std::string dir = folder.File("bk");
  // What the user keeps in the folder under names a backup once used for itself.
  fs::create_directories(fs::path(dir) / "incomplete");
  fs::create_directories(fs::path(dir) / ".incoming");
  folder.Put("bk/incomplete/notes.txt", "mine");
  folder.Put("bk/incomplete/program.zqp", "my program");
  folder.Put("bk/.incoming/program.zqp", "my other program");
  {
    ZqsimProcess source({"--seed", "5"});
    ZqRun backup = Link(source, folder, {"backup", dir});
    ASSERT_EQ(backup.status, 0) << backup.err;
    EXPECT_NE(backup.err.find("backup of ZQ-SIM 0 complete"), std::string::npos) << backup.err;
  }
  for (const char* name : {"program.zqp", "decimal.zqd", "binary.zqb", "text.zqt", "notepad.zqn", "screen.zqi"})
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / name)) << name;
  const std::string index = ReadWholeFile(fs::path(dir) / "backup.ini");
  EXPECT_NE(index.find("Calculator=ZQ-SIM 0\n"), std::string::npos) << index;
  EXPECT_NE(index.find("notepad.zqn=crc32:"), std::string::npos) << index;
  EXPECT_EQ(index.find("Folder="), std::string::npos) << index;  // the files are beside it
  // The user's files stay; nothing else is left of the run.
  EXPECT_EQ(ReadWholeFile(fs::path(dir) / "incomplete" / "notes.txt"), "mine");
  EXPECT_EQ(ReadWholeFile(fs::path(dir) / "incomplete" / "program.zqp"), "my program");
  EXPECT_EQ(ReadWholeFile(fs::path(dir) / ".incoming" / "program.zqp"), "my other program");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 9);

  const std::string dumps = folder.File("dump");
  fs::create_directories(dumps);
  ZqsimProcess target({"--seed", "9", "--dump", dumps});
  ZqRun restore = Link(target, folder, {"restore", dir});
  EXPECT_EQ(restore.status, 0) << restore.err;
  EXPECT_NE(restore.err.find("restore of 5 areas from " + dir + " complete and verified"), std::string::npos)
      << restore.err;
  ASSERT_EQ(target.Stop(), 0);
  for (std::size_t i = 0; i < std::size(kWritten); ++i) {
    SCOPED_TRACE(kWritten[i]);
    const std::string backedUp = ReadWholeFile(fs::path(dir) / kWritten[i]);
    ASSERT_FALSE(backedUp.empty());
    EXPECT_TRUE(ReadWholeFile(fs::path(dumps) / kDumped[i]) == backedUp);
  }
#endif
}

TEST(BackupRestore, ACalculatorThatCorruptsAByteFailsVerificationNamingUnitAndByte) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("verify-corrupt");
  std::string decimal(8000, '\0');
  // Gives the values 1 to 7 in turn, so no byte is zero and neighbouring bytes differ.
  for (std::size_t i = 0; i < decimal.size(); ++i) decimal[i] = static_cast<char>(i % 7 + 1);
  const std::string file = folder.Put("regs.zqd", decimal);
  // Decimal registers (area 129), unit 17, byte 3 is kept inverted.
  ZqsimProcess corrupting({"--corrupt-write", "129,17,3"});
  ZqRun write = Link(corrupting, folder, {"write", file, "--verify"});
  // Status 1 stands for a transfer that ran but did not verify, as against kUsageError, where the
  // command is refused.
  EXPECT_EQ(write.status, 1);
  EXPECT_NE(write.out.find("Передача завершена\n"), std::string::npos) << write.out;  // the write itself went well
  EXPECT_NE(write.err.find("verification failed: " + file + ": decimal registers unit 17, byte 3: written 0x"),
            std::string::npos)
      << write.err;

  // The same through a restore, which always verifies.
  const std::string dir = folder.File("bk");
  fs::create_directories(dir);
  folder.Put("bk/decimal.zqd", decimal);
  // The counterpart to the run above: the same file and options against a simulator that corrupts
  // nothing, so the failure there is due to the one byte. The 8000 bytes make 125 units of 64
  // bytes.
  ZqsimProcess clean({});
  ZqRun plain = Link(clean, folder, {"write", file, "--verify"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("verified: 125 units"), std::string::npos) << plain.err;

  BackupIndex index;  // a backup of the decimal registers only
  index.calculator = "ZQ-SIM 0";
  index.checksums["decimal.zqd"] = Crc32(decimal);
  folder.Put("bk/backup.ini", FormatBackupIndex(index));
  std::string changed = decimal;
  // Flips one bit: byte 100 is 100 % 7 + 1 = 3 and becomes 2. The index still holds the checksum
  // of the unchanged bytes.
  changed[100] ^= 1;
  folder.Put("bk/decimal.zqd", changed);
  ZqRun damaged = Link(corrupting, folder, {"restore", dir, "--only", "D"});
  EXPECT_EQ(damaged.status, kUsageError);  // the file no longer matches its checksum: nothing sent
  EXPECT_NE(damaged.err.find("does not match its checksum"), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.out, "");
  // With the original bytes back the checksum matches again, so this restore gets past the file
  // check and fails only at reading back. It also shows that --only takes the letter in lower
  // case.
  folder.Put("bk/decimal.zqd", decimal);
  ZqRun restore = Link(corrupting, folder, {"restore", dir, "--only", "d"});
  EXPECT_EQ(restore.status, 1);
  EXPECT_NE(restore.err.find("decimal.zqd: decimal registers unit 17, byte 3"), std::string::npos) << restore.err;
#endif
}

TEST(BackupRestore, ABackupCutShortBySilenceKeepsThePreviousBackupAndPutsWhatItReadWhereNothingOfTheUsersIs) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // An earlier incomplete folder that holds only a backup's files gives way to
  // the newer one; one that holds anything else is kept.
  struct Case {
    std::vector<std::pair<std::string, std::string>> earlier;  // in DIR/incomplete before the run
    std::string place;                                         // where the files read go
  };
  const Case cases[] = {
      {{}, "incomplete"},
      {{{"program.zqp", "stale"}, {"backup.ini", "[Backup]\n"}}, "incomplete"},
      {{{"program.zqp", "stale"}, {"notes.txt", "mine"}}, "incomplete-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place + " " + std::to_string(c.earlier.size()));
    TransferFolder folder("backup-silent");
    const std::string dir = folder.File("bk");
    fs::create_directories(dir);
    const std::string oldIndex = "[Backup]\nCalculator=old\n\n[Files]\nprogram.zqp=crc32:00000000\n";
    folder.Put("bk/backup.ini", oldIndex);
    folder.Put("bk/program.zqp", "old program");
    if (!c.earlier.empty()) fs::create_directories(fs::path(dir) / "incomplete");
    for (const auto& [name, bytes] : c.earlier) folder.Put("bk/incomplete/" + name, bytes);
    // The program (about 210 requests) is read, then the calculator falls silent.
    ZqsimProcess sim({"--silent-after", "300"});
    ZqRun backup = Link(sim, folder, {"backup", dir});
    EXPECT_EQ(backup.status, 1);
    EXPECT_NE(backup.err.find("decimal.zqd could not be read"), std::string::npos) << backup.err;
    const std::string place = (fs::path(dir) / c.place).string();
    EXPECT_NE(backup.err.find("zq: backup incomplete (5 of 6 areas failed): what was read is in " + place +
                              " (program.zqp); the previous backup.ini is kept\n"),
              std::string::npos)
        << backup.err;
    EXPECT_EQ(ReadWholeFile(fs::path(dir) / "backup.ini"), oldIndex);
    EXPECT_EQ(ReadWholeFile(fs::path(dir) / "program.zqp"), "old program");
    EXPECT_EQ(ReadWholeFile(fs::path(place) / "program.zqp").size(), 20001u);
    EXPECT_EQ(std::distance(fs::directory_iterator(place), {}), 1);
    EXPECT_FALSE(fs::exists(fs::path(dir) / "decimal.zqd"));
    if (c.place != "incomplete") {
      for (const auto& [name, bytes] : c.earlier)
        EXPECT_EQ(ReadWholeFile(fs::path(dir) / "incomplete" / name), bytes);
    }
    // Nothing else: the run's own folder went with its files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), c.place == "incomplete" ? 3 : 4);
  }
#endif
}

TEST(BackupRestore, AFileThatCannotBeWrittenIsNamedAndWhatWasReadIsWhereTheBackupSays) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // The notepad fails at once (to keep the run short); the files written are
  // cut at `limit` bytes, as a full disk cuts them ("File too large").
  struct Case {
    rlim_t limit;
    std::vector<std::string> kept;  // the areas small enough to be written
    std::string why;
  };
  const Case cases[] = {
      {5000, {"binary.zqb", "text.zqt", "screen.zqi"}, "3 of 6 areas failed"},
      {1000, {}, "6 of 6 areas failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    TransferFolder folder("backup-full");
    const std::string dir = folder.File("bk");
    ZqsimProcess sim({"--fail-select", "136,0"});
    ZqRun backup = RunZqWithFileLimit(
        {"backup", dir, "--device", sim.Path(), "--net", "0", "--profile", folder.Profile()}, c.limit);
    EXPECT_EQ(backup.status, 1);
    for (const char* cut : {"program.zqp", "decimal.zqd"}) {
      const std::regex named("zq: backup: cannot write " + dir + "/\\.incoming-[0-9a-f]{8}/" + cut +
                             ": File too large\n");
      EXPECT_TRUE(std::regex_search(backup.err, named)) << cut << "\n" << backup.err;
    }
    std::string kept;
    for (const std::string& name : c.kept) kept += (kept.empty() ? "" : ", ") + name;
    const std::string where = c.kept.empty() ? "nothing read could be kept"
                                             : "what was read is in " + dir + "/incomplete (" + kept + ")";
    EXPECT_NE(backup.err.find("zq: backup incomplete (" + c.why + "): " + where + "; no backup.ini was written\n"),
              std::string::npos)
        << backup.err;
    for (const std::string& name : c.kept)
      EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "incomplete" / name)) << name;
    if (!c.kept.empty()) {
      EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(dir) / "incomplete"), {}), 3);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), c.kept.empty() ? 0 : 1);
  }
#endif
}

TEST(BackupRestore, ARestoreTakesTheFilesFromTheFolderBackupIniNames) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // A backup cut off while its files were being put beside backup.ini: the
  // index names them in the run's folder, and the file beside it is older.
  TransferFolder folder("restore-folder");
  const std::string dir = folder.File("bk");
  fs::create_directories(fs::path(dir) / ".incoming-0a1b2c3d");
  const std::string decimal(8000, '\x5C');
  folder.Put("bk/.incoming-0a1b2c3d/decimal.zqd", decimal);
  folder.Put("bk/decimal.zqd", std::string(8000, '\x01'));
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(decimal)));
  folder.Put("bk/backup.ini",
             "[Backup]\nCalculator=ZQ-SIM 0\nFolder=.incoming-0a1b2c3d\n\n[Files]\ndecimal.zqd=crc32:" +
                 std::string(crc) + "\n");
  const std::string dumps = folder.File("dump");
  fs::create_directories(dumps);
  ZqsimProcess target({"--dump", dumps});
  ZqRun restore = Link(target, folder, {"restore", dir, "--only", "D"});
  EXPECT_EQ(restore.status, 0) << restore.err;
  ASSERT_EQ(target.Stop(), 0);
  EXPECT_TRUE(ReadWholeFile(fs::path(dumps) / "net0.zqd") == decimal);
#endif
}

// --quiet leaves only what went wrong: no log, no summary. Without it, the
// summaries count one unit and one area in the singular.
TEST(BackupRestore, QuietLeavesOnlyErrorsAndSummariesCountInTheSingular) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("quiet");
  const std::string dir = folder.File("bk");
  fs::create_directories(dir);
  std::string decimal(8000, '\0');
  for (std::size_t i = 0; i < decimal.size(); ++i) decimal[i] = static_cast<char>(i % 5 + 1);
  folder.Put("bk/decimal.zqd", decimal);
  BackupIndex index;  // a backup of the decimal registers only
  index.calculator = "ZQ-SIM 0";
  index.checksums["decimal.zqd"] = Crc32(decimal);
  folder.Put("bk/backup.ini", FormatBackupIndex(index));
  ZqsimProcess sim({});

  ZqRun restore = Link(sim, folder, {"restore", dir, "--only", "D"});
  EXPECT_EQ(restore.status, 0) << restore.err;
  EXPECT_NE(restore.out, "");
  EXPECT_NE(restore.err.find("zq: restore of 1 area from " + dir + " complete and verified\n"), std::string::npos)
      << restore.err;
  ZqRun quietRestore = Link(sim, folder, {"restore", dir, "--only", "D", "--quiet"});
  EXPECT_EQ(quietRestore.status, 0) << quietRestore.err;
  EXPECT_EQ(quietRestore.out, "");
  EXPECT_EQ(quietRestore.err, "");

  const std::string group = std::string("\x05\0\x05\0", 4) + std::string(32, '\x01');  // group 5 alone
  const std::string file = folder.Put("one.zqn", group);
  ZqRun write = Link(sim, folder, {"write", file, "--verify"});
  EXPECT_EQ(write.status, 0) << write.err;
  EXPECT_EQ(write.err, "zq: verified: 1 unit of " + file + " read back as written\n");
  ZqRun quietWrite = Link(sim, folder, {"write", file, "--verify", "--quiet"});
  EXPECT_EQ(quietWrite.status, 0) << quietWrite.err;
  EXPECT_EQ(quietWrite.out, "");
  EXPECT_EQ(quietWrite.err, "");
  ZqRun read = Link(sim, folder, {"read", "--kind", "N", "--first", "5", "--last", "5", "-o", "-", "--quiet"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out, group);  // the image alone
  EXPECT_EQ(read.err, "");

  // What goes wrong is still said, and only that.
  ZqsimProcess silent({"--silent"});
  ZqRun failed = Link(silent, folder, {"write", file, "--quiet"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_EQ(failed.err.rfind("zq: ", 0), 0u) << failed.err;
  ZqsimProcess fallsSilent({"--silent-after", "300"});  // the program is read, then nothing
  ZqRun backup = Link(fallsSilent, folder, {"backup", folder.File("bk2"), "--quiet"});
  EXPECT_EQ(backup.status, 1);
  EXPECT_EQ(backup.out, "");
  EXPECT_NE(backup.err.find("zq: backup: decimal.zqd could not be read\n"), std::string::npos) << backup.err;
  EXPECT_NE(backup.err.find("zq: backup incomplete (5 of 6 areas failed)"), std::string::npos) << backup.err;
#endif
}

// None of these command lines names a device, so the test needs no simulator and is not skipped
// where pseudo terminals are lacking. Only the status and the empty output are checked, not the
// wording of the errors.
TEST(BackupRestore, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"backup"},
      {"backup", "a", "b"},
      {"restore"},
      {"restore", "/nonexistent-zq-backup"},
      {"restore", ".", "--only", "X"},
      {"restore", ".", "--only", "I"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ZqRun r = RunZq(args);
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace zq::cli
