// zq write end to end: files sent to zqsim on a pseudo-terminal, checked in its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

const std::string kLocked = "Скорость 9600 бит/с \nБлокировка клавиатуры ZQ\n";
const std::string kSavedAndDone =
    "Запись в энергонезависимую память\nЗапись завершена\nБлокировка клавиатуры ZQ снята\nПередача завершена\n";

ZqRun Write(const ZqsimProcess& sim, const TransferFolder& folder, std::vector<std::string> args) {
  args.insert(args.begin(), "write");
  args.insert(args.end(), {"--device", sim.Path(), "--net", "0", "--profile", folder.Profile()});
  return RunZq(args);
}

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
  for (int i = 0; i < 200; ++i) program += std::string{static_cast<char>(i + 17), static_cast<char>(i % 3)};
  const std::string file = folder.Put("prog.zqp", program);
  ZqsimProcess sim({"--dump", folder.File("")});
  ZqRun run = Write(sim, folder, {file, "--start", "10"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Файл " + file + "\nПрограмма ZQ\n" + kConnected + kLocked +
                         "Начальная страница 10, всего страниц 2\nНачальная страница изменена, в файле 3\n"
                         "Все страницы переданы\n" +
                         kSavedAndDone);
  sim.Stop();
  const std::string dump = ReadWholeFile(folder.File("net0.zqp"));
  ASSERT_EQ(dump.size(), 20001u);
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
    std::size_t dumpOffset;
  };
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
    EXPECT_EQ(Cp1251ToUtf8(CrLfToLf(run.out)), "Файл " + file + "\n" + c.lines);
    sim.Stop();
    EXPECT_EQ(ReadWholeFile(folder.File(c.dumpName)).substr(c.dumpOffset, c.expected.size()), c.expected);
  }
}

TEST(WriteCommand, CompilesASourceTextFirst) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-source");
  const std::string source = folder.Put("s.zql", ".ORG 0\r\n        CX\r\n        R/S\r\n");
  ASSERT_EQ(RunZq({"compile", source, "-o", folder.File("s.zqp")}).status, 0);
  const std::string compiled = ReadWholeFile(folder.File("s.zqp"));
  ZqsimProcess sim({"--dump", folder.File("")});
  ZqRun run = Write(sim, folder, {source});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Файл " + source + "\nПрограмма ZQ\n" + kConnected + kLocked +
                         "Начальная страница 0, всего страниц 1\nВсе страницы переданы\n" + kSavedAndDone);
  sim.Stop();
  const std::string dump = ReadWholeFile(folder.File("net0.zqp"));
  ASSERT_EQ(compiled.size(), 201u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(DumpedCell(dump, i), compiled[1 + 2 * static_cast<std::size_t>(i)]) << i;
}

TEST(WriteCommand, AUtf8SourceIsSentAsItsCp1251Twin) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  TransferFolder folder("write-utf8");
  const std::string cp1251 = folder.Put("c.zql", std::string(".ORG 0\r\n.TEXT \"Сумма\"\r\n"_cp));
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
  const std::string file = folder.Put("n.zqn", std::string("\x2C\x01\x2D\x01", 4) + Pattern(64, 9));
  ZqRun run = Write(sim, folder, {file});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  sim.Stop();
  // "cmd/b/c@speed" of every request, from zqsim's log.
  std::istringstream log(ReadWholeFile(folder.File("requests.log")));
  std::string seen, word, net, cmd, b, c, len, speed, sent;
  while (log >> word >> net >> word >> cmd >> word >> b >> word >> c >> word >> len >> word >> speed >> word >>
         sent >> word)
    seen += cmd + "/" + b + "/" + c + "@" + sent + " ";
  const std::string group = "48/136/1@38400 48/136/17@38400 16/160/0@38400 ";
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

TEST(WriteCommand, AnEmptyOrCutFileIsNotSentUnlessForced) {
  ScratchFolder folder("zq-write-cut");
  struct Row {
    std::string name, bytes;
    bool cut;
  } rows[] = {
      {"whole.zqd", std::string(8000, '\0'), false},
      {"cut.zqd", std::string(7999, '\0'), true},
      {"whole.zqb", std::string(4096, '\1'), false},
      {"cut.zqb", std::string(10, '\1'), true},
      {"whole.zqt", std::string(3072, 'A'), false},
      {"cut.zqt", "HELLO", true},
      {"whole.zqp", "\x03" + std::string(400, '\0'), false},
      {"cut.zqp", "\x03" + std::string(41, '\0'), true},  // 20 cells of a page
      {"start-only.zqp", "\x03", true},
      {"whole.zqn", std::string("\x02\0\x03\0", 4) + std::string(64, '\0'), false},
      {"cut.zqn", std::string("\x02\0\x03\0", 4) + std::string(32, '\0'), true},  // groups 2 and 3, one given
      {"header.zqn", "\x02", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string file = folder.Put(row.name, row.bytes);
    // No calculator: a file that passes goes on to the link and finds nobody.
    for (bool force : {false, true}) {
      std::vector<std::string> args = {"write", file, "--device", "/nonexistent"};
      if (force) args.push_back("--force");
      ZqRun run = RunZq(args);
      const bool refused = row.cut && !force;
      EXPECT_EQ(run.status, refused ? kUsageError : 1) << force << run.err;
      EXPECT_EQ(run.out.empty(), refused) << force;
      EXPECT_EQ(run.err.find(" of its whole area") != std::string::npos, row.cut) << force << run.err;
    }
  }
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
      {{"write", program, "--start", "75"}, "zq: a program of 30 pages does not fit from page 75\n"},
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
