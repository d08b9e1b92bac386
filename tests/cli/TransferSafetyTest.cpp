// zq leaves the calculator usable however it is stopped or shared: a signal or
// a closed standard output still runs the closing steps, a second program on
// the same calculator is refused before it sends anything, and stderr says
// what kept a transfer from the calculator. zqsim's request log shows what the
// calculator got.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/BackupFiles.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"
#include "tests/support/ZqsimProcess.h"

namespace zq::cli {
namespace {

// zq as a process of its own, its stdout into a file or a pipe.
class ZqProcess {
 public:
  // `outPath` empty: stdout goes into a pipe the test reads (Pipe()); stderr
  // into `errPath`, or away.
  ZqProcess(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath = "") {
    int pipeFds[2] = {-1, -1};
    if (outPath.empty() && ::pipe(pipeFds) != 0) return;
    pid_ = SpawnZq(args, [&outPath, &errPath, &pipeFds](posix_spawn_file_actions_t& actions) {
      if (outPath.empty()) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
      } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      }
      if (errPath.empty()) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      else posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    });
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
    pipe_ = pipeFds[0];
  }
  ~ZqProcess() {
    ClosePipe();
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  int Pid() const { return static_cast<int>(pid_); }
  int Pipe() const { return pipe_; }
  void ClosePipe() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
  }
  void Signal(int number) { ::kill(pid_, number); }
  // Its exit status; -1 when a signal ended it (or it ran for 20 s).
  int Wait() {
    int status = 0;
    for (int i = 0; i < 2000 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    const bool exited = ::waitpid(pid_, &status, WNOHANG) == pid_ || WIFEXITED(status) || WIFSIGNALED(status);
    pid_ = -1;
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
};

// The requests of zqsim's log as "cmd/b/c" words.
std::vector<std::string> Requests(const std::string& logPath) {
  std::vector<std::string> seen;
  std::istringstream log(ReadWholeFile(logPath));
  for (std::string line; std::getline(log, line);) {
    std::istringstream f(line);
    std::string word, net, cmd, b, c;
    f >> word >> net >> word >> cmd >> word >> b >> word >> c;
    seen.push_back(cmd + "/" + b + "/" + c);
  }
  return seen;
}

const std::string kLockLine = "Блокировка клавиатуры ZQ\n";
const std::string kUnlock = "48/160/129", kPoll = "16/160/0", kSpeed = "48/160/1";

std::vector<std::string> WriteArgs(const ZqsimProcess& sim, const std::string& profile, const std::string& file) {
  return {"write", file, "--device", sim.Path(), "--net", "0", "--profile", profile};
}

// A profile whose writes take `periodMs` a block (125 blocks of decimal data),
// at `speed`.
std::string SlowProfile(const TransferFolder& folder, int periodMs, int speed = 9600) {
  const std::string period = std::to_string(periodMs);
  return folder.Put("slow.ini", "[Port]\r\nRTConst9600=100\r\nRTConst=100\r\nSpeed=" + std::to_string(speed) +
                                    "\r\nPWrite9600=" + period + "\r\nPWrite=" + period + "\r\n");
}

#endif

TEST(TransferSafety, EverySignalThatEndsAWriteRunsItsClosingSteps) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // A slow write at 19200: the calculator locked and switched when the signal comes.
  TransferFolder folder("safety-signal");
  const std::string profile = SlowProfile(folder, 30, 19200);
  const std::string file = folder.Put("d.zqd", std::string(8000, '\x11'));
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    const std::string log = folder.File("requests-" + std::to_string(number));
    ZqsimProcess sim({"--log", log});
    const std::string out = folder.File("out");
    ZqProcess zq(WriteArgs(sim, profile, file), out);
    ASSERT_TRUE(WaitForText(out, kLockLine)) << ReadWholeFile(out);
    ::usleep(100000);
    zq.Signal(number);
    EXPECT_EQ(zq.Wait(), 128 + number);  // a stop, which a script can tell from a failure
    EXPECT_TRUE(
        ReadWholeFile(out).ends_with("Передача остановлена\nБлокировка клавиатуры ZQ снята\nСкорость 9600 бит/с\n"))
        << ReadWholeFile(out);
    sim.Stop();
    // The unlock, its poll and the speed back at the end; nothing saved.
    const std::vector<std::string> requests = Requests(log);
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(requests.end() - 3, requests.end()),
              (std::vector<std::string>{kUnlock, kPoll, kSpeed}));
    for (const std::string& r : requests) EXPECT_NE(r, "48/129/129");
  }
#endif
}

TEST(TransferSafety, AClosedStandardOutputStopsTheCommandAfterItsClosingStepsAndSaysBrokenPipe) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // zq write ... | head -4, zq backup ... | head -4: the reader goes after
  // the speed line, while the calculator is at 19200. The write finds the pipe
  // closed at its next line (the lock), the backup at the program's end line.
  TransferFolder folder("safety-pipe", "Speed=19200\r\n");
  const std::string profile = folder.Put(
      "pipe.ini", "[Port]\r\nRTConst9600=100\r\nRTConst=100\r\nSpeed=19200\r\nPRead=20\r\nPWrite=20\r\n");
  const std::string file = folder.Put("d.zqd", std::string(8000, '\x22'));
  const std::string dir = folder.File("bk");
  struct Case {
    std::vector<std::string> args;
    int lines;                      // read before the pipe is closed
    std::vector<std::string> tail;  // the last requests: the closing steps
  };
  const Case cases[] = {
      {{"write", file}, 4, {kUnlock, kPoll, kSpeed}}, {{"backup", dir}, 4, {kSpeed}},  // a program read locks nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const std::string log = folder.File("requests-" + c.args[0]), err = folder.File("err-" + c.args[0]);
    ZqsimProcess sim({"--log", log});
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--device", sim.Path(), "--net", "0", "--profile", profile});
    ZqProcess zq(args, "", err);
    std::string head;
    char ch = 0;
    while (std::count(head.begin(), head.end(), '\n') < c.lines && ::read(zq.Pipe(), &ch, 1) == 1) head += ch;
    EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), c.lines) << head;
    zq.ClosePipe();
    EXPECT_EQ(zq.Wait(), 2);  // not killed by SIGPIPE: a standard output that went away is an error, not a stop
    sim.Stop();
    const std::string said = ReadWholeFile(err);
    EXPECT_NE(said.find("zq: cannot write standard output: Broken pipe\n"), std::string::npos) << said;
    const std::vector<std::string> requests = Requests(log);
    ASSERT_GE(requests.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(requests.end() - static_cast<long>(c.tail.size()), requests.end()), c.tail);
    // The backup ended with the program, which it keeps: no other area was asked for.
    if (c.args[0] == "backup") {
      for (const std::string& r : requests) EXPECT_EQ(r.find("/129/"), std::string::npos) << r;
      EXPECT_NE(said.find("zq: backup incomplete (stopped before decimal.zqd): what was read is in " + dir +
                          "/incomplete (program.zqp); no backup.ini was written\n"),
                std::string::npos)
          << said;
      EXPECT_EQ(std::filesystem::file_size(dir + "/incomplete/program.zqp"), 20001u);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    }
  }
#endif
}

TEST(TransferSafety, OneSignalEndsAWholeRestoreOrBackupAfterTheAreaInProgressHasClosed) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("safety-whole");
  // Slow units, so that the signal comes within the first area: the decimal
  // data of a restore (its keyboard locked), the program of a backup.
  const std::string profile = folder.Put(
      "slow.ini", "[Port]\r\nRTConst9600=100\r\nRTConst=100\r\nSpeed=9600\r\nPWrite9600=30\r\nPRead9600=30\r\n");
  const std::string restoreDir = folder.File("from"), backupDir = folder.File("to");
  std::filesystem::create_directories(restoreDir);
  std::filesystem::create_directories(backupDir);
  const std::string decimal(8000, '\x11'), program = std::string(1, '\0') + std::string(400, '\x01');
  folder.Put("from/decimal.zqd", decimal);
  folder.Put("from/program.zqp", program);
  BackupIndex index;
  index.checksums = {{"decimal.zqd", Crc32(decimal)}, {"program.zqp", Crc32(program)}};
  folder.Put("from/backup.ini", FormatBackupIndex(index));
  const std::string oldIndex = FormatBackupIndex(index);
  folder.Put("to/backup.ini", oldIndex);

  struct Case {
    std::vector<std::string> args;
    int signal;
    std::string waitFor;               // in the log: the first area is under way
    std::vector<std::string> unasked;  // requests no further area (nor a read-back) would be without
    std::string summary;               // on stderr
  };
  const Case cases[] = {
      {{"restore", restoreDir, "--only", "DP"},
       SIGINT,
       kLockLine,
       {"16/129/17", "48/128/1", "48/128/17"},  // decimal read back, program pages selected or written
       "zq: restore stopped during " + restoreDir +
           "/decimal.zqd (not verified); restored and verified: none; "
           "not started: program.zqp\n"},
      {{"backup", backupDir},
       SIGTERM,
       kConnected,
       {"48/129/1", "16/129/17"},  // decimal data selected or read
       "zq: backup incomplete (stopped during program.zqp): nothing was read; the previous backup.ini is kept\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const std::string log = folder.File("requests-" + c.args[0]), out = folder.File("out-" + c.args[0]),
                      err = folder.File("err-" + c.args[0]);
    ZqsimProcess sim({"--log", log});
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--device", sim.Path(), "--net", "0", "--profile", profile});
    ZqProcess zq(args, out, err);
    ASSERT_TRUE(WaitForText(out, c.waitFor)) << ReadWholeFile(out);
    ::usleep(100000);
    zq.Signal(c.signal);
    EXPECT_EQ(zq.Wait(), 128 + c.signal);
    sim.Stop();
    const std::string said = ReadWholeFile(err);
    EXPECT_NE(said.find(c.summary), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("zq: stopped by " + std::string(c.signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n"))
        << said;
    for (const std::string& r : Requests(log))
      for (const std::string& u : c.unasked) EXPECT_NE(r, u);
  }
  // The backup left the folder as it was.
  EXPECT_EQ(ReadWholeFile(backupDir + "/backup.ini"), oldIndex);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(backupDir), {}), 1);
#endif
}

TEST(TransferSafety, AClosedStandardOutputDoesNotHideACalculatorLeftLocked) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("safety-left");
  const std::string file = folder.Put("d.zqd", std::string(8000, '\x55'));
  ZqsimProcess sim({"--fail-unlock", "1"});
  ZqProcess zq(WriteArgs(sim, folder.Profile(), file), "");
  std::string head;
  char c = 0;
  while (std::count(head.begin(), head.end(), '\n') < 4 && ::read(zq.Pipe(), &c, 1) == 1) head += c;
  zq.ClosePipe();
  EXPECT_EQ(zq.Wait(), kCalculatorLeft);  // not the status of the output that went away
#endif
}

TEST(TransferSafety, ASecondProgramOnTheCalculatorIsRefusedBeforeItSendsAnything) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("safety-lock");
  const std::string profile = SlowProfile(folder, 12);
  const std::string file = folder.Put("d.zqd", std::string(8000, '\x33'));
  const std::string log = folder.File("requests");
  ZqsimProcess sim({"--log", log, "--link", folder.File("port")});
  const std::string out = folder.File("out");
  ZqProcess writer(WriteArgs(sim, profile, file), out);
  ASSERT_TRUE(WaitForText(out, kLockLine)) << ReadWholeFile(out);
  const std::string holder = "in use by zq (pid " + std::to_string(writer.Pid()) + ")";

  // A read, by the device and by the link to it, and a search: each refused at once.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string device = sim.Path(), link = folder.File("port");
  const Case cases[] = {
      {{"read", "--kind", "D", "-o", folder.File("r.zqd"), "--device", device, "--net", "0"},
       "Десятичные данные\nПоследовательный порт 1 сетевой номер 0 - нет связи\n"},
      {{"read", "--kind", "P", "-o", folder.File("r.zqp"), "--device", link, "--net", "0"},
       "Программа ZQ\nНачальная страница 0, всего страниц 100\nПоследовательный порт 1 сетевой номер 0 - нет связи\n"},
      {{"search", "--device", device, "--net", "0"}, "Поиск завершен\nZQ отсутствует\n"},
      {{"unlock", "--device", device, "--net", "0"},
       "port 1, network number 0\nat 9600 baud: the keyboard unlock failed: " + device + ": in use by zq (pid " +
           std::to_string(writer.Pid()) + ")\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[c.args.size() - 3]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--profile", folder.Profile()});
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_NE(run.err.find(holder), std::string::npos) << "[" << run.err << "] " << holder;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("r.zqd")));

  // The first program went on undisturbed and let go of the port at its end.
  EXPECT_EQ(writer.Wait(), 0) << ReadWholeFile(out);
  EXPECT_TRUE(ReadWholeFile(out).ends_with("Передача завершена\n")) << ReadWholeFile(out);
  sim.Stop();
  int identifications = 0;
  for (const std::string& r : Requests(log)) identifications += r.rfind("16/", 0) == 0 && r != kPoll;
  EXPECT_EQ(identifications, 6);  // the writer's own six
  ZqsimProcess again({});
  ZqRun after = RunZq({"read", "--kind", "T", "-o", folder.File("t.zqt"), "--device", again.Path(), "--net", "0",
                       "--profile", folder.Profile()});
  EXPECT_EQ(after.status, 0) << after.err;
#endif
}

TEST(TransferSafety, AnOutputThatIsTheSerialDeviceOrTheProfileIsRefusedBeforeAnythingIsSent) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("safety-device");
  const std::string requests = folder.File("requests"), link = folder.File("port");
  // Silent: a run that got past its checks would fail with status 1, not 2.
  ZqsimProcess sim({"--silent", "--log", requests, "--link", link});
  const std::string device = sim.Path();
  const std::string profile = folder.Put("com3.ini", "[Devices]\r\nCOM3=" + link + "\r\n");
  const std::string dir = folder.File("bk");
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink(device, dir + "/backup.ini");
  auto onDevice = [](const std::string& output, const std::string& named) {
    return "zq: cannot write " + output + ": it is the serial device " + named +
           " that the calculator is reached on\n";
  };
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"read", "--kind", "D", "-o", device, "--device", device, "--profile", folder.Profile()},
       onDevice(device, device)},
      {{"read", "--kind", "D", "-o", link, "--device", device, "--profile", folder.Profile()},
       onDevice(link, device)},
      {{"read", "--kind", "D", "-o", device, "--port", "3", "--profile", profile}, onDevice(device, link)},
      {{"backup", dir, "--device", device, "--profile", folder.Profile()}, onDevice(dir + "/backup.ini", device)},
      {{"read", "--kind", "T", "-o", profile, "--port", "3", "--profile", profile},
       "zq: cannot write " + profile + ": it is the input " + profile + " (name another output)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--net", "0"});
    const ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  sim.Stop();
  EXPECT_EQ(ReadWholeFile(requests), "");  // nothing went out on the line
  EXPECT_EQ(ReadWholeFile(profile), "[Devices]\r\nCOM3=" + link + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / ".incoming"));
#endif
}

TEST(TransferSafety, StderrSaysWhyThereWasNoConnection) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("safety-why");
  struct Case {
    std::vector<std::string> sim;
    std::string saying;
  };
  const Case cases[] = {
      {{"--silent"}, "no reply from the calculator (network number 0) within the time-outs"},
      {{"--bad-checksum"}, "the reply's checksum is wrong"},
      {{"--reply-net", "9"}, "the reply comes from network number 9, not 0"},
      {{"--pad-reply", "300"}, "the reply is too long"},
      {{"--cut-reply", "6"}, "the reply broke off after 6 of"},
      {{"--error", "16,0,0,7"}, "answered with error code 7"},
      {{"--not-zq"}, "answered, but not as a ZQ calculator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saying);
    ZqsimProcess sim(c.sim);
    ZqRun run = RunZq({"read", "--kind", "D", "-o", folder.File("d.zqd"), "--device", sim.Path(), "--net", "0",
                       "--profile", folder.Profile()});
    EXPECT_EQ(run.status, 1);
    // The log keeps the lines it always had.
    EXPECT_EQ(run.out, "Десятичные данные\nПоследовательный порт 1 сетевой номер 0 - нет связи\n");
    EXPECT_EQ(run.err.rfind("zq: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
  }
  // A unit that fails says why too, beside its own line.
  ZqsimProcess sim({"--fail-select", "129,3"});
  ZqRun run = RunZq({"read", "--kind", "D", "-o", folder.File("d.zqd"), "--device", sim.Path(), "--net", "0",
                     "--profile", folder.Profile()});
  EXPECT_NE(run.out.find("Номер блока 3 не установлен\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("answered with error code 3"), std::string::npos) << run.err;
#endif
}

TEST(TransferSafety, AMissingPortOrNumberSaysHowToGiveIt) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("safety-missing");
  const std::string fresh = folder.Put("fresh.ini", "");
  const std::string file = folder.Put("d.zqd", std::string(8000, '\x44'));
  ZqsimProcess sim({});
  struct Case {
    std::vector<std::string> args;
    std::string line;    // the dialog's own line, on stdout as ever
    std::string saying;  // beside it on stderr
  };
  const Case cases[] = {
      {{"read", "--kind", "D", "-o", folder.File("r.zqd"), "--device", sim.Path()},
       "Не установлен сетевой номер ZQ\n",
       "zq: no network number: give --net M, or run zq search"},
      {{"write", file, "--device", sim.Path()},
       "Не установлен сетевой номер ZQ\n",
       "zq: no network number: give --net M, or run zq search"},
      {{"write", file, "--net", "0"},
       "Не выбран номер последовательного порта\n",
       "zq: no port chosen: give --port N or --device PATH, or run zq search"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.line);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--profile", fresh});
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
  }
#endif
}

TEST(TransferSafety, AReplyThatIsNotExactlyTheUnitIsNotTakenForIt) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  // An error reply with code 0 passes for success; zeros behind its code make
  // it longer than the unit, and a good reply with zeros behind the unit is no
  // unit either. Each read fails at its first unit and keeps the old file.
  TransferFolder folder("safety-unit-size", "Speed=19200\r\n");
  struct Case {
    std::vector<std::string> sim, args;
    std::string tail, saying;
  };
  const Case cases[] = {
      {{"--error", "16,131,17,0", "--pad-reply", "239"},
       {"--kind", "T"},
       "Строка 0 не считана\nСкорость 9600 бит/с\nОшибка при считывании\n",
       "answered with error code 0, not with the unit"},
      {{"--pad-reply", "122", "--error", "16,136,17,0"},
       {"--kind", "N", "--first", "5647", "--last", "5941"},
       "Группа 5647 не считана\nБлокировка клавиатуры ZQ снята\nСкорость 9600 бит/с\nОшибка при считывании\n",
       "answered with error code 0, not with the unit"},
      {{"--pad-reply", "7"},
       {"--kind", "D"},
       "Блок данных 0 не считан\nСкорость 9600 бит/с\nОшибка при считывании\n",
       "the reply carries 71 bytes, not the 64 of a unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    ZqsimProcess sim(c.sim);
    const std::string out = folder.Put("old", "old contents");
    std::vector<std::string> args = {"read"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out, "--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.ends_with(c.tail)) << run.out;
    EXPECT_NE(run.err.find(c.saying), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(out), "old contents");
  }
  // A checked write: the units went, but what comes back is not them.
  std::string decimal(8000, '\0');
  for (std::size_t i = 0; i < decimal.size(); ++i) decimal[i] = static_cast<char>(i % 7 + 1);
  const std::string file = folder.Put("regs.zqd", decimal);
  ZqsimProcess sim({"--error", "16,129,17,0", "--pad-reply", "100"});
  ZqRun run = RunZq({"write", file, "--verify", "--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Передача завершена\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("verification failed: " + file + " could not be read back"), std::string::npos) << run.err;
#endif
}

#ifndef _WIN32

}  // namespace
}  // namespace zq::cli

#endif
