// The window's extras in the ZQ menu: "Проверять запись" reads a write back and names the first
// unit that differs, "Журнал обмена" appends every exchange, decoded, to a file in the user's
// data folder; both kept in the profile's section "Extras".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandIds.h"
#include "app/MenuTable.h"
#include "core/Cp1251.h"
#include "framework/NativePath.h"
#include "link/CReadBackDlg.h"
#include "link/ReadDlgResource.h"
#include "link/Requests.h"
#include "link/WriteDlgResource.h"
#include "sim/SimLine.h"
#include "sim/SimSerialDevice.h"
#include "tests/app/AppHarness.h"
#include "tests/support/WholeFile.h"

namespace zq {
namespace {

namespace c = command;
constexpr int kNet = 5;

std::string Cp(std::string_view text) { return std::string(text); }

/// The application on a line with one simulated calculator on port 1; every write and read
/// dialog runs through as the user would run it (start, every tick, exit).
struct ExtrasHarness {
  explicit ExtrasHarness(const std::string& name) : h(name) {
    h.opener = sim::SimPortOpener(line, {1});
    h.host.SetModalScript([this](framework::HeadlessWindow& w) { Drive(w); });
  }

  StartResult Start(const std::vector<std::string>& args = {}) {
    StartResult result = h.Start(args);
    h.app->Shared().exchange.port = 1;
    h.app->Shared().exchange.network = kNet;
    return result;
  }

  void Drive(framework::HeadlessWindow& w) {
    if (dynamic_cast<CReadBackDlg*>(w.Owner())) {
      ++readBacks;
      w.Tick(kReadBackStartTimerId);
      while (w.IsOpen() && w.IsTimerSet(kReadTimerId)) w.Tick(kReadTimerId);
    } else if (dynamic_cast<CReadDlg*>(w.Owner())) {
      w.Choose(kReadKindList, readKind);
      if (readKind == 0) {  // the program's first page
        w.Type(kReadStartPageEdit, "0");
        w.Type(kReadPageCountEdit, "1");
      }
      w.Click(kReadStartButton);
      while (w.IsTimerSet(kReadTimerId)) w.Tick(kReadTimerId);
      w.Click(kReadExitButton);
    } else if (dynamic_cast<CWriteDlg*>(w.Owner())) {
      w.Click(kWriteStartButton);
      while (w.IsTimerSet(kWriteTimerId)) w.Tick(kWriteTimerId);
      w.Click(kWriteExitButton);
    }
  }

  sim::SimLine line;
  sim::SimCalculator& calculator = line.Add(kNet);
  AppHarness h;
  int readBacks = 0;
  int readKind = 1;  // decimal registers; 0 the program
};

TEST(ExtrasMenuTest, TheItemsFollowConvertAfterASeparator) {
  const MenuPopup& zq = MainMenu()[3];
  ASSERT_EQ(zq.caption, "&ZQ"_cp);
  struct Row {
    MenuItemKind kind;
    int id;
    std::string caption;
  };
  using K = MenuItemKind;
  const std::vector<Row> expected = {
      {K::kCommand, c::kLinkWrite, Cp("Записать файл..."_cp)},
      {K::kCommand, c::kLinkRead, Cp("Считать файл..."_cp)},
      {K::kSeparator, 0, ""},
      {K::kCommand, c::kLinkConnect, Cp("Подключить ZQ..."_cp)},
      {K::kCommand, c::kLinkExchangeParams, Cp("Параметры обмена..."_cp)},
      {K::kSeparator, 0, ""},
      {K::kCommand, c::kConvert, Cp("Преобразовать файл"_cp)},
      {K::kSeparator, 0, ""},
      {K::kCheck, c::kVerifyWrites, Cp("Проверять запись"_cp)},
      {K::kCheck, c::kExchangeLog, Cp("Журнал обмена"_cp)},
      {K::kCheck, c::kExactDecompile, Cp("Точная декомпиляция"_cp)},
  };
  ASSERT_EQ(zq.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(zq.items[i].kind, expected[i].kind);
    EXPECT_EQ(zq.items[i].id, expected[i].id);
    EXPECT_EQ(zq.items[i].caption, expected[i].caption);
  }
}

TEST(ExtrasSettingsTest, CheckMarksComeFromTheProfileAndGoBackWhenToggled) {
  AppHarness h("extras-profile");
  h.profile.WriteInt("Extras", "VerifyWrites", 1);
  ASSERT_EQ(h.Start(), StartResult::kRun);
  EXPECT_TRUE(h.app->UpdateCommand(c::kVerifyWrites).checked);
  EXPECT_FALSE(h.app->UpdateCommand(c::kExchangeLog).checked);

  ASSERT_TRUE(h.app->OnCommand(c::kVerifyWrites));
  ASSERT_TRUE(h.app->OnCommand(c::kExchangeLog));
  EXPECT_EQ(h.profile.ReadInt("Extras", "VerifyWrites", -1), 0);
  EXPECT_EQ(h.profile.ReadInt("Extras", "ExchangeLog", -1), 1);
  // The status bar names the log, which is in the data folder and exists from now on.
  EXPECT_EQ(h.app->ExchangeLogPath(),
            framework::PathBytes(framework::NativePath(h.scratch.Path("data")) / "exchange.log"));
  EXPECT_EQ(h.frame.status.back(), Cp("Журнал обмена: "_cp) + h.app->ExchangeLogPath());
  EXPECT_TRUE(std::filesystem::exists(h.app->ExchangeLogPath()));

  // Other commands and their update handlers leave both marks as they are.
  for (int id : {c::kViewHtml, c::kKindDecimal, c::kFileNew, c::kViewToolBar}) h.app->OnCommand(id);
  EXPECT_FALSE(h.app->UpdateCommand(c::kVerifyWrites).checked);
  EXPECT_TRUE(h.app->UpdateCommand(c::kExchangeLog).checked);
  EXPECT_TRUE(h.app->UpdateCommand(c::kExchangeLog).enabled);
  h.app->ExitInstance();

  // The next start reads them back; the Parts' sections gain nothing.
  AppHarness again("extras-profile-2");
  again.profile.WriteInt("Extras", "ExchangeLog", 1);
  ASSERT_EQ(again.Start(), StartResult::kRun);
  EXPECT_TRUE(again.app->UpdateCommand(c::kExchangeLog).checked);
  EXPECT_FALSE(again.app->UpdateCommand(c::kVerifyWrites).checked);
  EXPECT_EQ(again.profile.ReadString("Port", "VerifyWrites", "none"), "none");
}

TEST(ExtrasSettingsTest, ALogThatCannotBeOpenedStaysOffAndSaysSo) {
  AppHarness h("extras-no-log");
  h.scratch.Put("data", "a file where the folder should be");
  ASSERT_EQ(h.Start(), StartResult::kRun);
  ASSERT_TRUE(h.app->OnCommand(c::kExchangeLog));
  EXPECT_FALSE(h.app->UpdateCommand(c::kExchangeLog).checked);
  EXPECT_EQ(h.frame.status.back().find("Не удалось открыть журнал обмена"_cp), 0u);
  EXPECT_EQ(h.profile.ReadInt("Extras", "ExchangeLog", -1), -1);
}

// A log nobody may write (chmod a-w) is kept as it is, also when the window runs as root.
TEST(ExtrasSettingsTest, ALogNobodyMayWriteStaysOffAndKeepsItsText) {
  AppHarness h("extras-read-only-log");
  std::filesystem::create_directories(h.scratch.Dir() / "data");
  const std::string log = h.scratch.Put("data/" + std::string(kExchangeLogFile), "old\n");
  std::filesystem::permissions(log, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  ASSERT_EQ(h.Start(), StartResult::kRun);
  ASSERT_TRUE(h.app->OnCommand(c::kExchangeLog));
  EXPECT_FALSE(h.app->UpdateCommand(c::kExchangeLog).checked);
  EXPECT_EQ(h.frame.status.back().find("Не удалось открыть журнал обмена"_cp), 0u);
  EXPECT_EQ(ReadWholeFile(log), "old\n");
}

TEST(VerifiedWriteTest, ACorruptedByteIsNamedByUnitAndByte) {
  // The calculator stores one byte of one unit inverted: the box names that unit and byte, with
  // the byte sent and the byte read back.
  struct Case {
    std::string file;
    int area;
    int unit;  // the unit the calculator corrupts
    int byte;
    std::string where;
  };
  std::string notes = ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/examples/notes.zqn");
  const int firstGroup = static_cast<unsigned char>(notes[0]) | static_cast<unsigned char>(notes[1]) << 8;
  std::string program = ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/examples/demo.zqp");
  const int startPage = static_cast<unsigned char>(program[0]);
  const Case cases[] = {
      {"bytes.zqb", kAreaBinary, 3, 10, Cp("двоичные данные, блок 3, байт 10"_cp)},
      {"demo.zqp", kAreaProgram, startPage + 1, 5,
       Cp("программа, страница "_cp) + std::to_string(startPage + 1) + Cp(", байт 5"_cp)},
      // A source text sends its compiled program (demo.zqp is its compilation); the shared kind
      // stays the source's although the read-back reads a program.
      {"demo.zql", kAreaProgram, startPage + 1, 5,
       Cp("программа, страница "_cp) + std::to_string(startPage + 1) + Cp(", байт 5"_cp)},
      {"notes.zqn", kAreaNotepad, firstGroup + 2, 31,
       Cp("блокнот, группа "_cp) + std::to_string(firstGroup + 2) + Cp(", байт 31"_cp)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.file);
    ExtrasHarness b("verify-" + row.file);
    const std::string original = ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/examples/" + row.file);
    const std::string path = b.h.scratch.Put(row.file, original);
    ASSERT_EQ(b.Start({path}), StartResult::kRun);
    ASSERT_TRUE(b.h.app->OnCommand(c::kVerifyWrites));
    if (row.file.ends_with(".zql")) {
      ASSERT_TRUE(b.h.app->OnCommand(c::kConvert));  // compiled first
    }
    b.calculator.Faults().corruptArea = row.area;
    b.calculator.Faults().corruptUnit = row.unit;
    b.calculator.Faults().corruptByte = row.byte;
    const FileKind kind = b.h.app->Shared().currentKind;

    ASSERT_TRUE(b.h.app->OnCommand(c::kLinkWrite));
    EXPECT_EQ(b.readBacks, 1);
    ASSERT_EQ(b.h.prompts.messages.size(), 1u);
    const sim::SimMemory& memory = b.calculator.Memory();
    const std::uint8_t stored = row.area == kAreaBinary    ? memory.binary[row.unit * 64 + row.byte]
                                : row.area == kAreaProgram ? memory.program[row.unit * 100 + row.byte]
                                                           : memory.notepad[row.unit * 32 + row.byte];
    char bytes[64];
    std::snprintf(bytes, sizeof bytes, ": записано %02Xh, считано %02Xh", static_cast<std::uint8_t>(~stored), stored);
    EXPECT_EQ(b.h.prompts.messages[0].text, Cp("Запись не подтверждена: "_cp) + row.where + Utf8ToCp1251(bytes));
    // The read-back went into an image of its own: the document and the shared kind are as before.
    EXPECT_EQ(b.h.app->Document().image.View(), original);
    EXPECT_EQ(b.h.app->Shared().currentKind, kind);
  }
}

TEST(VerifiedWriteTest, AWriteThatCameBackWholeIsNotedInTheStatusBar) {
  ExtrasHarness b("verify-good");
  const std::string path = b.h.scratch.Put("regs.zqd",
                                           ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/examples/regs.zqd"));
  ASSERT_EQ(b.Start({path}), StartResult::kRun);

  // Unchecked: the write alone.
  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkWrite));
  EXPECT_EQ(b.readBacks, 0);
  EXPECT_EQ(b.h.host.Created(), 1);

  ASSERT_TRUE(b.h.app->OnCommand(c::kVerifyWrites));
  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkWrite));
  EXPECT_EQ(b.readBacks, 1);
  EXPECT_TRUE(b.h.prompts.messages.empty());
  EXPECT_EQ(b.h.frame.status.back(), Cp("Запись проверена: считано то же, что записано (блоков: 125)"_cp));
}

TEST(VerifiedWriteTest, ASilentCalculatorAfterTheWriteFailsTheCheck) {
  ExtrasHarness b("verify-silent");
  const std::string path = b.h.scratch.Put("bytes.zqb",
                                           ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/examples/bytes.zqb"));
  ASSERT_EQ(b.Start({path}), StartResult::kRun);
  ASSERT_TRUE(b.h.app->OnCommand(c::kVerifyWrites));
  // The write's exchanges: identification, lock and polls, 64 selects and writes, save, unlock;
  // the read-back then gets its identification and a few units before the calculator goes quiet.
  b.calculator.Faults().silentAfter = 200;
  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkWrite));
  EXPECT_EQ(b.readBacks, 1);
  ASSERT_EQ(b.h.prompts.messages.size(), 1u);
  EXPECT_EQ(b.h.prompts.messages[0].text, Cp("Запись не подтверждена: записанное не удалось считать обратно"_cp));
}

TEST(VerifiedWriteTest, AReadBackReplyThatIsNotTheUnitFailsTheCheck) {
  // An error reply with code 0 passes for success; with zeros behind its code it is as long as a
  // block, or longer: no block came back, which is no byte found different.
  for (int pad : {63, 100}) {
    SCOPED_TRACE(pad);
    ExtrasHarness b("verify-not-a-unit-" + std::to_string(pad));
    const std::string path = b.h.scratch.Put("bytes.zqb",
                                             ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/examples/bytes.zqb"));
    ASSERT_EQ(b.Start({path}), StartResult::kRun);
    ASSERT_TRUE(b.h.app->OnCommand(c::kVerifyWrites));
    sim::SimFaults& faults = b.calculator.Faults();
    faults.errorCommand = kCommandAsk, faults.errorB = kAreaBinary, faults.errorC = kSubUnit, faults.errorCode = 0;
    faults.padReplies = pad;
    ASSERT_TRUE(b.h.app->OnCommand(c::kLinkWrite));
    EXPECT_EQ(b.readBacks, 1);
    ASSERT_EQ(b.h.prompts.messages.size(), 1u);
    EXPECT_EQ(b.h.prompts.messages[0].text, Cp("Запись не подтверждена: записанное не удалось считать обратно"_cp));
  }
}

TEST(ExchangeLogTest, AReadFromTheWindowIsLoggedDecoded) {
  ExtrasHarness b("exchange-log");
  ASSERT_EQ(b.Start(), StartResult::kRun);
  ASSERT_TRUE(b.h.app->OnCommand(c::kExchangeLog));
  b.line.ClearRequests();
  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkRead));
  ASSERT_EQ(b.h.app->Document().kind, kKindDecimal);

  const std::string log = ReadWholeFile(b.h.app->ExchangeLogPath());
  auto count = [&log](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  // One entry per request the calculator received, each with its decoded reply.
  EXPECT_EQ(count(" request 00 05 "), b.line.Requests().size());
  EXPECT_EQ(count("select decimal registers unit "), 125u);
  EXPECT_EQ(count("read decimal registers unit, 0 payload bytes"), 125u);
  EXPECT_NE(log.find("select decimal registers unit 124, 1 payload byte\n"), std::string::npos);
  EXPECT_EQ(count("checksum good, result 0 good\n"), b.line.Requests().size());

  // Switched off: the next read adds nothing.
  ASSERT_TRUE(b.h.app->OnCommand(c::kExchangeLog));
  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkRead));
  EXPECT_EQ(ReadWholeFile(b.h.app->ExchangeLogPath()), log);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// A program read from the calculator, decompiled with "Точная декомпиляция", one
// command changed, compiled and written back: a second read differs from the
// first in that command's cell alone, though the page holds what the ordinary
// text does not give back (a jump beyond the program, one into its own
// operand, an offset into the next page, codes that no command has).
TEST(ExactDecompileTest, OnlyTheChangedCellDiffersAfterTheWayBackToTheCalculator) {
  ExtrasHarness b("exact-window");
  b.readKind = 0;
  auto& program = b.calculator.Memory().program;
  const std::uint8_t cells[] = {0xF1, 0x12, 0x34, 0x51, 0x04, 0x5E, 0xB0, 0x45, 0x1F, 0xF0, 0xFF, 0x2B};
  for (std::size_t i = 0; i < 100; ++i) program[i] = i < sizeof cells ? cells[i] : static_cast<std::uint8_t>(i * 37);
  ASSERT_EQ(b.Start(), StartResult::kRun);
  ASSERT_TRUE(b.h.app->OnCommand(c::kExactDecompile));
  EXPECT_TRUE(b.h.app->UpdateCommand(c::kExactDecompile).checked);
  EXPECT_EQ(b.h.profile.ReadInt("Extras", "ExactDecompile", -1), 1);

  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkRead));
  ASSERT_EQ(b.h.app->Document().kind, kKindProgram);
  const std::string first(b.h.app->Document().image.View());
  ASSERT_EQ(first.size(), 201u);

  ASSERT_TRUE(b.h.app->OnCommand(c::kConvert));  // decompiled
  std::string text = b.h.view.Text();
  const std::size_t m5 = text.find("\tM 5\r\n");  // the command in cell 7
  ASSERT_NE(m5, std::string::npos) << text;
  text.replace(m5, 6, "\tM 6\r\n");
  b.h.view.Type(text);
  ASSERT_TRUE(b.h.app->OnCommand(c::kConvert));  // compiled
  ASSERT_TRUE(b.h.app->Document().compileContext.succeeded) << text;
  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkWrite));

  ASSERT_TRUE(b.h.app->OnCommand(c::kLinkRead));
  const std::string second(b.h.app->Document().image.View());
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t at = 0; at < first.size(); ++at) {
    if (at == 1 + 2 * 7) EXPECT_EQ(second[at], '\x46');
    else EXPECT_EQ(second[at], first[at]) << "file byte " << at;
  }
}

}  // namespace
}  // namespace zq
