// zq --trace FILE: each exchange of a read decoded with its line speed, a bad
// checksum, a time-out and a length field too long shown as such; the log on
// stdout as without a trace (on stderr with --trace -). A trace that is another
// file of the run is refused before anything is sent; one that cannot be
// written stops the run, after its closing steps, with status 2.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BackupFiles.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"
#ifndef _WIN32
#include "tests/cli/RunZqRedirected.h"
#endif

namespace zq::cli {
namespace {

#ifndef _WIN32
// Counts the places where part starts. The search resumes one character after the last hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

#endif

TEST(Trace, ReadsDecodedWithBadChecksumAndTimeOut) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("trace");
  // The request's last byte is the sum of those before it: 04 + 10 = 14h. The first row's reply
  // carries the eight characters "ZQ-SIM 0"; its bytes add up to 22Dh, so 2D would be right and
  // the 2E sent is bad by one. The length field is the payload plus 4: 0Ch for 8 bytes, and with
  // 300 bytes of padding 312 = 0138h, sent low byte first as 38 01.
  struct Row {
    std::vector<std::string> sim;
    int status;
    std::vector<std::string> parts;  // what the trace shows
  } rows[] = {
      {{"--bad-checksum"},
       1,
       {"COM1 at 9600 bit/s request 00 00 04 00 10 00 00 14\n    net 0, ask identification text 0, 0 payload bytes\n",
        "  reply 00 00 0C 00 10 00 00 5A 51 2D 53 49 4D 20 30 2E\n"
        "    net 0, kind 16, 8 payload bytes, checksum bad, result bad reply\n"}},
      {{"--silent"}, 1, {"ask identification text 0", "  reply none: time-out\n"}},
      // A length field of 312: the header alone is read, and named for what it says.
      {{"--pad-reply", "300"},
       1,
       {"  reply 00 00 38 01\n    net 0, length field 312, too long to be read (limit 256), result bad reply\n"}},
      {{},
       0,
       {"checksum good, result 0 good\n", "select binary registers unit 63", "read binary registers unit",
        "64 payload bytes, checksum good"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.sim));
    ZqsimProcess sim(row.sim);
    const std::string trace = folder.File("trace.txt");
    // Removes the last row's trace, so the text checked below can come from this run alone.
    std::remove(trace.c_str());
    const std::vector<std::string> args = {"read",     "--kind", "B", "-o",        folder.File("b.zqb"), "--device",
                                           sim.Path(), "--net",  "0", "--profile", folder.Profile()};
    // A copy, because the good read is run once more from args without a trace to compare the
    // logs.
    std::vector<std::string> traced = args;
    traced.insert(traced.end(), {"--trace", trace});
    ZqRun run = RunZq(traced);
    EXPECT_EQ(run.status, row.status);
    const std::string text = ReadWholeFile(trace);
    for (const std::string& part : row.parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    if (row.sim.empty()) {
      // Holds for the good read, where nothing is left unanswered; a time-out would have its
      // "reply none" line as well.
      EXPECT_EQ(Count(text, " request "), Count(text, "  reply ")) << "one reply line for each request";
      EXPECT_EQ(run.out, RunZq(args).out);  // the log lines as without a trace
    } else {
      EXPECT_EQ(Count(text, " request "), 1u) << text;  // the read stops at the first answer it cannot use
    }
  }
  // The folder of this trace does not exist. No device is named either, yet stderr holds the
  // trace's error and nothing else.
  const ZqRun unopened =
      RunZq({"read", "--kind", "B", "-o", folder.File("b.zqb"), "--trace", folder.File("no/such/t.txt")});
  EXPECT_EQ(unopened.status, kUsageError);
  EXPECT_EQ(unopened.err,
            "zq: cannot open the trace " + folder.File("no/such/t.txt") + ": " + std::strerror(ENOENT) + "\n");
  // A trace nobody may write is kept as it is, also when zq runs as root.
  const std::string readOnly = folder.File("ro.txt");
  WriteWholeFile(readOnly, "old\n");
  // Root may open a file for writing whatever its permission bits say, so the refusal expected
  // here cannot be left to the open call alone.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  const ZqRun kept = RunZq({"read", "--kind", "B", "-o", folder.File("b.zqb"), "--trace", readOnly});
  EXPECT_EQ(kept.status, kUsageError);
  EXPECT_EQ(kept.err, "zq: cannot open the trace " + readOnly + ": " + std::strerror(EACCES) + "\n");
  EXPECT_EQ(ReadWholeFile(readOnly), "old\n");
#endif
}

TEST(Trace, EachExchangeShowsTheLineSpeedItRanAt) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("trace-speed", "Speed=19200\r\n");
  ZqsimProcess sim({});
  const std::string trace = folder.File("trace.txt");
  ZqRun run = RunZq({"read", "--kind", "T", "-o", folder.File("t.zqt"), "--device", sim.Path(), "--net", "0",
                     "--profile", folder.Profile(), "--trace", trace});
  ASSERT_EQ(run.status, 0) << run.err;
  // Each exchange's first line: the port, its speed and the request's words.
  std::vector<std::string> exchanges;
  std::istringstream lines(ReadWholeFile(trace));
  // Walks the trace with the line before at hand, since the speed stands on the line with the
  // request's bytes and the meaning on the "net" line below it.
  for (std::string line, previous; std::getline(lines, line); previous = line) {
    // Replies have a "net" line too; those are passed over because the line before them holds no "
    // request ".
    if (line.rfind("    net ", 0) != 0 || previous.find(" request ") == std::string::npos) continue;
    const std::size_t port = previous.find(" COM1 ");
    ASSERT_NE(port, std::string::npos) << previous;
    // Takes the text from the port up to " request ", and from the decoded line what lies between
    // its first and last comma: "    net 0, ask identification text 0, 0 payload bytes" gives "ask
    // identification text 0".
    exchanges.push_back(previous.substr(port + 1, previous.find(" request ") - port - 1) + ": " +
                        line.substr(line.find(", ") + 2, line.rfind(", ") - line.find(", ") - 2));
  }
  // Six exchanges at the old speed, the switch, 128 pairs of select and read, and the switch back
  // make 264. The switch is therefore at index 6 and the first pair at 7 and 8.
  ASSERT_EQ(exchanges.size(), 6u + 1 + 128 * 2 + 1) << ReadWholeFile(trace);
  EXPECT_EQ(exchanges[0], "COM1 at 9600 bit/s: ask identification text 0");
  EXPECT_EQ(exchanges[6], "COM1 at 9600 bit/s: set line speed code 11");  // the switch goes at the old speed
  EXPECT_EQ(exchanges[7], "COM1 at 19200 bit/s: select text unit 0");
  EXPECT_EQ(exchanges[8], "COM1 at 19200 bit/s: read text unit");
  EXPECT_EQ(exchanges.back(), "COM1 at 19200 bit/s: set line speed code 9");  // and back at the new one
#endif
}

TEST(Trace, ToStandardOutputWithTheLogOnStderr) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("trace-stdout");
  ZqsimProcess sim({});
  const std::vector<std::string> args = {"read",     "--kind", "T", "-o",        folder.File("t.zqt"), "--device",
                                         sim.Path(), "--net",  "0", "--profile", folder.Profile()};
  // The untraced run comes first, as the reference for the log that --trace - moves to stderr.
  const ZqRun plain = RunZq(args);
  std::vector<std::string> traced = args;
  traced.insert(traced.end(), {"--trace", "-"});
  const ZqRun run = RunZq(traced);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, plain.out);  // the log, as it is without a trace
  EXPECT_NE(run.out.find(" COM1 at 9600 bit/s request 00 00 04 00 10 00 00 14\n"), std::string::npos) << run.out;
  // A word of the log: its absence shows that the log does not mix with the trace on stdout.
  EXPECT_EQ(run.out.find("Текст"), std::string::npos) << run.out;
#endif
}

TEST(Trace, AnotherFileOfTheRunIsRefusedBeforeAnythingIsSent) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  namespace fs = std::filesystem;
  TransferFolder folder("trace-clash");
  // The simulator writes the requests it receives here; an empty file at the end proves that no
  // row reached the calculator.
  const std::string requests = folder.File("requests.log");
  // Silent: a run that got past its checks would fail with status 1, not 2.
  ZqsimProcess sim({"--silent", "--log", requests, "--link", folder.File("port")});
  const std::string data = folder.Put("mine.zqd", std::string(8000, '\x11'));
  const std::string source = folder.Put("prog.zql", "        ORG 0\n        STOP\n");
  const std::string sameSource = folder.File("same.zql");
  // Two names for one file, neither a link to the other, so comparing or resolving the paths would
  // not show that they are the same.
  fs::create_hard_link(source, sameSource);
  const std::string old = folder.Put("old.zqd", "old");
  // A backup of the decimal data, as zq backup leaves it.
  const std::string dir = folder.File("bk");
  fs::create_directories(fs::path(dir) / "incomplete");
  const std::string decimal = folder.Put("bk/decimal.zqd", std::string(8000, '\x22'));
  BackupIndex index;
  index.calculator = "ZQ-SIM 0";
  // The index has to hold the checksum of the very bytes in decimal.zqd, so that the restore row
  // has a backup whose index agrees with its file.
  index.checksums["decimal.zqd"] = Crc32(ReadWholeFile(decimal));
  const std::string backupIndex = folder.Put("bk/backup.ini", FormatBackupIndex(index));
  const std::string read[] = {"read", "--kind", "D", "-o"};
  // The rows cover inputs, outputs and the device, by their own name and by another. An output
  // need not exist yet: new.zqd is recognised through "./new.zqd", and program.zqp in a backup
  // folder still to be made.
  struct Row {
    std::vector<std::string> args;
    std::string trace;
    std::string saying;  // after "cannot write the trace TRACE: it is "
  } rows[] = {
      {{"write", data}, data, "the input " + data},
      {{"write", source}, sameSource, "the input " + source},
      {{read[0], read[1], read[2], read[3], old}, old, "the output " + old},
      {{read[0], read[1], read[2], read[3], folder.File("new.zqd")},
       folder.File("./new.zqd"),
       "the output " + folder.File("new.zqd")},
      {{read[0], read[1], read[2], read[3], "-"}, "-", "standard output, where -o - writes the image"},
      {{read[0], read[1], read[2], read[3], folder.File("d.zqd")}, folder.Profile(), "the input " + folder.Profile()},
      {{read[0], read[1], read[2], read[3], folder.File("d.zqd")},
       folder.File("port"),
       "the serial device " + sim.Path() + " that the calculator is reached on"},
      {{"search"}, sim.Path(), "the serial device " + sim.Path() + " that the calculator is reached on"},
      {{"backup", dir}, backupIndex, "the output " + backupIndex},
      {{"backup", folder.File("new")},
       folder.File("new/program.zqp"),
       "the output " + folder.File("new/program.zqp")},
      {{"backup", dir}, dir + "/incomplete/t.txt", "in " + dir + "/incomplete, a folder this run may replace"},
      {{"restore", dir, "--only", "D"}, decimal, "the input " + decimal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + " --trace " + row.trace);
    std::vector<std::string> args = row.args;
    // Common to all rows, the trace last. The device is a working one, so nothing but the clash
    // stands in the way of a run.
    args.insert(args.end(),
                {"--device", sim.Path(), "--net", "0", "--profile", folder.Profile(), "--trace", row.trace});
    const ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "zq: cannot write the trace " + row.trace + ": it is " + row.saying + " (name another trace)\n");
  }
  // Stopped before its log is read, so no request can be added after the check.
  sim.Stop();
  EXPECT_EQ(ReadWholeFile(requests), "");  // nothing was sent
  EXPECT_EQ(ReadWholeFile(data), std::string(8000, '\x11'));
  EXPECT_EQ(ReadWholeFile(source), "        ORG 0\n        STOP\n");
  EXPECT_EQ(ReadWholeFile(old), "old");
  EXPECT_EQ(ReadWholeFile(decimal), std::string(8000, '\x22'));
  EXPECT_EQ(ReadWholeFile(backupIndex), FormatBackupIndex(index));
  // The refusal comes before any output is made: neither the files, the new backup folder nor the
  // working folders may appear.
  EXPECT_FALSE(fs::exists(folder.File("new.zqd")));
  EXPECT_FALSE(fs::exists(folder.File("new")));
  EXPECT_FALSE(fs::exists(fs::path(dir) / "incomplete" / "t.txt"));
  EXPECT_FALSE(fs::exists(fs::path(dir) / ".incoming"));
#endif
}

TEST(Trace, OneThatCannotBeWrittenEndsTheRunWithStatusTwo) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("trace-full");
  ZqsimProcess sim({});
  const std::vector<std::string> args = {"read",     "--kind", "T", "-o",        folder.File("t.zqt"), "--device",
                                         sim.Path(), "--net",  "0", "--profile", folder.Profile()};
  // Not a format for printf: the check below cuts the text at %s and puts the trace's name between
  // the halves.
  const std::string full = "zq: cannot write the trace %s: " + std::string(std::strerror(ENOSPC)) + "\n";
  struct Row {
    std::string trace;
    // /dev/full can be opened, but every write to it fails with ENOSPC, so the error shows up
    // during the run and not at its start. The second row reaches it through stdout.
    Redirection redirection;
  } rows[] = {{"/dev/full", {}}, {"-", StdoutTo("/dev/full")}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.trace);
    std::vector<std::string> traced = args;
    traced.insert(traced.end(), {"--trace", row.trace});
    const ZqRun run = RunZqRedirected(traced, row.redirection);
    // Status 2, not the 1 of a read that failed on the line.
    EXPECT_EQ(run.status, kUsageError);
    // The read stops at the first exchange it could not trace (its log on stdout, or on stderr with --trace -).
    EXPECT_NE((run.out + run.err).find("Считывание остановлено"), std::string::npos) << run.out << run.err;
    const std::size_t at = full.find("%s");
    // Only the end of stderr is compared, because with --trace - the log stands there before the
    // message.
    EXPECT_TRUE(run.err.ends_with(full.substr(0, at) + row.trace + full.substr(at + 2))) << run.err;
  }
#endif
}

TEST(Trace, OneThatCannotBeWrittenMidwayStillRunsTheClosingSteps) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // zq write ... --trace - | a reader that goes once the keyboard is locked.
  TransferFolder folder("trace-pipe", "Speed=19200\r\n");
  const std::string file = folder.Put("d.zqd", std::string(8000, '\x55'));
  const std::string requests = folder.File("requests.log"), err = folder.File("err");
  ZqsimProcess sim({"--log", requests});
  // The pipe takes the place of the shell's: zq gets the writing end as stdout, the test reads the
  // other and closes it midway.
  int fds[2] = {-1, -1};
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = SpawnZq(
      {"write", file, "--device", sim.Path(), "--net", "0", "--profile", folder.Profile(), "--trace", "-"},
      [&fds, &err](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        // The child must not keep a reading end. With one open in zq itself, the pipe would still
        // have a reader after the test closes its own, and the writes would not fail with EPIPE.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      });
  ::close(fds[1]);
  std::string seen;
  char buffer[512];
  // The text is looked at before each read, so the loop does not wait for more once the lock is
  // seen, and it is gathered in one string, so words split between two reads are still found. A
  // read of 0 or less ends it too, which needs the test's own writing end closed first.
  for (ssize_t n;
       seen.find("set keyboard lock") == std::string::npos && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    seen.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  // An exit with status 2 also shows that SIGPIPE did not kill zq: the failed write has to come
  // back as an error for the closing steps to run. Waiting here also makes the stderr file
  // complete before it is read.
  EXPECT_EQ(WaitForZq(pid), kUsageError);
  EXPECT_NE(seen.find("set keyboard lock"), std::string::npos) << seen;
  const std::string log = ReadWholeFile(err);
  // One search for three lines in a row, so their order is checked as well: sending stopped,
  // keyboard unlocked, speed back at 9600.
  EXPECT_NE(log.find("Передача остановлена\nБлокировка клавиатуры ZQ снята\nСкорость 9600 бит/с\n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(log.ends_with("zq: cannot write the trace -: " + std::string(std::strerror(EPIPE)) + "\n")) << log;
  sim.Stop();
  // The unlock, its poll and the speed back at the end; nothing saved.
  const std::string sent = ReadWholeFile(requests);
  EXPECT_EQ(sent.find("cmd 48 b 129 c 129"), std::string::npos) << sent;
  // Searched from the end, so this is the last unlock sent; the poll and the speed change are then
  // sought in what follows it, not among earlier requests.
  const std::size_t unlock = sent.rfind("cmd 48 b 160 c 129 ");
  ASSERT_NE(unlock, std::string::npos) << sent;
  const std::string last = sent.substr(unlock);
  EXPECT_NE(last.find("cmd 16 b 160 c 0 "), std::string::npos) << last;
  EXPECT_NE(last.find("cmd 48 b 160 c 1 "), std::string::npos) << last;
#endif
}

}  // namespace
}  // namespace zq::cli
