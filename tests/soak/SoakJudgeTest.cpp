// The soak run's judge: what it takes as a sound transfer and what it counts as
// data lost, units corrupted and a calculator left locked or fast.
#include <gtest/gtest.h>

#include <string>

#include "soak/SoakJudge.h"

namespace zq::soak {
namespace {

// A small area of distinct units: a text area of 128 lines, line u all 'a' + u % 26.
std::string TextArea(char shift = 0) {
  std::string area;
  for (int u = 0; u < 128; ++u) area += std::string(24, static_cast<char>('a' + (u + shift) % 26));
  return area;
}

// A program area as zqsim dumps it: start page 0, then byte and mark 0 for every cell.
std::string ProgramArea() {
  std::string area(1, '\0');
  for (int page = 0; page < 100; ++page)
    for (int cell = 0; cell < 100; ++cell) area += {static_cast<char>(page), '\0'};
  return area;
}

std::string Pages(const std::string& area, int first, int count) {
  return std::string(1, static_cast<char>(first)) + area.substr(1 + 200 * first, 200 * count);
}

TEST(SoakJudgeTest, ReadsOfProgramPages) {
  Transfer t;
  t.kind = 'P';
  t.first = 5;
  t.count = 3;
  const std::string area = ProgramArea();
  const std::string intro =
      "Программа ZQ\nНачальная страница 5, всего страниц 3\nПоследовательный порт 1 сетевой номер 0 - ZQ-SIM 0\nСкорость 9600 бит/с \n";
  struct Row {
    const char* what;
    int status;
    std::string log;
    std::optional<std::string> file;
    std::string state;
    std::string failure;
    int lost;
    int problems;
  } rows[] = {
      {"whole", 0, intro + "Все страницы считаны\nСчитывание завершено\n", Pages(area, 5, 3),
       "speed 9600 keyboard unlocked", "", 0, 0},
      {"whole but a page wrong", 0, intro + "Все страницы считаны\nСчитывание завершено\n",
       Pages(area, 5, 2) + area.substr(1 + 200 * 9, 200), "speed 9600 keyboard unlocked", "", 1, 1},
      {"failed, the pages before kept", 1, intro + "Страница 7 не считана\nОшибка при считывании\n",
       Pages(area, 5, 2), "speed 9600 keyboard unlocked", "Страница N не считана", 0, 0},
      {"failed, a page read lost", 1, intro + "Страница 7 не установлена\nОшибка при считывании\n", Pages(area, 5, 1),
       "speed 9600 keyboard unlocked", "Страница N не установлена", 1, 2},
      {"failed at the first page, no file", 1, intro + "Страница 5 не считана\nОшибка при считывании\n", std::nullopt,
       "speed 9600 keyboard unlocked", "Страница N не считана", 0, 0},
      {"no link, yet a file", 1, "Программа ZQ\nПоследовательный порт 1 сетевой номер 0 - нет связи\n",
       Pages(area, 5, 1), "speed 9600 keyboard unlocked", "нет связи", 0, 1},
      {"failed without saying why", 1, intro + "Ошибка при считывании\n", std::nullopt,
       "speed 9600 keyboard unlocked", "", 0, 1},
      {"hung", -1, intro, std::nullopt, "speed 9600 keyboard unlocked", "", 0, 1},
      {"left fast", 0, intro + "Все страницы считаны\nСчитывание завершено\n", Pages(area, 5, 3),
       "speed 19200 keyboard unlocked", "", 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Observed o;
    o.status = r.status;
    o.log = r.log;
    (r.status == 0 ? o.output : o.part) = r.file;  // a read that did not complete keeps its part beside
    o.before = o.after = area;
    o.state = r.state;
    const Verdict v = Judge(t, o);
    EXPECT_EQ(v.completed, r.status == 0);
    EXPECT_EQ(v.failure, r.failure);
    EXPECT_EQ(v.unitsLost, r.lost);
    EXPECT_EQ(static_cast<int>(v.problems.size()), r.problems);
  }
  // A failed read that wrote its file (over what it held), or a complete one
  // that kept a part.
  Observed o;
  o.status = 1;
  o.log = intro + "Страница 7 не считана\nОшибка при считывании\n";
  o.output = o.part = Pages(area, 5, 2);
  o.before = o.after = area;
  o.state = "speed 9600 keyboard unlocked";
  EXPECT_EQ(Judge(t, o).problems, std::vector<std::string>{"a read that did not complete wrote the file"});
  o.status = 0;
  o.log = intro + "Все страницы считаны\nСчитывание завершено\n";
  o.output = Pages(area, 5, 3);
  EXPECT_EQ(Judge(t, o).problems, std::vector<std::string>{"a complete read kept a part file"});
}

TEST(SoakJudgeTest, ACutNotepadReadNamesTheGroupsItHolds) {
  Transfer t;
  t.kind = 'N';
  t.first = 300;
  t.count = 10;
  std::string area(4 + 32 * 16384, '\0');
  for (std::size_t i = 4; i < area.size(); ++i) area[i] = static_cast<char>(i % 251);
  Observed o;
  o.status = 1;
  o.log =
      "Блокнот ZQ\nБлокировка клавиатуры ZQ\nГруппа 303 не считана\nБлокировка клавиатуры ZQ снята\n"
      "Ошибка при считывании\n";
  o.before = o.after = area;
  o.state = "speed 9600 keyboard unlocked";
  const std::string groups = area.substr(4 + 32 * 300, 32 * 3);
  o.part = std::string("\x2C\x01\x2E\x01", 4) + groups;  // groups 300 to 302
  EXPECT_TRUE(Judge(t, o).problems.empty()) << Judge(t, o).problems[0];
  o.part = std::string("\x2C\x01\x35\x01", 4) + groups;  // groups 300 to 309 named
  EXPECT_EQ(Judge(t, o).problems, std::vector<std::string>{"the file's header is wrong"});
}

TEST(SoakJudgeTest, AReadThatChangesTheCalculatorOrLeavesItLocked) {
  Transfer t;
  t.kind = 'T';
  t.count = 128;
  Observed o;
  o.status = 0;
  o.log = "Текст считан\nСчитывание завершено\n";
  o.before = TextArea();
  o.output = o.before;
  o.after = o.before;
  o.after[100] = '!';
  o.state = "speed 9600 keyboard locked";
  Verdict v = Judge(t, o);
  EXPECT_EQ(v.unitsCorrupted, 1);
  EXPECT_EQ(v.problems.size(), 2u);

  o.after = o.before;
  // A calculator that refused the unlock is left locked, as the log, stderr and
  // the status say; the read did not complete, so what it got is kept beside the file.
  o.status = 3;
  o.part = o.output;
  o.output.reset();
  o.log = "Текст считан\nБлокировка клавиатуры ZQ не снята\nОшибка при считывании\n";
  o.err = "zq: the calculator may still have its keyboard locked (the keyboard unlock failed). Run zq unlock\n";
  v = Judge(t, o);
  EXPECT_TRUE(v.problems.empty()) << v.problems.front();
  EXPECT_TRUE(v.leftAsTold);
  // Left so with the status of any failure, or without a word on stderr.
  o.status = 1;
  EXPECT_EQ(Judge(t, o).problems.size(), 1u);
  o.status = 3;
  o.err.clear();
  EXPECT_EQ(Judge(t, o).problems.size(), 1u);
  // The status of a calculator left so, where nothing was left.
  o.state = "speed 9600 keyboard unlocked";
  o.log = "Текст считан\nСчитывание завершено\n";
  EXPECT_EQ(Judge(t, o).problems.size(), 1u);
  // A refused speed back does not explain a locked keyboard.
  o.state = "speed 9600 keyboard locked";
  o.log = "Текст считан\nСкорость 9600 бит/с не установлена\nОшибка при считывании\n";
  o.err = "zq: the calculator may still be at 19200 baud (the switch back to 9600 baud failed)\n";
  EXPECT_EQ(Judge(t, o).problems.size(), 1u);

  // A calculator that fell silent cannot hear the unlock: not the link's fault.
  t.mayFallSilent = true;
  o.fellSilent = true;
  v = Judge(t, o);
  EXPECT_TRUE(v.problems.empty());
  EXPECT_FALSE(v.leftAsTold);
}

TEST(SoakJudgeTest, AWriteThatFailsPartWay) {
  Transfer t;
  t.write = true;
  t.kind = 'T';
  t.count = 128;
  Observed o;
  o.status = 1;
  o.log =
      "Текст\nСтрока 3 не записана\nЗапись в энергонезависимую память\nЗапись завершена\n"
      "Блокировка клавиатуры ZQ снята\nОшибка при передаче\n";
  o.before = TextArea();
  o.sent = TextArea(7);
  o.state = "speed 9600 keyboard unlocked";
  // Lines 0 to 2 arrived; line 3 may have (its reply was lost), the rest not.
  auto after = [&o](int arrived, bool fourth) {
    std::string a = o.before;
    for (int u = 0; u < arrived; ++u) a.replace(24 * u, 24, o.sent, 24 * u, 24);
    if (fourth) a.replace(72, 24, o.sent, 72, 24);
    return a;
  };
  for (bool fourth : {false, true}) {
    o.after = after(3, fourth);
    const Verdict v = Judge(t, o);
    EXPECT_EQ(v.failure, "Строка N не записана");
    EXPECT_TRUE(v.problems.empty()) << v.problems.front();
  }
  o.after = after(2, false);
  EXPECT_EQ(Judge(t, o).unitsLost, 1);
  o.after = after(3, false);
  o.after.replace(24 * 9, 24, o.sent, 24 * 9, 24);
  EXPECT_EQ(Judge(t, o).unitsCorrupted, 1);

  // A write refused at the lock leaves every line as it was.
  o.log = "Текст\nБлокировка клавиатуры ZQ не выполнена\nОшибка при передаче\n";
  o.after = after(1, false);
  const Verdict v = Judge(t, o);
  EXPECT_EQ(v.failure, "Блокировка клавиатуры ZQ не выполнена");
  EXPECT_EQ(v.unitsCorrupted, 1);
}

TEST(SoakJudgeTest, AVerifiedWriteAndWhatItsReadBackFinds) {
  Transfer t;
  t.write = true;
  t.verify = true;
  t.kind = 'T';
  t.count = 128;
  Observed o;
  o.before = TextArea();
  o.sent = TextArea(3);
  o.state = "speed 9600 keyboard unlocked";
  // The read-back's own lines follow the write's last line.
  const std::string log =
      "Текст\nВсе строки переданы\nПередача завершена\nТекст ZQ\nСтрока 4 не считана\nОшибка при считывании\n";
  o.log = log;
  o.after = o.sent;
  o.after[24 * 4 + 2] ^= 0x7F;  // line 4 kept wrong by the calculator

  o.status = 1;
  o.err = "zq: verification failed: send.zqt: text unit 4, byte 2: written 64h, read back 1Bh\n";
  Verdict v = Judge(t, o);
  EXPECT_TRUE(v.problems.empty()) << v.problems.front();
  EXPECT_EQ(v.unitsCaught, 1);
  EXPECT_EQ(v.unitsLost, 0);
  EXPECT_EQ(v.failure, "verification: a difference found");

  // The same line kept wrong, but the verification said all was well.
  o.status = 0;
  o.log = "Текст\nВсе строки переданы\nПередача завершена\nТекст ZQ\nТекст считан\nСчитывание завершено\n";
  o.err = "zq: verified: 128 units of send.zqt read back as written\n";
  v = Judge(t, o);
  EXPECT_EQ(v.unitsLost, 1);
  EXPECT_EQ(v.problems.size(), 1u);

  // A difference named where the calculator holds what was sent.
  o.after = o.sent;
  o.status = 1;
  o.err = "zq: verification failed: send.zqt: text unit 4, byte 2: written 64h, read back 1Bh\n";
  EXPECT_EQ(Judge(t, o).problems.size(), 1u);
  // A read-back that failed tells the user no more than that.
  o.err = "zq: verification failed: send.zqt could not be read back\n";
  v = Judge(t, o);
  EXPECT_TRUE(v.problems.empty());
  EXPECT_EQ(v.failure, "verification: not read back");
  // Verified and silent about it.
  o.status = 0;
  o.err.clear();
  EXPECT_EQ(Judge(t, o).problems.size(), 1u);
}

}  // namespace
}  // namespace zq::soak
