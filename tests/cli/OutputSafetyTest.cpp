// Where zq's outputs go: devices and pipes in place, - for the standard streams,
// no input written over, no file of another kind's name, every output checked
// before the work, and a full or closed standard output reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/cli/RunZqRedirected.h"
#include "tests/support/RunZq.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

// Runs zq against small inputs in a scratch folder and judges it by its exit status, its two
// output streams and the files it leaves. SetUp makes the inputs in a fixed order: the source is
// compiled into the program, and the listing is what show prints for the decimal image. Writers
// turns one output path into four commands, and Expected runs them into a regular file, which
// gives the reference bytes that the pipe test compares by index. The tests of failed reads also
// start a simulator process and set TMPDIR, to see where the data already read ends up.
class OutputSafetyTest : public testing::Test {
 protected:
  void SetUp() override {
    source = folder.Put("demo.zql", ReadWholeFile(fs::path(ZQ_SOURCE_DIR) / "examples" / "demo.zql"));
    program = Path("demo.zqp");
    // A fatal failure here makes gtest skip the test body, so no test runs without the program
    // file.
    ASSERT_EQ(RunZq({"compile", source, "-o", program}).status, 0);
    // 8000 bytes are 125 blocks of 64, the total that the cut read further down reports as "of
    // 125".
    decimal = folder.Put("regs.zqd", std::string(8000, '\0'));
    // The explicit length 4 is needed: the literal begins with a null byte, so without it the
    // first string would be empty and the file 1024 bytes long instead of 1028.
    screen = folder.Put("s.zqi", std::string("\0\0\x80\x40", 4) + std::string(1024, '\x55'));
    listing = folder.Put("regs.txt", RunZq({"show", decimal}).out);
  }
  std::string Path(const std::string& name) const { return folder.Path(name); }

  // One command of each output kind, writing to `out`.
  std::vector<std::vector<std::string>> Writers(const std::string& out) const {
    // The output path must stay the last argument and the command name the first: the pipe test
    // replaces args.back() and compares args[0] with "compile".
    return {{"compile", source, "-o", out},
            {"decompile", program, "-o", out},
            {"convert", listing, "--kind", "D", "-o", out},
            {"bmp", screen, "-o", out}};
  }
  // What each of Writers writes, into a regular file.
  std::vector<std::string> Expected() const {
    std::vector<std::string> files;
    // All four commands write the same file, so each result has to be read before the next run
    // replaces it.
    for (const auto& args : Writers(Path("expected.bin"))) {
      // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
      // compile in a function that returns one.
      EXPECT_EQ(RunZq(args).status, 0);
      files.push_back(ReadWholeFile(Path("expected.bin")));
    }
    return files;
  }

  ScratchFolder folder{"zq-output"};
  std::string source, program, decimal, screen, listing;
};

TEST_F(OutputSafetyTest, APipeAndStandardOutputAreWrittenInPlace) {
  const std::vector<std::string> expected = Expected();
  const std::string fifo = Path("pipe.bin");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto writers = Writers(fifo);
  for (std::size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE(writers[i][0]);
    // The reader is there first, so zq's open does not wait; every output fits the pipe.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(RunZq(writers[i]).status, 0);
    // 65536 bytes is the usual capacity of a Linux pipe. zq has exited by now, so what it wrote is
    // waiting and a single read can take it all.
    std::string got(1 << 16, '\0');
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    // An empty pipe without a writer reads as 0 and an error gives -1. Both become an empty string
    // here; casting -1 would ask for a huge size.
    got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    EXPECT_EQ(got, expected[i]);
    // An output made as a temporary file and renamed over the path would leave a regular file
    // here.
    EXPECT_TRUE(fs::is_fifo(fifo));

    // "-" and /dev/stdout are standard output (compile's report then goes to stderr).
    for (const std::string out : {"-", "/dev/stdout"}) {
      auto args = writers[i];
      args.back() = out;
      ZqRun run = RunZq(args);
      EXPECT_EQ(run.status, 0) << out;
      // For compile to /dev/stdout only the leading bytes are compared, which leaves room for its
      // report after the image. Output that is too short still fails, since substr then returns
      // just what there is.
      if (out == "-" || writers[i][0] != "compile") EXPECT_EQ(run.out, expected[i]) << out;
      else EXPECT_EQ(run.out.substr(0, expected[i].size()), expected[i]) << out;
    }
  }
}

TEST_F(OutputSafetyTest, ACharacterDeviceStaysADeviceAndAFullOneFails) {
  // Own device nodes in the scratch folder, so that no fault can touch /dev.
  const std::string null = Path("null.bin"), full = Path("full.bin");
  // On Linux, major 1 with minor 3 is the null device and with minor 7 the full one, which fails
  // each write with ENOSPC.
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "making device nodes needs root";
  // On a file system mounted with nodev, mknod succeeds but opening the node does not, so only a
  // trial open shows whether the test can run.
  const int probe = ::open(full.c_str(), O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "the scratch folder's file system does not open device nodes";
  ::close(probe);
  for (const auto& args : Writers(null)) {
    SCOPED_TRACE(args[0]);
    EXPECT_EQ(RunZq(args).status, 0);
    EXPECT_TRUE(fs::is_character_file(null));
  }
  for (const auto& args : Writers(full)) {
    SCOPED_TRACE(args[0]);
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, kUsageError);
    // The text after the path is the system's message for ENOSPC, so the failed write itself must
    // be reported, not just some general error.
    EXPECT_NE(run.err.find("cannot write " + full + ": No space left on device"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_character_file(full));
  }
}

TEST_F(OutputSafetyTest, StandardInputIsReadForDash) {
  // Standard input has no file name, so the kind is given with --kind; the result must equal that
  // of show on the named file.
  ZqRun shown = RunZqRedirected({"show", "-", "--kind", "P"}, StdinFrom(program));
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, RunZq({"show", program}).out);
  // A full round trip through both dashes: the listing came from the decimal image and must turn
  // back into the same 8000 bytes.
  ZqRun converted = RunZqRedirected({"convert", "-", "--kind", "D", "-o", "-"}, StdinFrom(listing));
  EXPECT_EQ(converted.status, 0);
  EXPECT_EQ(converted.out, ReadWholeFile(decimal));
  ZqRun compiled = RunZqRedirected({"compile", "-", "-o", Path("stdin.zqp")}, StdinFrom(source));
  EXPECT_EQ(compiled.status, 0);
  EXPECT_EQ(ReadWholeFile(Path("stdin.zqp")), ReadWholeFile(program));
  EXPECT_EQ(RunZqRedirected({"compile", "-"}, StdinFrom(source)).status, kUsageError);  // no name to derive
}

TEST_F(OutputSafetyTest, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
  // The aliases carry extensions that differ from their targets' and suit the command's output, so
  // the refusal has to come from recognising the same file and not from the name.
  fs::create_symlink(source, Path("source-link.zqp"));
  // A hard link has no target to resolve; only the file's identity shows that both names are one
  // file.
  fs::create_hard_link(program, Path("program-alias.txt"));
  fs::create_symlink(screen, Path("screen-link.bmp"));
  // Gives "<folder>/./regs.txt": the path is not normalised, so comparing the two names as text
  // would miss the match.
  const std::string sameFolder = (fs::path(folder.Dir()) / "." / "regs.txt").string();
  // clang-format off
  const std::vector<std::vector<std::string>> cases = {
      {"compile", source, "-o", Path("source-link.zqp")},
      {"decompile", program, "-o", Path("program-alias.txt")},
      {"convert", listing, "--kind", "D", "-o", listing},
      {"convert", listing, "--kind", "D", "-o", sameFolder},
      {"bmp", screen, "-o", Path("screen-link.bmp")},
  };
  // clang-format on
  const std::string before[] = {ReadWholeFile(source), ReadWholeFile(program), ReadWholeFile(listing),
                                ReadWholeFile(screen)};
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_NE(run.err.find("it is the input"), std::string::npos) << run.err;
  }
  // Compared once after all the cases, so damage done by any of them shows up here.
  EXPECT_EQ(ReadWholeFile(source), before[0]);
  EXPECT_EQ(ReadWholeFile(program), before[1]);
  EXPECT_EQ(ReadWholeFile(listing), before[2]);
  EXPECT_EQ(ReadWholeFile(screen), before[3]);
  EXPECT_TRUE(fs::is_symlink(Path("source-link.zqp")));
}

TEST_F(OutputSafetyTest, AnOutputNamedForAnotherKindIsRefusedAndOneOfNoKindTaken) {
  struct Row {
    std::vector<std::string> args;
    bool refused;
  };
  const Row rows[] = {
      {{"compile", source, "-o", Path("demo.zqd")}, true},
      {{"compile", source, "-o", Path("DEMO.ZQL")}, true},
      {{"decompile", program, "-o", Path("again.zqp")}, true},
      {{"convert", listing, "--kind", "D", "-o", Path("regs.zqb")}, true},
      {{"bmp", screen, "-o", Path("picture.zqi")}, true},
      {{"read", "--kind", "D", "-o", Path("x.zqp"), "--device", "/nonexistent"}, true},
      {{"read", "--kind", "E", "-o", Path("x.zqd"), "--device", "/nonexistent"}, true},
      {{"compile", source, "-o", Path("demo.bin")}, false},
      {{"compile", source, "-o", Path("demo.zqy")}, false},  // a letter of no kind
      {{"decompile", program, "-o", Path("again.ZQL")}, false},
      {{"convert", listing, "--kind", "D", "-o", Path("regs.txt.zqd")}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    ZqRun run = RunZq(row.args);
    // The path is the argument after "-o"; args.back() will not do, since the read rows end with
    // the device. A row without "-o" would index past the end.
    const std::string& out = row.args[std::find(row.args.begin(), row.args.end(), "-o") - row.args.begin() + 1];
    if (row.refused) {
      EXPECT_EQ(run.status, kUsageError);
      EXPECT_EQ(run.out, "");  // a read refused before its first request
      // The read rows name a device that does not exist, so getting this message means the name
      // was checked before the device could fail.
      EXPECT_NE(run.err.find("is the extension of"), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(out));
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(fs::exists(out));
    }
  }
}

TEST_F(OutputSafetyTest, AnOutputThatCannotBeMadeIsRefusedBeforeTheWork) {
  // The folders have the extension that fits the command, so that they are refused for being
  // folders and not for their names.
  fs::create_directory(Path("adir.zqd"));
  fs::create_directory(Path("adir.zqp"));
  // A file nobody may write is kept, also when zq runs as root.
  const std::string readOnly = folder.Put("ro.zqd", "old");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Row {
    std::vector<std::string> args;
    std::string why;
  };
  // An empty reason matches any message, as find("") returns 0; for the /proc rows only the common
  // prefix and the status are checked.
  const Row rows[] = {
      {{"read", "--kind", "D", "-o", Path("adir.zqd"), "--device", "/nonexistent"}, "is a folder"},
      {{"read", "--kind", "D", "-o", Path("no/such/x.zqd"), "--device", "/nonexistent"}, "no such folder"},
      {{"read", "--kind", "D", "-o", "/proc/zq-no-file.zqd", "--device", "/nonexistent"}, ""},
      {{"compile", source, "-o", Path("adir.zqp")}, "is a folder"},
      {{"compile", source, "-o", "/proc/zq-no-file.zqp"}, ""},
      {{"read", "--kind", "D", "-o", readOnly, "--device", "/nonexistent"}, "Permission denied"},
      {{"convert", listing, "--kind", "D", "-o", readOnly}, "Permission denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.args));
    ZqRun run = RunZq(row.args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");  // neither a read's log nor a compile report
    // rfind with position 0 looks at the start only, so this is a "starts with" test.
    EXPECT_EQ(run.err.rfind("zq: cannot write ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(row.why), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::is_directory(Path("adir.zqd")));
  EXPECT_EQ(ReadWholeFile(readOnly), "old");
  // Five files from SetUp (demo.zql, demo.zqp, regs.zqd, s.zqi, regs.txt), the two folders and
  // ro.zqd make 8. A new file in SetUp changes this number.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Dir()), {}), 8);  // no probe left behind
}

TEST_F(OutputSafetyTest, AReadWhoseFinalWriteFailsKeepsWhatWasRead) {
  TransferFolder transfer("read-kept");
  const std::string binary(4096, '\x5A');
  ZqsimProcess sim({"--binary", transfer.Put("m.zqb", binary)});
  ASSERT_FALSE(sim.Path().empty());
  const std::string temp = Path("tmp");
  fs::create_directory(temp);
  struct Row {
    std::string output;  // -o
    std::string stdoutTo;
    std::string tempFolder;  // zq's temporary folder
    std::string kept;        // the file named; empty: none could be made
  };
  const Row rows[] = {
      // The image to stdout, which is full: the log goes to stderr, the image is kept.
      {"-", "/dev/full", temp, temp + "/zq-read.kept.zqb"},
      {"/dev/full", "", temp, temp + "/full.kept.zqb"},
      // A temporary folder that takes no file: nothing is named.
      {"-", "/dev/full", "/proc/self", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.output + " " + row.tempFolder);
    // The second row's empty name leaves standard output captured, so the log is looked for in
    // run.out there.
    Redirection redirect = StdoutTo(row.stdoutTo);
    redirect.environment = {"TMPDIR=" + row.tempFolder};
    ZqRun run = RunZqRedirected({"read", "--kind", "B", "-o", row.output, "--device", sim.Path(), "--net", "0",
                                 "--profile", transfer.Profile()},
                                redirect);
    EXPECT_EQ(run.status, kUsageError);
    const std::string why = "zq: cannot write " + row.output + ": No space left on device; ";
    // ends_with and not find: the place of the kept file must be the last thing the user sees,
    // after any log on the same stream.
    EXPECT_TRUE(run.err.ends_with(why + (row.kept.empty() ? "what was read could not be kept anywhere\n"
                                                          : "what was read is kept in " + row.kept + "\n")))
        << run.err;
    if (!row.kept.empty()) {
      EXPECT_EQ(ReadWholeFile(row.kept), binary);
      // Removed so that the next row starts with an empty temporary folder.
      fs::remove(row.kept);
    }
    EXPECT_NE((row.output == "-" ? run.err : run.out).find("Данные считаны"), std::string::npos);  // the log
  }
}

TEST_F(OutputSafetyTest, ACutReadPutsNothingOnStandardOutputAndKeepsItsPartInTheTemporaryFolder) {
  TransferFolder transfer("read-part");
  const std::string decimal(8000, '\x33');
  const std::string calculator = transfer.Put("m.zqd", decimal);
  const std::string temp = Path("tmp");
  fs::create_directory(temp);
  const std::string cut = "zq: the read did not complete, so nothing went to standard output; ";
  for (const std::string& tempFolder : {temp, std::string("/proc/self")}) {
    SCOPED_TRACE(tempFolder);
    // Block 1 is not selected: the identification's six requests, then block 0's two.
    ZqsimProcess sim({"--decimal", calculator, "--silent-after", "8"});
    ASSERT_FALSE(sim.Path().empty());
    Redirection redirect;
    redirect.environment = {"TMPDIR=" + tempFolder};
    ZqRun run = RunZqRedirected(
        {"read", "--kind", "D", "-o", "-", "--device", sim.Path(), "--net", "0", "--profile", transfer.Profile()},
        redirect);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Номер блока 1 не установлен"), std::string::npos) << run.err;  // the log
    // The status tells the two outcomes apart: 1 when the part is kept, kUsageError when even that
    // cannot be written.
    if (tempFolder == temp) {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(run.err.ends_with(cut + temp + "/zq-read.part.zqd holds what was read: 1 block of 125\n"))
          << run.err;
      // One block of 125 is 8000 / 125 = 64 bytes; the file holds just that, without padding for
      // the blocks not read.
      EXPECT_EQ(ReadWholeFile(temp + "/zq-read.part.zqd"), decimal.substr(0, 64));
    } else {
      EXPECT_EQ(run.status, kUsageError);
      EXPECT_TRUE(run.err.ends_with(cut + "what was read (1 block of 125) could not be kept anywhere\n")) << run.err;
    }
  }
}

TEST_F(OutputSafetyTest, AFullOrClosedStandardOutputIsAnError) {
  // The compile row writes its image to a regular file, so what fails there is the report on
  // standard output.
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},
      {"--version"},
      {"show", "--help"},
      {"read", "--help"},
      {"show", program},
      {"show", decimal, "--html"},
      {"decompile", program},
      {"compile", source, "-o", Path("x.zqp")},
      {"convert", listing, "--kind", "D", "-o", "-"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ZqRun full = RunZqRedirected(args, StdoutTo("/dev/full"));
    EXPECT_EQ(full.status, kUsageError);
    // The whole text is compared, so the error must be reported once and with nothing else beside
    // it.
    EXPECT_EQ(full.err, "zq: cannot write standard output: No space left on device\n");
    // An open takes the lowest free descriptor, so with 1 closed a file that zq opens could become
    // its standard output and swallow the text. The "Bad file descriptor" message shows that this
    // did not happen.
    ZqRun closed = RunZqRedirected(args, StdoutClosed());
    EXPECT_EQ(closed.status, kUsageError);
    EXPECT_EQ(closed.err, "zq: cannot write standard output: Bad file descriptor\n");
  }
}
#endif

}  // namespace
}  // namespace zq::cli
