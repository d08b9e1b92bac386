// zq read end to end: the real serial device against zqsim on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

// Each test starts a simulator with the faults or contents it wants, runs zq as a child process
// and compares three things byte for byte: the log on stdout, the message on stderr and the file
// left on disk. Most runs go through Read, which puts the command, device, network number 0 and
// the short-period profile in front of the case's own arguments. Files in the test's folder
// outlive a single run, so where a test makes several reads, later ones can depend on what earlier
// ones left there. The last two tests need no simulator, as their reads end before any calculator
// answers.
ZqRun Read(const ZqsimProcess& sim, const TransferFolder& folder, std::vector<std::string> args) {
  args.insert(args.begin(), {"read", "--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
  return RunZq(args);
}

// Bytes 0, 1, 2, ... of a given size, offset by `salt`.
std::string Pattern(std::size_t size, int salt) {
  // The values run from 0 to 250 and repeat after 251 bytes: salt 1 gives 1, 8, 15 and so on. As
  // 251 is prime, the period never lines up with blocks of 32 or 64 bytes or pages of 100
  // commands, so a block that is swapped or repeated shows up in a comparison.
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(salt)) % 251);
  return out;
}

TEST(ReadCommand, ReadsEveryKindIntoAFileOfItsKind) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("read-kinds");
  // The calculator's areas come from files, so the file read back can be known exactly.
  std::string program(1 + 2 * 10000, '\0');
  // A program image is one byte for the start page, then two bytes for each of 10000 commands.
  // Command i sits at offset 1 + 2 * i, so command 500 is at 1001; the byte after each command
  // stays zero.
  const std::string commands = Pattern(10000, 1);
  for (int i = 0; i < 10000; ++i)
    program[1 + 2 * static_cast<std::size_t>(i)] = commands[static_cast<std::size_t>(i)];
  const std::string decimal = Pattern(8000, 2), binary = Pattern(4096, 3), text = Pattern(3072, 4);
  // The length is given because the literal starts with zero bytes; taken as a C string it would
  // be empty.
  const std::string screenHeader("\0\0\x80\x40", 4);
  const std::string screen = screenHeader + Pattern(1024, 5), mainScreen = screenHeader + Pattern(1024, 6);
  const std::string groups = Pattern(16 * 32, 7);
  // The header holds the first and last group as 16-bit numbers, low byte first: 0 and 15, for the
  // 16 groups of 32 bytes that follow.
  const std::string notepad = std::string("\0\0\x0F\0", 4) + groups;
  ZqsimProcess sim({"--program", folder.Put("m.zqp", program), "--decimal", folder.Put("m.zqd", decimal), "--binary",
                    folder.Put("m.zqb", binary), "--text", folder.Put("m.zqt", text), "--screen",
                    folder.Put("m.zqi", screen), "--main-screen", folder.Put("e.zqi", mainScreen), "--notepad",
                    folder.Put("m.zqn", notepad)});
  ASSERT_FALSE(sim.Path().empty());

  // The expected file for pages 5 and 6. A page is 100 commands, so they are commands 500 to 699,
  // and the file is 1 + 2 * 200 = 401 bytes with the start page 5 in front.
  std::string pages(1, '\x05');
  for (int i = 500; i < 700; ++i) pages += std::string{commands[static_cast<std::size_t>(i)], '\0'};
  struct Case {
    std::vector<std::string> args;
    std::string title, endLine, image;
  };
  const Case cases[] = {
      {{"--kind", "P", "--start", "5", "--pages", "2"},
       "Программа ZQ\nНачальная страница 5, всего страниц 2\n",
       "Все страницы считаны\n",
       pages},
      {{"--kind", "d"}, "Десятичные данные\n", "Данные считаны\n", decimal},
      {{"--kind", "B"}, "Двоичные данные\n", "Данные считаны\n", binary},
      {{"--kind", "T"}, "Текст ZQ\n", "Текст считан\n", text},
      {{"--kind", "I"}, "Графический экран\n", "Данные считаны\n", screen},
      {{"--kind", "E"}, "Основной экран\n", "Данные считаны\n", mainScreen},
  };
  // All these reads write the same file, so each must replace the one before it entirely. The 4096
  // bytes of binary data follow 8000 of decimal data, and any left-over tail would fail the
  // comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", folder.File("out")});
    ZqRun run = Read(sim, folder, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.title + kConnected + "Скорость 9600 бит/с \n" + c.endLine + "Считывание завершено\n");
    EXPECT_EQ(ReadWholeFile(folder.File("out")), c.image);
    EXPECT_EQ(run.err, "");
  }

  // The notepad is read apart from the table because its log has two lines more: the keyboard is
  // locked before the groups and unlocked after them.
  ZqRun run = Read(sim, folder, {"--kind", "N", "--first", "10", "--last", "12", "-o", folder.File("n.zqn")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Блокнот ZQ\nНачальная группа 10, конечная группа 12\n" + kConnected +
                         "Скорость 9600 бит/с \nБлокировка клавиатуры ZQ\nВсе группы считаны\n"
                         "Блокировка клавиатуры ZQ снята\nСчитывание завершено\n");
  // The header names the groups asked for, 10 and 12, not those the calculator holds. Their bytes
  // start at 10 * 32 = 320 and are 3 * 32 = 96 long.
  EXPECT_EQ(ReadWholeFile(folder.File("n.zqn")), std::string("\x0A\0\x0C\0", 4) + groups.substr(320, 96));
}

TEST(ReadCommand, SwitchesTheRealLineSpeedAndBack) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("read-speed", "Speed=57600\r\n");
  ZqsimProcess sim({});
  // The profile's Speed makes zq leave 9600 for the transfer and return to it at the end, which
  // the log shows as two speed lines. With --raw the log is expected in code page 1251 with CR LF,
  // hence the _cp literal.
  ZqRun run = Read(sim, folder, {"--kind", "B", "-o", folder.File("b.zqb"), "--raw"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("Двоичные данные\r\nПоследовательный порт 1 сетевой номер 0 - ZQ-SIM 0\r\n"
                                 "Скорость 57600 бит/с \r\nДанные считаны\r\nСкорость 9600 бит/с\r\n"
                                 "Считывание завершено\r\n"_cp));
  EXPECT_EQ(std::filesystem::file_size(folder.File("b.zqb")), 4096u);
  // The calculator is at 9600 again: a second read at the base speed works.
  TransferFolder slow("read-speed-after");
  // This folder's profile sets no Speed, and the simulator is still the same process, so the read
  // works only if the first one put the calculator back.
  EXPECT_EQ(Read(sim, slow, {"--kind", "P", "--start", "0", "--pages", "1", "-o", slow.File("p")}).status, 0);
}

TEST(ReadCommand, AFailedReadLeavesTheFileAndKeepsWhatItReadBesideIt) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("read-fail", "Speed=19200\r\n");
  // One failing read. The sizes follow from what got through before the fault: one page is 1 + 2 *
  // 100 = 201 bytes, and a decimal block is 8000 / 125 = 64 bytes, so two blocks make 128. The
  // order of the table matters, since the parts stay in the folder: the second decimal case finds
  // old.part.zqd taken and must get old.part2.zqd.
  struct Case {
    std::vector<std::string> sim, args;
    std::string tail;
    std::string part;  // the file of what was read, beside the output; empty: none
    std::size_t partSize;
    std::string said;  // stderr's last line after "zq: the read did not complete"
    int status = 1;
  };
  const std::string out = folder.File("old");
  const std::string nothing = " and nothing was read, so " + out + " is not written\n";
  // clang-format off
  const Case cases[] = {
      {{"--fail-select", "128,6"}, {"--kind", "P", "--start", "5", "--pages", "3"},
       "Страница 6 не установлена\nСкорость 9600 бит/с\nОшибка при считывании\n", "old.part.zqp", 201,
       ", so " + out + " is not written; " + folder.File("old.part.zqp") + " holds what was read: 1 page of 3\n"},
      {{"--error", "16,130,17,3"}, {"--kind", "B"}, "Блок данных 0 не считан\nСкорость 9600 бит/с\nОшибка при считывании\n",
       "", 0, nothing},
      {{"--silent-after", "9"}, {"--kind", "D"},
       "Номер блока 1 не установлен\nСкорость 9600 бит/с не установлена\nОшибка при считывании\n", "old.part.zqd", 64,
       ", so " + out + " is not written; " + folder.File("old.part.zqd") + " holds what was read: 1 block of 125\n",
       kCalculatorLeft},  // fallen silent at 19200: it may still be there
      // The name taken by the last case's part: the next one is free.
      {{"--silent-after", "11"}, {"--kind", "D"},
       "Номер блока 2 не установлен\nСкорость 9600 бит/с не установлена\nОшибка при считывании\n", "old.part2.zqd",
       128, ", so " + out + " is not written; " + folder.File("old.part2.zqd") + " holds what was read: 2 blocks of 125\n",
       kCalculatorLeft},
      {{"--fail-lock"}, {"--kind", "N", "--first", "0", "--last", "1"},
       "Блокировка клавиатуры ZQ не выполнена\nБлокировка клавиатуры ZQ снята\nСкорость 9600 бит/с\n"
       "Ошибка при считывании\n",
       "", 0, nothing},
      {{"--silent"}, {"--kind", "T"}, "сетевой номер 0 - нет связи\n", "", 0, nothing},
      {{"--not-zq"}, {"--kind", "T"}, "сетевой номер 0 - нет связи\n", "", 0, nothing},
      {{"--reply-net", "4"}, {"--kind", "T"}, "сетевой номер 0 - нет связи\n", "", 0, nothing},
      {{"--bad-checksum"}, {"--kind", "T"}, "сетевой номер 0 - нет связи\n", "", 0, nothing},
  };
  // clang-format on
  const std::string complete = Pattern(8000, 9);  // a whole file of what the output held
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    ZqsimProcess sim(c.sim);
    // Put back before each case, so that every failure is checked against a complete earlier file
    // and one case's damage can't pass into the next.
    folder.Put("old", complete);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", out});
    ZqRun run = Read(sim, folder, args);
    EXPECT_EQ(run.status, c.status);
    // Only the end of the log is compared, since the lines before the fault differ with the kind;
    // stderr is likewise matched from its end.
    EXPECT_TRUE(run.out.ends_with(c.tail)) << run.out;
    EXPECT_EQ(ReadWholeFile(out), complete);
    EXPECT_TRUE(run.err.ends_with("zq: the read did not complete" + c.said)) << run.err;
    if (!c.part.empty()) {
      const std::string part = ReadWholeFile(folder.File(c.part));
      EXPECT_EQ(part.size(), c.partSize);
      // The arguments begin with --kind, so the second one is the kind's letter.
      if (c.args[1] == "P") {
        EXPECT_EQ(part[0], 5);  // the start page: a program of the pages read
      }
    }
  }
  // Only the parts: none made for a read that got nothing.
  int parts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("")))
    parts += entry.path().filename().string().starts_with("old.part");
  // One program part and two decimal parts. The other six cases end before a single unit is read
  // and must leave none.
  EXPECT_EQ(parts, 3);
  // A failed speed switch only slows the transfer down.
  ZqsimProcess sim({"--fail-speed"});
  // The profile asks for 19200 and the simulator refuses the switch. The read then goes on at 9600
  // and still ends with status 0.
  ZqRun run = Read(sim, folder, {"--kind", "P", "--start", "0", "--pages", "1", "-o", folder.File("p")});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Скорость 19200 бит/с не установлена\nОшибка 5 \nCкорость 9600 бит/с\n"), std::string::npos)
      << run.out;
}

// No group range is given, so the read is for all 16384 groups and is still far from its end when
// the interrupt comes. How many groups get through depends on timing; the checks therefore work
// from the size of the part file.
TEST(ReadCommand, CtrlCStopsTheTransferUnlocksTheCalculatorAndKeepsTheGroupsRead) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("read-interrupt", "PRead9600=20\r\n");
  ZqsimProcess sim({});
  const std::string out = folder.File("run.out"), err = folder.File("run.err");
  const std::string complete = std::string("\0\0\x01\0", 4) + Pattern(64, 3);  // groups 0 and 1
  const std::string file = folder.Put("n.zqn", complete);
  // Once the keyboard is locked and groups are being read, interrupt.
  EXPECT_EQ(InterruptZqOnceItPrints({"read", "--kind", "N", "-o", file, "--device", sim.Path(), "--net", "0",
                                     "--profile", folder.Profile()},
                                    out, "Блокировка клавиатуры ZQ\n", 100, err),
            130);  // 128 + SIGINT: a stop, not a failure
  const std::string log = ReadWholeFile(out);
  // The order counts: the unlocking comes after the stop, so an interrupted read doesn't leave the
  // calculator's keyboard locked.
  EXPECT_TRUE(log.ends_with("Считывание остановлено\nБлокировка клавиатуры ZQ снята\n")) << log;
  EXPECT_EQ(ReadWholeFile(file), complete);
  // The groups read before the stop are a notepad file of those groups.
  const std::string part = ReadWholeFile(folder.File("n.part.zqn"));
  // These two must hold before the count is taken. A file with no group would make the unsigned
  // groups - 1 below wrap round, and a size off the 32-byte grid would mean a group cut short.
  ASSERT_GT(part.size(), 4u);
  ASSERT_EQ((part.size() - 4) % 32, 0u);
  const std::size_t groups = (part.size() - 4) / 32;
  // Goes through unsigned char because plain char may be signed: a byte of 0xC7 would otherwise
  // turn into a huge size_t instead of 199.
  const auto byte = [&part](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(part[i])); };
  EXPECT_EQ(byte(0) + 256 * byte(1), 0u);
  // The header must name the groups really kept, not the range asked for. With three groups the
  // file is 4 + 96 = 100 bytes and the last group is 2.
  EXPECT_EQ(byte(2) + 256 * byte(3), groups - 1);
  EXPECT_TRUE(
      ReadWholeFile(err).ends_with("zq: the read did not complete, so " + file + " is not written; " +
                                   folder.File("n.part.zqn") + " holds what was read: " + std::to_string(groups) +
                                   (groups == 1 ? " group" : " groups") + " of 16384\nzq: stopped by SIGINT\n"))
      << ReadWholeFile(err);
}

// The log says only that there is no connection; the path that failed to open goes to stderr. The
// output file must not appear, not even empty.
TEST(ReadCommand, AMissingDeviceIsNoConnectionWithTheReasonOnStderr) {
  TransferFolder folder("read-missing");
  ZqRun run = RunZq({"read", "--kind", "D", "-o", folder.File("d"), "--device", "/nonexistent/tty", "--net", "1",
                     "--profile", folder.Profile()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Десятичные данные\nПоследовательный порт 1 сетевой номер 1 - нет связи\n");
  EXPECT_NE(run.err.find("/nonexistent/tty"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder.File("d")));
}

TEST(ReadCommand, UsageErrorsSayWhyAndPrintNothing) {
  const std::string out = (std::filesystem::temp_directory_path() / "zq-read-usage.zqp").string();
  // Several cases sit just past a limit. Start 98 with 3 pages would reach page 100, while the
  // last page is 99; group 16384 is one more than the last of 16384 groups counted from 0. Others
  // give an option to a kind it doesn't belong to, such as --start with decimal data.
  const std::vector<std::vector<std::string>> cases = {
      {"read", "-o", out},
      {"read", "--kind", "L", "-o", out},
      {"read", "--kind", "PD", "-o", out},
      {"read", "--kind", "P"},
      {"read", "--kind", "D", "--start", "1", "-o", out},
      {"read", "--kind", "P", "--first", "1", "-o", out},
      {"read", "--kind", "P", "--start", "98", "--pages", "3", "-o", out},
      {"read", "--kind", "P", "--start", "100", "-o", out},
      {"read", "--kind", "P", "--pages", "0", "-o", out},
      {"read", "--kind", "N", "--first", "5", "--last", "2", "-o", out},
      {"read", "--kind", "N", "--last", "16384", "-o", out},
      {"read", "--kind", "D", "-o", "/nonexistent/folder/d.zqd"},
      {"read", "--kind", "D", "-o", out, "--port", "21"},
      {"read", "--kind", "D", "-o", out, "extra"},
  };
  for (const auto& args : cases) {
    ZqRun run = RunZq(args);
    SCOPED_TRACE(args[args.size() - 1]);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix. Together with the count of line ends it requires exactly one line of explanation.
    EXPECT_EQ(run.err.rfind("zq: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  ZqRun help = RunZq({"read", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--kind K"), std::string::npos);
}

}  // namespace
}  // namespace zq::cli
