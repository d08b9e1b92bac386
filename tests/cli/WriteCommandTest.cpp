// zq write end to end: files sent to zqsim on a pseudo-terminal, checked in its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "framework/FileIo.h"
#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/RunZq.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

// The middle of the expected log, between kConnected and the first data line. The blank before the
// first line feed counts, since the logs are compared byte for byte. The 9600 suits only tests
// whose profile sets no other speed; the one with Speed=38400 does not use this text.
const std::string kLocked = "Скорость 9600 бит/с \nБлокировка клавиатуры ZQ\n";
// The closing lines of a write that went through. The notepad case spells out its own ending,
// because its log has no lines about saving to memory. The refusal test cuts this text before
// "Передача" to get the same ending without its success line.
const std::string kSavedAndDone =
    "Запись в энергонезависимую память\nЗапись завершена\nБлокировка клавиатуры ZQ снята\nПередача завершена\n";

// Puts "write" before the caller's arguments and the link options after them, so a test gives only
// the file and the options it is about. `args` is a copy, so the caller's list stays as it was.
// The network number is fixed at 0, and the dumps read back are the net0 ones.
ZqRun Write(const ZqsimProcess& sim, const TransferFolder& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "write");
  args.insert(args.end(), {"--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
  return RunZq(args);
}

// Test bytes that show a block lost, repeated or moved. As 5 and 253 share no factor, the sequence
// repeats only after 253 bytes, which does not line up with areas cut in powers of two or in
// hundreds. With salt 1 it runs 1, 6, 11 and so on to 251 at i = 50, then 256 % 253 = 3. Another
// salt below 253 gives a different byte at every offset.
std::string Pattern(std::size_t size, int salt) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 5 + static_cast<std::size_t>(salt)) % 253);
  return out;
}

// The command byte of calculator cell `cell` in a dumped program file.
char DumpedCell(const std::string& dump, int cell) { return dump[1 + 2 * static_cast<std::size_t>(cell)]; }

TEST(WriteCommand, SendsAProgramToTheStartPageAsked) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-program");
  std::string program(1, '\x03');  // pages 3 and 4, with marks the calculator never sees
  // Two bytes to a cell: the command, then the mark. The commands run from 17 to 216, so no two of
  // the 200 cells are alike and a shifted cell is noticed.
  for (int i = 0; i < 200; ++i) program += std::string{static_cast<char>(i + 17), static_cast<char>(i % 3)};
  const std::string file = folder.Put("prog.zqp", program);
  ZqsimProcess sim({"--dump", folder.File("")});
  ZqRun run = Write(sim, folder, {file, "--start", "10"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Файл " + file + "\nПрограмма ZQ\n" + kConnected + kLocked +
                         "Начальная страница 10, всего страниц 2\nНачальная страница изменена, в файле 3\n"
                         "Все страницы переданы\n" +
                         kSavedAndDone);
  // The dump is read only after the simulator has been stopped; keep this order in every test that
  // reads one.
  sim.Stop();
  const std::string dump = ReadWholeFile(folder.File("net0.zqp"));
  // The dump covers all of program memory: 1 start byte + 100 pages * 100 cells * 2 bytes = 20001.
  // This is an ASSERT because the loop below indexes the string without a bounds check.
  ASSERT_EQ(dump.size(), 20001u);
  // Page 10 begins at cell 10 * 100 = 1000, so the first command sent is at byte 1 + 2 * 1000 =
  // 2001 of the dump. Only command bytes are compared, as the marks are not transferred.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(DumpedCell(dump, 1000 + i), static_cast<char>(i + 17)) << i;
}

TEST(WriteCommand, SendsEveryDataKindFromTheFileAsTheDocumentHoldsIt) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-data");
  const std::string decimal = Pattern(8000, 1), binary = Pattern(4096, 2);
  const std::string text = "HELLO ZQ";  // a short text area: laid out in lines of blanks
  const std::string groups = Pattern(64, 3);
  struct Case {
    std::string name, bytes, lines, dumpName;
    std::string expected;  // the area in the calculator's dump
    // Where `expected` starts in the dump: 0 for areas sent whole, further on for a file that
    // fills only some groups.
    std::size_t dumpOffset;
  };
  // The notepad header is two 16-bit numbers, low byte first: 64h 00h is group 100 and 65h 00h is
  // group 101. Its literal needs the explicit length 4, or the string would end at the first zero
  // byte. The 64 bytes after it are two groups of 32, found in the dump at 4 + 100 * 32 = 3204.
  // The text area is expected as 8 letters and 3064 blanks, 3072 in all.
  const Case cases[] = {
      {"d.zqd", decimal, "Десятичные данные\n" + kConnected + kLocked + "Все блоки переданы\n" + kSavedAndDone,
       "net0.zqd", decimal, 0},
      {"b.zqb", binary, "Двоичные данные\n" + kConnected + kLocked + "Все блоки переданы\n" + kSavedAndDone,
       "net0.zqb", binary, 0},
      {"t.zqt", text, "Текст\n" + kConnected + kLocked + "Все строки переданы\n" + kSavedAndDone, "net0.zqt",
       text + std::string(3072 - text.size(), ' '), 0},
      {"n.zqn", std::string("\x64\0\x65\0", 4) + groups,
       "Данные блокнота\n" + kConnected + kLocked +
           "Начальная группа 100, конечная группа 101\n"
           "Все группы переданы\nБлокировка клавиатуры ZQ снята\nПередача завершена\n",
       "net0.zqn", groups, 4 + 100 * 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqsimProcess sim({"--dump", folder.File("")});
    const std::string file = folder.Put(c.name, c.bytes);
    // --force for the short text area, which is sent padded; the others are whole.
    ZqRun run = Write(sim, folder, {file, "--raw", "--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    // With --raw the log is expected in CP1251 with CR LF line ends, so both are turned back
    // before it is compared with the UTF-8 literals here.
    EXPECT_EQ(Cp1251ToUtf8(CrLfToLf(run.out)), "Файл " + file + "\n" + c.lines);
    sim.Stop();
    // A dump shorter than `dumpOffset` makes substr throw, which also fails the test; a dump that
    // merely ends early gives a shorter string and a mismatch.
    EXPECT_EQ(ReadWholeFile(folder.File(c.dumpName)).substr(c.dumpOffset, c.expected.size()), c.expected);
  }
}

// The command bytes of `count` cells from cell `first` of a program file whose
// first cell is cell `base`.
std::string CommandBytes(const std::string& program, int base, int first, int count) {
  std::string bytes;
  // `base` turns a cell number into a place in the file: cell 9500 of a file starting at page 95
  // is index 0, byte 1, while in a full dump with base 0 it is byte 19001. The range asked for
  // must lie inside the file, as DumpedCell does not check it.
  for (int cell = first; cell < first + count; ++cell) bytes += DumpedCell(program, cell - base);
  return bytes;
}

TEST(WriteCommand, ForceSendsTheAreasPartOfALongerFileAndSaysWhatIsLeftOut) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-longer");
  const std::string decimal = Pattern(8000, 4);
  const std::string groups = Pattern(64, 5);
  std::string program = Pattern(1 + 2 * 3000, 6);  // 30 pages
  // The pattern has put 6 in the first byte, which is the start page; the messages below expect
  // page 0.
  program[0] = 0;
  std::string late = program.substr(0, 1 + 2 * 1000);  // 10 pages from page 95
  // Ten pages from page 95 would reach page 104. Five fit, cells 9500 to 9999, and these are the
  // 500 commands compared below.
  late[0] = 95;
  const std::string sent = "Передача завершена\n";
  struct Case {
    std::string name, bytes;
    std::vector<std::string> args;
    std::string said;   // after "zq: FILE "
    std::string lines;  // the log from its first data tick
    std::string dumpName;
    // Cuts the part sent out of the dump, since each kind keeps it elsewhere. For programs it also
    // drops the marks, so both sides hold command bytes only.
    std::function<std::string(const std::string&)> area;  // what the calculator holds of the part sent
    std::string expected;
  };
  // In the last case 30 pages sent from page 75 would end at page 104, so only file pages 0 to 24
  // fit: 2500 cells, landing at 7500 to 9999. The message counts the pages left out by their
  // numbers in the file, 25 to 29, not by where they would have gone. In the notepad case 4 + 64 +
  // 32 = 100 bytes are given and groups 2 and 3 land at 4 + 2 * 32 = 68.
  const Case cases[] = {
      {"long.zqd",
       decimal + "\xEE\xEE",
       {},
       "holds 8002 bytes, more than the 8000 of its whole area; the first 8000 sent, the 2 bytes after them left out",
       "Все блоки переданы\n",
       "net0.zqd",
       [](const std::string& d) { return d; },
       decimal},
      {"long.zqn",
       std::string("\x02\0\x03\0", 4) + groups + std::string(32, '\x11'),
       {},
       "holds 100 bytes, more than the 68 of its header and groups 2 to 3; its header and groups 2 to 3 sent, "
       "the 32 bytes after them left out",
       "Начальная группа 2, конечная группа 3\nВсе группы переданы\n",
       "net0.zqn",
       [](const std::string& d) { return d.substr(4 + 2 * 32, 64); },
       groups},
      {"late.zqp",
       late,
       {},
       "holds 10 pages from page 95, 5 of them past page 99: pages 100 to 104; pages 95 to 99 sent, pages 100 to "
       "104 left out",
       "Начальная страница 95, всего страниц 5\nВсе страницы переданы\n",
       "net0.zqp",
       [](const std::string& d) { return CommandBytes(d, 0, 9500, 500); },
       CommandBytes(late, 9500, 9500, 500)},
      {"moved.zqp",
       program,
       {"--start", "75"},
       "holds 30 pages from page 0, 5 of them past page 99 when sent from page 75: pages 25 to 29; pages 0 to 24 "
       "sent, pages 25 to 29 left out",
       "Начальная страница 75, всего страниц 25\nНачальная страница изменена, в файле 0\nВсе страницы переданы\n",
       "net0.zqp",
       [](const std::string& d) { return CommandBytes(d, 0, 7500, 2500); },
       CommandBytes(program, 0, 0, 2500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqsimProcess sim({"--dump", folder.File("")});
    const std::string file = folder.Put(c.name, c.bytes);
    std::vector<std::string> args = {file, "--force"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ZqRun run = Write(sim, folder, args);
    EXPECT_EQ(run.status, 0) << run.err;
    // A forced partial send still ends with status 0, so this exact notice on stderr is what tells
    // the user that something was left out.
    EXPECT_EQ(run.err, "zq: " + file + " " + c.said + " (--force)\n");
    EXPECT_NE(run.out.find(kLocked + c.lines), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with(sent)) << run.out;
    sim.Stop();
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of raw bytes.
    EXPECT_TRUE(c.area(ReadWholeFile(folder.File(c.dumpName))) == c.expected);
  }
}

TEST(WriteCommand, CompilesASourceTextFirst) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-source");
  const std::string source = folder.Put("s.zql", ".ORG 0\r\n        CX\r\n        R/S\r\n");
  // The compile command gives the reference; the write below gets the source itself, not this
  // result, so the two compilations are checked against each other.
  ASSERT_EQ(RunZq({"compile", source, "-o", folder.File("s.zqp")}).status, 0);
  const std::string compiled = ReadWholeFile(folder.File("s.zqp"));
  ZqsimProcess sim({"--dump", folder.File("")});
  ZqRun run = Write(sim, folder, {source});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Файл " + source + "\nПрограмма ZQ\n" + kConnected + kLocked +
                         "Начальная страница 0, всего страниц 1\nВсе страницы переданы\n" + kSavedAndDone);
  sim.Stop();
  const std::string dump = ReadWholeFile(folder.File("net0.zqp"));
  // 1 + 2 * 100 bytes: two commands still make one whole page, and the loop compares all 100 of
  // its cells, the unused ones too.
  ASSERT_EQ(compiled.size(), 201u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(DumpedCell(dump, i), compiled[1 + 2 * static_cast<std::size_t>(i)]) << i;
}

TEST(WriteCommand, AUtf8SourceIsSentAsItsCp1251Twin) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-utf8");
  const std::string cp1251 = folder.Put("c.zql", std::string(".ORG 0\r\n.TEXT \"Сумма\"\r\n"_cp));
  // The same program as the CP1251 file, but with a UTF-8 byte order mark and bare line feeds.
  // Both differences must vanish before compiling for the pages to match.
  const std::string utf8 = folder.Put("u.zql", "\xEF\xBB\xBF.ORG 0\n.TEXT \"Сумма\"\n");
  ASSERT_EQ(RunZq({"compile", cp1251, "-o", folder.File("c.zqp")}).status, 0);
  const std::string compiled = ReadWholeFile(folder.File("c.zqp"));
  ZqsimProcess sim({"--dump", folder.File("")});
  ZqRun run = Write(sim, folder, {utf8});
  EXPECT_EQ(run.status, 0) << run.err;
  sim.Stop();
  const std::string dump = ReadWholeFile(folder.File("net0.zqp"));
  ASSERT_EQ(dump.size(), 20001u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(DumpedCell(dump, i), compiled[1 + 2 * static_cast<std::size_t>(i)]) << i;
}

TEST(WriteCommand, TheCalculatorGetsTheRequestsInTheirOrderAndAtTheirSpeeds) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-requests", "Speed=38400\r\n");
  ZqsimProcess sim({"--log", folder.File("requests.log")});
  // The header is low byte first: 2Ch 01h is 012Ch, group 300, and the next pair is group 301.
  const std::string file = folder.Put("n.zqn", std::string("\x2C\x01\x2D\x01", 4) + Pattern(64, 9));
  ZqRun run = Write(sim, folder, {file});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  sim.Stop();
  // "cmd/b/c@speed" of every request, from zqsim's log.
  std::istringstream log(ReadWholeFile(folder.File("requests.log")));
  std::string seen, word, net, cmd, b, c, len, speed, sent;
  // One log entry is read as seven label and value pairs and a closing word, 15 words in all. A
  // change in the number of words per entry shifts every later field. The speed compared is
  // `sent`, not the field read into `speed`.
  while (log >> word >> net >> word >> cmd >> word >> b >> word >> c >> word >> len >> word >> speed >> word >>
         sent >> word)
    seen += cmd + "/" + b + "/" + c + "@" + sent + " ";
  // Three requests for one notepad group; the expected list holds them twice, for groups 300 and
  // 301.
  const std::string group = "48/136/1@38400 48/136/17@38400 16/160/0@38400 ";
  // The first seven requests go at 9600, and everything from 48/160/128 on goes at the profile's
  // 38400. The blank after the last request is needed, as the loop adds one after each.
  EXPECT_EQ(seen,
            "16/0/0@9600 16/0/1@9600 16/1/0@9600 16/1/1@9600 16/2/0@9600 16/2/1@9600 48/160/1@9600 "
            "48/160/128@38400 16/160/0@38400 " +
                group + group + "48/160/129@38400 16/160/0@38400 48/160/1@38400 ");
}

TEST(WriteCommand, StandardInputOrANameOfNoKindGoesAsTheKindGiven) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-kind");
  const std::string decimal = Pattern(8000, 4);
  const std::string file = folder.Put("registers.bin", decimal);
  // The file is given as standard input in both rounds, but only "-" asks for it. The log repeats
  // the name as it was typed.
  for (const std::string& named : {std::string("-"), file}) {
    SCOPED_TRACE(named);
    ZqsimProcess sim({"--dump", folder.File("")});
    ZqRun run = RunZq(
        {"write", named, "--kind", "d", "--device", sim.Path(), "--net", "0", "--profile", folder.Profile()}, file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Файл " + named + "\nДесятичные данные\n" + kConnected + kLocked + "Все блоки переданы\n" +
                           kSavedAndDone);
    sim.Stop();
    EXPECT_EQ(ReadWholeFile(folder.File("net0.zqd")), decimal);
  }
}

TEST(WriteCommand, RefusalsAndFailuresEndWithStatusOne) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-refused");
  struct Case {
    std::vector<std::string> sim;
    std::string name, bytes, tail;
  };
  const std::string binary(4096, 'x');
  // Both failures during the transfer, of the lock and of block 2, still expect the saving and
  // unlocking lines, and only the last line changes to the error. The other three cases end before
  // any such lines.
  const Case cases[] = {
      {{}, "bad.zql", "THIS IS NOT A COMMAND\r\n", "Программа ZQ\nИсходный текст не компилирован\n"},
      {{}, "notes.txt", "text", "Тип файла не определен\n"},
      {{"--fail-lock"},
       "b.zqb",
       binary,
       "Блокировка клавиатуры ZQ не выполнена\n" + kSavedAndDone.substr(0, kSavedAndDone.rfind("Передача")) +
           "Ошибка при передаче\n"},
      {{"--silent"}, "b.zqb", binary, "сетевой номер 0 - нет связи\n"},
      {{"--fail-select", "130,2"},
       "b.zqb",
       binary,
       "Номер блока 2 не установлен\n" + kSavedAndDone.substr(0, kSavedAndDone.rfind("Передача")) +
           "Ошибка при передаче\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZqsimProcess sim(c.sim);
    ZqRun run = Write(sim, folder, {folder.Put(c.name, c.bytes)});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.ends_with(c.tail)) << run.out;
  }
}

TEST(WriteCommand, AFileCutShortOfItsAreaOrGoingBeyondItIsNotSentUnlessForced) {
  ScratchFolder folder("zq-write-cut");
  auto program = [](int startPage, std::size_t cellBytes) {
    return static_cast<char>(startPage) + std::string(cellBytes, '\0');
  };
  auto notepad = [](int first, int last, std::size_t groupBytes) {
    // The braces build the string byte by byte, so the zero high bytes of the two group numbers
    // are kept.
    return std::string{static_cast<char>(first), 0, static_cast<char>(last), 0} + std::string(groupBytes, '\0');
  };
  // The filled fields tell the cases apart: none for a whole file, `trouble` alone for a cut one,
  // all three for one that is too long. Sizes are rounded up to whole pages: 300 cell bytes are a
  // page and a half, so 1 + 2 * 200 = 401 are wanted, and 20099 make 101 pages, the last cut
  // short.
  struct Row {
    std::string name, bytes;
    std::string trouble;  // after "zq: FILE "; empty for a whole file
    std::string offer;    // what --force sends, as the refusal says; empty for a cut file
    std::string forced;   // with --force: what was sent and left out
  } rows[] = {
      {"whole.zqd", std::string(8000, '\0'), "", "", ""},
      {"cut.zqd", std::string(7999, '\0'), "holds 7999 bytes, not the 8000 of its whole area", "", ""},
      {"long.zqd", std::string(8001, '\0'), "holds 8001 bytes, more than the 8000 of its whole area",
       "the first 8000", "the first 8000 sent, the 1 byte after them left out"},
      // More than zq reads of any file: its size still comes out right.
      {"huge.zqd", std::string(10 << 20, '\0'), "holds 10485760 bytes, more than the 8000 of its whole area",
       "the first 8000", "the first 8000 sent, the 10477760 bytes after them left out"},
      {"whole.zqb", std::string(4096, '\1'), "", "", ""},
      {"cut.zqb", std::string(10, '\1'), "holds 10 bytes, not the 4096 of its whole area", "", ""},
      {"long.zqb", std::string(4098, '\1'), "holds 4098 bytes, more than the 4096 of its whole area",
       "the first 4096", "the first 4096 sent, the 2 bytes after them left out"},
      {"whole.zqt", std::string(3072, 'A'), "", "", ""},
      {"cut.zqt", "HELLO", "holds 5 bytes, not the 3072 of its whole area", "", ""},
      {"long.zqt", std::string(3073, 'A'), "holds 3073 bytes, more than the 3072 of its whole area", "the first 3072",
       "the first 3072 sent, the 1 byte after them left out"},
      {"whole.zqp", program(3, 400), "", "", ""},
      {"cut.zqp", program(3, 41), "holds 42 bytes, not the 201 of 1 whole page from page 3", "", ""},  // 20 cells
      {"cut-page.zqp", program(3, 300), "holds 301 bytes, not the 401 of 2 whole pages from page 3", "", ""},
      {"start-only.zqp", "\x03", "holds 1 byte, not the 201 of 1 whole page from page 3", "", ""},
      {"whole99.zqp", program(99, 200), "", "", ""},
      // Pages past 99 are beyond program memory, a cut last page among them.
      {"past.zqp", program(95, 2000), "holds 10 pages from page 95, 5 of them past page 99: pages 100 to 104",
       "pages 95 to 99", "pages 95 to 99 sent, pages 100 to 104 left out"},
      {"past-cut.zqp", program(0, 20099),
       "holds 101 pages from page 0 (the last cut short), 1 of them past page 99: page 100", "pages 0 to 99",
       "pages 0 to 99 sent, page 100 left out"},
      {"whole.zqn", notepad(2, 3, 64), "", "", ""},
      {"cut.zqn", notepad(2, 3, 32), "holds 36 bytes, not the 68 of its header and groups 2 to 3", "", ""},
      {"long.zqn", notepad(2, 3, 65), "holds 69 bytes, more than the 68 of its header and groups 2 to 3",
       "its header and groups 2 to 3", "its header and groups 2 to 3 sent, the 1 byte after them left out"},
      {"header.zqn", "\x02", "holds 1 byte, not the 36 of its header and group 0", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = folder.Put(row.name, row.bytes);
    const std::string trouble = "zq: " + file + " " + row.trouble;
    // No calculator: a file that passes goes on to the link and finds nobody.
    for (bool force : {false, true}) {
      std::vector<std::string> args = {"write", file, "--device", "/nonexistent"};
      if (force) args.push_back("--force");
      ZqRun run = RunZq(args);
      // A refusal comes before any output and gives kUsageError. A file let through prints its log
      // and then fails on the missing device with status 1, which is how the two are told apart
      // without a simulator.
      const bool refused = !row.trouble.empty() && !force;
      EXPECT_EQ(run.status, refused ? kUsageError : 1) << force << run.err;
      EXPECT_EQ(run.out.empty(), refused) << force;
      if (row.trouble.empty()) {
        EXPECT_EQ(run.err.find(file), std::string::npos) << run.err;
      } else if (!force) {
        EXPECT_EQ(run.err,
                  trouble + " (--force sends " + (row.offer.empty() ? "it all the same" : row.offer) + ")\n");
      } else {
        // Only the start is compared, because the notice may be followed by the error about the
        // device. A cut file goes "as it is"; one too long names what was sent and what was left
        // out.
        EXPECT_EQ(
            run.err.rfind(trouble + "; " + (row.offer.empty() ? "sent as it is" : row.forced) + " (--force)\n", 0),
            0u)
            << run.err;
      }
    }
  }
  // --force does not help an empty file of these kinds: it is refused as a usage error, with
  // nothing on stdout.
  for (const char* empty : {"zero.zqd", "zero.zqp", "zero.zql", "zero.zqn"}) {
    SCOPED_TRACE(empty);
    ZqRun run = RunZq({"write", folder.Put(empty, ""), "--force", "--device", "/nonexistent"});
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zq: " + folder.Path(empty) + " is empty: nothing to send\n");
  }
}

TEST(WriteCommand, UsageAndFileErrorsSayWhyAndPrintNothing) {
  const auto temp = std::filesystem::temp_directory_path();
  const std::string screen = (temp / "zq-write-usage.zqi").string();
  const std::string data = (temp / "zq-write-usage.zqd").string();
  const std::string program = (temp / "zq-write-usage.zqp").string();
  framework::WriteFileAtomically(screen, std::string(1028, '\0'));
  framework::WriteFileAtomically(data, std::string(8000, '\0'));
  // 3000 cells from page 3 are pages 3 to 32. Moved to page 75 they would reach 104, so the last
  // five, file pages 28 to 32, do not fit and 3 to 27 are offered.
  std::string thirty(1, '\x03');  // 30 pages from page 3
  thirty += std::string(2 * 3000, '\0');
  framework::WriteFileAtomically(program, thirty);
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of the one line on stderr
  };
  const Case cases[] = {
      {{"write"}, "zq: write needs a FILE"},
      {{"write", (temp / "zq-no-such-file.zqp").string()}, "zq: cannot read "},
      {{"write", screen}, "zq: cannot write " + screen + ": a graphic screen is read only on the calculator\n"},
      {{"write", "-", "--kind", "I"}, "zq: cannot write -: a graphic screen is read only on the calculator\n"},
      {{"write", data, "--start", "1"}, "zq: --start belongs to a program file"},
      {{"write", program, "--start", "75"},
       "zq: " + program +
           " holds 30 pages from page 3, 5 of them past page 99 when sent from page 75: pages 28 to 32 (--force sends "
           "pages 3 to 27)\n"},
      {{"write", program, "--start", "100"}, "zq: option --start needs a number from 0 to 99"},
      {{"write", program, program}, "zq: one file only"},
      {{"write", program, "--speed", "1"}, "zq: unknown option '--speed'"},
      {{"write", "-"}, "zq: write - needs --kind K (P L D B T N)"},
      {{"write", "-", "--kind", "X"}, "zq: unknown kind 'X'"},
      {{"write", data, "--kind", "P"}, "zq: --kind P does not match " + data + ", named as decimal data\n"},
  };
  for (const Case& c : cases) {
    ZqRun run = RunZq(c.args, screen);  // stdin: the screen file
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Compares the start only, so messages ending in system text can be listed in part. Entries
    // that end in a line feed are pinned to the end of their line.
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  for (const auto& f : {screen, data, program}) std::filesystem::remove(f);
  ZqRun help = RunZq({"write", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--start S"), std::string::npos);
}

}  // namespace
}  // namespace zq::cli
