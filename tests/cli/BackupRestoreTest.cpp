// zq backup, restore and write --verify end to end against zqsim: a round trip
// of every area, a calculator that corrupts what it is sent, a backup cut short.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#include <filesystem>
#include <string>
#include <vector>

#include "cli/BackupFiles.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

ZqRun Link(const ZqsimProcess& sim, const TransferFolder& folder, std::vector<std::string> args) {
  args.insert(args.end(), {"--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
  return RunZq(args);
}

const char* const kWritten[] = {"program.zqp", "decimal.zqd", "binary.zqb", "text.zqt", "notepad.zqn"};
const char* const kDumped[] = {"net0.zqp", "net0.zqd", "net0.zqb", "net0.zqt", "net0.zqn"};

#endif

TEST(BackupRestore, EveryAreaRoundTripsByteForByteIntoAnotherCalculator) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("backup-roundtrip");
  const std::string dir = folder.File("bk");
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
  EXPECT_FALSE(fs::exists(fs::path(dir) / ".incoming"));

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
  for (std::size_t i = 0; i < decimal.size(); ++i) decimal[i] = static_cast<char>(i % 7 + 1);
  const std::string file = folder.Put("regs.zqd", decimal);
  // Decimal registers (area 129), unit 17, byte 3 is kept inverted.
  ZqsimProcess corrupting({"--corrupt-write", "129,17,3"});
  ZqRun write = Link(corrupting, folder, {"write", file, "--verify"});
  EXPECT_EQ(write.status, 1);
  EXPECT_NE(write.out.find("Передача завершена\n"), std::string::npos) << write.out;  // the write itself went well
  EXPECT_NE(write.err.find("verification failed: " + file + ": decimal registers unit 17, byte 3: written 0x"),
            std::string::npos)
      << write.err;

  // The same through a restore, which always verifies.
  const std::string dir = folder.File("bk");
  fs::create_directories(dir);
  folder.Put("bk/decimal.zqd", decimal);
  ZqsimProcess clean({});
  ZqRun plain = Link(clean, folder, {"write", file, "--verify"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find("verified: 125 units"), std::string::npos) << plain.err;

  BackupIndex index;  // a backup of the decimal registers only
  index.calculator = "ZQ-SIM 0";
  index.checksums["decimal.zqd"] = Crc32(decimal);
  folder.Put("bk/backup.ini", FormatBackupIndex(index));
  std::string changed = decimal;
  changed[100] ^= 1;
  folder.Put("bk/decimal.zqd", changed);
  ZqRun damaged = Link(corrupting, folder, {"restore", dir, "--only", "D"});
  EXPECT_EQ(damaged.status, kUsageError);  // the file no longer matches its checksum: nothing sent
  EXPECT_NE(damaged.err.find("does not match its checksum"), std::string::npos) << damaged.err;
  EXPECT_EQ(damaged.out, "");
  folder.Put("bk/decimal.zqd", decimal);
  ZqRun restore = Link(corrupting, folder, {"restore", dir, "--only", "d"});
  EXPECT_EQ(restore.status, 1);
  EXPECT_NE(restore.err.find("decimal.zqd: decimal registers unit 17, byte 3"), std::string::npos) << restore.err;
#endif
}

TEST(BackupRestore, ABackupCutShortBySilenceKeepsThePreviousBackup) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("backup-silent");
  const std::string dir = folder.File("bk");
  fs::create_directories(dir);
  const std::string oldIndex = "[Backup]\nCalculator=old\n\n[Files]\nprogram.zqp=crc32:00000000\n";
  folder.Put("bk/backup.ini", oldIndex);
  folder.Put("bk/program.zqp", "old program");
  // The program (about 210 requests) is read, then the calculator falls silent.
  ZqsimProcess sim({"--silent-after", "300"});
  ZqRun backup = Link(sim, folder, {"backup", dir});
  EXPECT_EQ(backup.status, 1);
  EXPECT_NE(backup.err.find("decimal.zqd could not be read"), std::string::npos) << backup.err;
  EXPECT_NE(backup.err.find("the previous backup.ini is kept"), std::string::npos) << backup.err;
  EXPECT_EQ(ReadWholeFile(fs::path(dir) / "backup.ini"), oldIndex);
  EXPECT_EQ(ReadWholeFile(fs::path(dir) / "program.zqp"), "old program");
  EXPECT_EQ(ReadWholeFile(fs::path(dir) / "incomplete" / "program.zqp").size(), 20001u);
  EXPECT_FALSE(fs::exists(fs::path(dir) / "decimal.zqd"));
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
