// "Считать файл..." through its window against zqsim: every kind read into
// the document, and a stop in the middle of each leaving the calculator
// unlocked and at 9600 with the units read so far in the document.
#include <gtest/gtest.h>

#include "link/ReadDlgResource.h"
#include "tests/qt/LinkWindowHarness.h"

namespace zq::qt::testing {
namespace {

// The calculator's areas from files, so that what is read back is known exactly.
struct ReadAreas {
  std::string commands = Pattern(10000, 1);
  std::string decimal = Pattern(8000, 2), binary = Pattern(4096, 3), text = Pattern(3072, 4);
  std::string screen = std::string("\0\0\x80\x40", 4) + Pattern(1024, 5);
  std::string mainScreen = std::string("\0\0\x80\x40", 4) + Pattern(1024, 6);
  std::string groups = Pattern(16 * 32, 7);

  std::vector<std::string> Options(LinkWindowHarness& harness) const {
    std::string program(1 + 2 * 10000, '\0');
    for (std::size_t i = 0; i < 10000; ++i) program[1 + 2 * i] = commands[i];
    return {"--net",         std::to_string(kNet),
            "--program",     harness.Put("m.zqp", program),
            "--decimal",     harness.Put("m.zqd", decimal),
            "--binary",      harness.Put("m.zqb", binary),
            "--text",        harness.Put("m.zqt", text),
            "--screen",      harness.Put("m.zqi", screen),
            "--main-screen", harness.Put("e.zqi", mainScreen),
            "--notepad",     harness.Put("m.zqn", std::string("\0\0\x0F\0", 4) + groups)};
  }
  // Pages `first`.. of the program as a read lays them out.
  std::string Pages(int first, int count) const {
    std::string out(1, static_cast<char>(first));
    for (int i = first * 100; i < (first + count) * 100; ++i)
      out += std::string{commands[static_cast<std::size_t>(i)], '\0'};
    return out;
  }
};

struct ReadCase {
  int item;  // in the kind list
  std::vector<std::pair<int, std::string>> edits;
  FileKind kind;
  std::string_view endLine;
  std::string image;
};

std::vector<ReadCase> EveryKind(const ReadAreas& a, int pages) {
  // clang-format off
  return {
      {0, {{kReadStartPageEdit, "0"}, {kReadPageCountEdit, std::to_string(pages)}}, kKindProgram,
       "Все страницы считаны\r\n"_cp, a.Pages(0, pages)},
      {1, {}, kKindDecimal, "Данные считаны\r\n"_cp, a.decimal},
      {2, {}, kKindBinary, "Данные считаны\r\n"_cp, a.binary},
      {3, {}, kKindText, "Текст считан\r\n"_cp, a.text},
      {4, {{kReadStartGroupEdit, "3"}, {kReadEndGroupEdit, "12"}}, kKindNotepad, "Все группы считаны\r\n"_cp,
       std::string("\x03\0\x0C\0", 4) + a.groups.substr(3 * 32, 10 * 32)},
      {5, {}, kKindScreen, "Данные считаны\r\n"_cp, a.screen},
      {6, {}, kKindScreen, "Данные считаны\r\n"_cp, a.mainScreen},
  };
  // clang-format on
}

// Chooses the case's kind and values in the window and starts the read.
void StartRead(QtDriver& d, const ReadCase& c) {
  ASSERT_TRUE(d.Choose(kReadKindList, c.item));
  for (const auto& [id, text] : c.edits) {
    ASSERT_TRUE(d.Type(id, text));
    ASSERT_TRUE(d.Leave(id));
  }
  ASSERT_TRUE(d.Click(kReadStartButton));
}

TEST(QtReadWindow, ReadsEveryKindIntoTheDocument) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("read-window");
  ReadAreas areas;
  ASSERT_TRUE(harness.StartSim(areas.Options(harness)));
  harness.StartApp("Num=1\r\nZQ=5\r\nPRead9600=1\r\n");
  for (const ReadCase& c : EveryKind(areas, 3)) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(harness.RunCommand(command::kLinkRead, [&](QtDriver& d) {
      StartRead(d, c);
      ASSERT_TRUE(WaitFor([&] { return d.Text(kReadLog).ends_with("Считывание завершено\r\n"_cp); }))
          << d.Text(kReadLog);
      d.Settle();  // the tick that wrote it has the buttons still to set
      EXPECT_NE(d.Text(kReadLog).find(c.endLine), std::string::npos);
      EXPECT_FALSE(d.Usable(kReadStopButton));
      ASSERT_TRUE(d.Click(kReadExitButton));
    }));
    EXPECT_EQ(harness.app->Document().kind, c.kind);
    EXPECT_EQ(harness.DocumentImage(), c.image);
  }
}

TEST(QtReadWindow, AStopInTheMiddleOfEachKindUnlocksAndReturnsTo9600) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("read-stop");
  ReadAreas areas;
  ASSERT_TRUE(harness.StartSim(areas.Options(harness)));
  // A faster speed, so the stop must also bring the calculator back to 9600.
  harness.StartApp("Num=1\r\nZQ=5\r\nSpeed=57600\r\nPRead=15\r\n");
  for (const ReadCase& c : EveryKind(areas, 100)) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(harness.RunCommand(command::kLinkRead, [&](QtDriver& d) {
      StartRead(d, c);
      ASSERT_TRUE(d.Usable(kReadStopButton)) << d.Text(kReadLog);
      ASSERT_TRUE(WaitFor([&] { return d.ProgressPosition(kReadProgress) >= 3; })) << d.Text(kReadLog);
      ASSERT_TRUE(d.Click(kReadStopButton));
      ASSERT_TRUE(WaitFor([&] { return d.Usable(kReadStartButton); }));
      std::string tail("Считывание остановлено\r\n"_cp);
      if (c.kind == kKindNotepad) tail += "Блокировка клавиатуры ZQ снята\r\n"_cp;
      tail += "Скорость 9600 бит/с\r\n"_cp;
      EXPECT_TRUE(d.Text(kReadLog).ends_with(tail)) << d.Text(kReadLog);
      EXPECT_EQ(d.Text(kReadLog).find("Считывание завершено"_cp), std::string::npos);
      ASSERT_TRUE(d.Click(kReadExitButton));
    }));
    // The units read so far, as they were read; a notepad's header names the
    // groups read, not those asked for.
    const std::string image = harness.DocumentImage();
    EXPECT_EQ(harness.app->Document().kind, c.kind);
    EXPECT_LT(image.size(), c.image.size());
    EXPECT_GT(image.size(), 4u);
    std::string expected = c.image.substr(0, image.size());
    if (c.kind == kKindNotepad) {
      const int first = static_cast<unsigned char>(expected[0]) + 256 * static_cast<unsigned char>(expected[1]);
      const int last = first + static_cast<int>((image.size() - 4) / 32) - 1;
      expected[2] = static_cast<char>(last & 0xFF);
      expected[3] = static_cast<char>(last >> 8);
      EXPECT_EQ(harness.app->Document().stores.notepad.lastGroup, last);
    }
    EXPECT_EQ(image, expected);
    ExpectUnlockedAt9600(harness, c.kind == kKindNotepad);
  }
}

}  // namespace
}  // namespace zq::qt::testing
