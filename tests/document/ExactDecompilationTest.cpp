// The exact decompilation compiles back into the program it came from.
#include "document/ExactDecompilation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "core/FunctionRegisterReference.h"
#include "core/InstructionTable.h"
#include "core/NibbleNumber.h"
#include "core/ProgramCells.h"
#include "decompiler/Decompile.h"

namespace zq {
namespace {

const FunctionRegisterReference& Registers() {
  static const auto* registers = [] {
    auto* built = new FunctionRegisterReference;
    built->BuildRegisterReference();
    return built;
  }();
  return *registers;
}

// The program file of the cells, as zq compile and the window write it.
std::string ProgramFile(CellStore cells) {
  cells.startPage = std::clamp(cells.startPage, 0, 99);
  cells.pageCount = std::clamp(cells.pageCount, 0, 100 - cells.startPage);
  FileImage image = FileImage::Lean();
  StoreProgramCells(cells, image);
  return std::string(image.View());
}

struct RoundTrip {
  ExactSource source;
  std::string program;   // the file of the program decompiled
  std::string compiled;  // the file of what its exact text compiles into
  std::vector<Message> messages;
};

// Decompiles exactly, then compiles the text on its own: not through the
// decompilation's own check, which is under test too.
RoundTrip DecompileAndCompile(const CellStore& cells) {
  RoundTrip trip{DecompileExact(cells, "t", Registers()), ProgramFile(cells), {}, {}};
  auto context = std::make_unique<CompileContext>();
  auto compiled = std::make_unique<CellStore>();
  CompileDocument(*context, trip.source.text, *compiled);
  trip.compiled = ProgramFile(*compiled);
  trip.messages = context->messages;
  return trip;
}

// Where two program files first differ, as the cell and which of its bytes,
// with the text's lines about that cell; empty when they agree.
std::string FirstDifference(const RoundTrip& trip) {
  if (trip.compiled == trip.program) return {};
  std::size_t at = 0;
  while (at < trip.compiled.size() && at < trip.program.size() && trip.compiled[at] == trip.program[at]) ++at;
  if (at == 0 || at >= std::min(trip.compiled.size(), trip.program.size()))
    return "sizes " + std::to_string(trip.program.size()) + " and " + std::to_string(trip.compiled.size());
  const int cell = 100 * static_cast<unsigned char>(trip.program[0]) + static_cast<int>((at - 1) / 2);
  std::size_t line = std::string::npos;
  for (int back = 0; back < 8 && line == std::string::npos; ++back)
    line = trip.source.text.find(std::to_string(cell - back));
  return "cell " + std::to_string(cell) + (at % 2 ? " byte" : " mark") + "\n" +
         (line == std::string::npos ? std::string() : trip.source.text.substr(line, 300));
}

// The first message of the compilation with the line of the text it is about.
std::string FirstMessage(const RoundTrip& trip) {
  if (trip.messages.empty()) return {};
  const Message& m = trip.messages.front();
  std::size_t at = 0;
  for (int line = 1; line < m.line && at != std::string::npos; ++line) at = trip.source.text.find('\n', at) + 1;
  const std::string text =
      at == std::string::npos ? "" : trip.source.text.substr(at, trip.source.text.find('\r', at) - at);
  return "message " + std::to_string(m.code) + " " + m.text + " in line " + std::to_string(m.line) + ": " + text;
}

// The bytes .TEXT can write as text cells: the escapes, the printable
// characters but ";", and the letters of the calculator's code page that
// cp1251 letters turn into.
bool TextWritable(int b) {
  return b == 0 || b == 9 || b == 10 || b == 13 || (b >= 0x20 && b <= 0x7F && b != ';') || (b >= 0x80 && b <= 0xAF) ||
         (b >= 0xE0 && b <= 0xF1);
}

bool Unassigned(int code) { return Instructions()[static_cast<std::size_t>(code)].keyName[0] == '?'; }

class ImageGenerator {
 public:
  explicit ImageGenerator(unsigned seed) : random_(seed) {}
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // A program of any start page and length: commands, jumps and calls to
  // anywhere (into operand bytes and data, out of the program), registers, hex
  // and text data anywhere, and operand bytes no compiler writes. With
  // `writableOnly`, every cell is one the language can write with its mark.
  std::unique_ptr<CellStore> Image(bool writableOnly) {
    auto cells = std::make_unique<CellStore>();
    for (auto& c : cells->cells) c = Uniform(0, 767);  // whatever an earlier program left
    const int start = Uniform(0, 99);
    const int count = Uniform(1, 100 - start);
    cells->startPage = start;
    cells->pageCount = count;
    lo_ = 100 * start;
    hi_ = 100 * (start + count);
    const int dataShare = Uniform(0, 60);  // some programs mostly data, some mostly code
    for (int p = lo_; p < hi_;) p += Cell(*cells, p, dataShare, writableOnly);
    if (writableOnly) MarkCutOffCommands(*cells);
    return cells;
  }

 private:
  int Cell(CellStore& cells, int p, int dataShare, bool writableOnly) {
    auto set = [&cells](int a, int v) {
      if (a < kCellCount) cells.cells[static_cast<std::size_t>(a)] = v;
    };
    const int r = Uniform(0, 99);
    if (r < dataShare / 2) {
      set(p, 256 + Uniform(0, 255));
      return 1;
    }
    if (r < dataShare) {
      int b = Uniform(0, 255);
      while (writableOnly && !TextWritable(b)) b = Uniform(0, 255);
      set(p, 512 + b);
      return 1;
    }
    if (!writableOnly && r == 99) {
      set(p, 768 + Uniform(0, 3 * 256));  // an undefined mark
      return 1;
    }
    static constexpr int kPageJumps[] = {0x51, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E};
    static constexpr int kFullJumps[] = {0xF1, 0xF3, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE};
    const int kind = Uniform(0, 9);
    if (kind < 3) {  // a jump on its page, or into the next with hexadecimal offsets
      set(p, kPageJumps[Uniform(0, 9)]);
      // An offset into the page after the last one reaches no cell: with a
      // code that only an operand writes behind it, neither comes back marked.
      if (writableOnly && (p + 1) / 100 == 99) set(p + 1, PackNibbleNumber(Uniform(0, 99)));
      else set(p + 1, Uniform(0, 9) == 0 ? AnyOperand(writableOnly) : PackNibbleNumber(Uniform(0, 165)));
      return 2;
    }
    if (kind < 5) {  // a long jump, mostly into the program
      const int target = Uniform(0, 3) == 0 ? Uniform(0, 9999) : Uniform(lo_, hi_ - 1);
      set(p, kFullJumps[Uniform(0, 9)]);
      set(p + 1, Uniform(0, 9) == 0 ? AnyOperand(writableOnly) : PackDecimalByte(target / 100));
      set(p + 2, PackDecimalByte(target % 100));
      return 3;
    }
    if (kind == 5) {  // registers, short and long
      const bool isLong = Uniform(0, 1) == 0;
      static constexpr int kShortRegisters[] = {0x4F, 0x6F, 0x7F, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF, 0xEF};
      set(p, isLong ? (Uniform(0, 1) == 0 ? 0xF4 : 0xF6) : kShortRegisters[Uniform(0, 9)]);
      set(p + 1, isLong ? PackDecimalByte(Uniform(0, 99)) : PackNibbleNumber(Uniform(0, 165)));
      if (isLong) set(p + 2, PackDecimalByte(Uniform(0, 99)));
      return isLong ? 3 : 2;
    }
    int b = Uniform(0, 255);
    while (writableOnly && Unassigned(b)) b = Uniform(0, 255);
    set(p, b);
    return 1;
  }

  // An operand byte that no compiler writes as an operand: on its own, when the
  // command is written apart from it, only a command code that exists comes
  // back with its mark.
  int AnyOperand(bool writableOnly) {
    int b = Uniform(0, 255);
    while (writableOnly && Unassigned(b)) b = Uniform(0, 255);
    return b;
  }

  // A command whose operand bytes would lie past the program's end cannot be
  // written without growing the program: the last cells hold data instead.
  void MarkCutOffCommands(CellStore& cells) const {
    for (int p = std::max(lo_, hi_ - 2); p < hi_; ++p) {
      std::int32_t& c = cells.cells[static_cast<std::size_t>(p)];
      if (c < 256 && p + Instructions()[static_cast<std::size_t>(c)].operandCount >= hi_) c += 256;
    }
  }

  std::mt19937 random_;
  int lo_ = 0;
  int hi_ = 0;
};

TEST(ExactDecompilation, RandomImagesOfWritableCellsComeBackWhole) {
  ImageGenerator generator(20240611);
  for (int i = 0; i < 1500; ++i) {
    auto cells = generator.Image(true);
    SCOPED_TRACE("image " + std::to_string(i));
    RoundTrip trip = DecompileAndCompile(*cells);
    ASSERT_EQ(FirstMessage(trip), "");
    EXPECT_TRUE(trip.source.unmarkedCells.empty());
    ASSERT_EQ(FirstDifference(trip), "");
  }
}

TEST(ExactDecompilation, RandomImagesOfAnyCellsKeepEveryByteAndNameTheCellsLosingTheirMark) {
  ImageGenerator generator(7);
  for (int i = 0; i < 1500; ++i) {
    auto cells = generator.Image(false);
    SCOPED_TRACE("image " + std::to_string(i));
    RoundTrip trip = DecompileAndCompile(*cells);
    ASSERT_EQ(FirstMessage(trip), "");
    ASSERT_EQ(trip.compiled.size(), trip.program.size());
    const std::vector<int>& unmarked = trip.source.unmarkedCells;
    const int lo = 100 * cells->startPage;
    for (std::size_t at = 1; at < trip.program.size(); ++at) {
      const int cell = lo + static_cast<int>((at - 1) / 2);
      const bool markByte = at % 2 == 0;
      if (markByte && std::binary_search(unmarked.begin(), unmarked.end(), cell)) {
        // Hex data never needs to lose its mark.
        ASSERT_NE(trip.program[at], '\x01') << "cell " << cell;
        continue;
      }
      ASSERT_EQ(trip.compiled[at], trip.program[at]) << "cell " << cell << (markByte ? " mark" : " byte");
    }
    if (!unmarked.empty()) {
      EXPECT_NE(trip.source.text.find(std::to_string(unmarked.front())), std::string::npos);
      EXPECT_NE(trip.source.text.find("Разметка не записывается"_cp), std::string::npos);
    }
  }
}

// Each form that the ordinary decompilation gets wrong, in the smallest program.
TEST(ExactDecompilation, FormsThatReproduce) {
  struct Case {
    const char* name;
    int startPage;
    std::vector<int> cells;  // from the start page on
    const char* expectedLine;
  };
  const Case cases[] = {
      {"jump out of the program as a number", 3, {0xF1, 0x12, 0x34}, "\tP GOTO 1234\t;"},
      {"page offset into the next page", 3, {0x51, 0xB0}, ".OPT 1\r\n"},
      {"short register above 99", 0, {0x4F, 0xA5}, "\tP M 105\r\n"},
      {"text cell",
       0,
       {512 + 'a', 512 + '"', 512 + 0x0D, 512 + 0x9F},
       "\t.TEXT \"a\"\r\n\t.TEXT \"\\\"\"\r\n\t.TEXT \"\\r\"\r\n\t.TEXT \"\xDF\"\r\n"},
      {"jump into its own operand", 0, {0x51, 0x01}, "A1 .EQU 1\t;"},
      {"code only an operand writes", 0, {0x101, 0xF0, 0x1FF}, "\tP M 150\t;"},
      {"operand byte no compiler writes", 0, {0xF1, 0x1A, 0x00}, "\tP GOTO 0\t; "},
      {"data in the operand", 0, {0x51, 0x105}, "\t.ORG 1"},
      {"command cut off by the end", 0, std::vector<int>(100, 0x0D), "\tP M 51\t;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cells = std::make_unique<CellStore>();
    cells->cells.fill(0x1FF);
    cells->startPage = c.startPage;
    cells->pageCount = 1;
    for (std::size_t i = 0; i < c.cells.size(); ++i) cells->cells[100 * c.startPage + i] = c.cells[i];
    if (c.cells.size() == 100) cells->cells[99] = 0x51;
    RoundTrip trip = DecompileAndCompile(*cells);
    EXPECT_NE(trip.source.text.find(c.expectedLine), std::string::npos) << trip.source.text;
    EXPECT_TRUE(trip.messages.empty());
    EXPECT_EQ(FirstDifference(trip), "");
    EXPECT_TRUE(trip.source.unmarkedCells.empty());
  }
}

TEST(ExactDecompilation, CellsNoStatementWritesWithTheirMarkComeBackAsBytes) {
  auto cells = std::make_unique<CellStore>();
  cells->cells.fill(0x1FF);
  cells->startPage = 2;
  cells->pageCount = 1;
  cells->cells[200] = 0x3A5;       // an undefined mark
  cells->cells[201] = 512 + ';';   // a text ";" ends the line it would stand on
  cells->cells[202] = 512 + 0x05;  // .TEXT writes control characters as blanks
  cells->cells[203] = 0x1F;        // no command has this code
  cells->cells[205] = 0xF0;        // no command has this code, and no operand is written before it
  cells->cells[204] = 0xF1;
  RoundTrip trip = DecompileAndCompile(*cells);
  EXPECT_EQ(trip.source.unmarkedCells, (std::vector<int>{200, 201, 202, 203, 205}));
  EXPECT_NE(trip.source.text.find("ячейки 200-203, 205\r\n"_cp), std::string::npos) << trip.source.text;
  EXPECT_TRUE(trip.messages.empty());
  for (std::size_t i = 1; i < trip.program.size(); i += 2) EXPECT_EQ(trip.compiled[i], trip.program[i]) << i;
}

TEST(ExactDecompilation, OrdinaryFormsStayWhereTheyReproduce) {
  auto cells = std::make_unique<CellStore>();
  cells->cells.fill(0x1FF);
  cells->startPage = 0;
  cells->pageCount = 1;
  const int program[] = {0x40, 0x51, 0x00, 0x101, 0x102, 0xF6, 0x90, 0x00};
  std::copy(std::begin(program), std::end(program), cells->cells.begin());
  const std::string ordinary = Decompile(*cells, "t", Registers());
  const ExactSource exact = DecompileExact(*cells, "t", Registers());
  EXPECT_EQ(exact.text, ordinary);
}

TEST(ExactDecompilation, TheCheckNamesTheFirstCellThatDoesNotComeBack) {
  auto cells = std::make_unique<CellStore>();
  cells->cells.fill(0x1FF);
  cells->startPage = 1;
  cells->pageCount = 1;
  cells->cells[100] = 0x40;
  cells->cells[101] = 0x41;
  const std::string text = ".ORG 100\r\nM0\r\nM2\r\n.DB 0FFh\r\n.PAGE\r\n";
  auto mismatch = CompareCompiled(*cells, text, {}, false);
  ASSERT_TRUE(mismatch);
  EXPECT_EQ(mismatch->what, ExactMismatch::What::Cell);
  EXPECT_EQ(mismatch->cell, 101);
  EXPECT_EQ(DescribeMismatch(*mismatch), "cell 101 holds 41h in the program, 42h compiled from the text");

  EXPECT_EQ(CompareCompiled(*cells, ".ORG 100\r\nM0\r\nM1\r\n.ORG 200\r\nM0\r\n", {}, false)->what,
            ExactMismatch::What::PageCount);
  EXPECT_EQ(CompareCompiled(*cells, ".ORG 100\r\nM0\r\nM1\r\nGOTO X\r\n", {}, false)->what,
            ExactMismatch::What::Message);
  EXPECT_FALSE(CompareCompiled(*cells, ".ORG 100\r\nM0\r\nM1\r\n", {}, false));
  // A cell named as losing its mark is compared by its byte.
  EXPECT_FALSE(CompareCompiled(*cells, ".ORG 100\r\nM0\r\n.DB 41h\r\n", {101}, false));
}

TEST(ExactDecompilation, EmptyProgramSaysItsStartPageIsLost) {
  auto cells = std::make_unique<CellStore>();
  cells->startPage = 5;
  cells->pageCount = 0;
  ExactDecompilation result = DecompileExactChecked(*cells, "t", Registers());
  EXPECT_TRUE(result.source.startPageLost);
  EXPECT_FALSE(result.mismatch);
  cells->startPage = 99;
  EXPECT_FALSE(DecompileExactChecked(*cells, "t", Registers()).source.startPageLost);
}

// Random sources, most of which compile without a message: commands, jumps to
// labels before and after and to numbers, registers, data, text, digits,
// addresses as data and origins. The generator follows the address so that
// its jumps on a page stay on it.
class SourceGenerator {
 public:
  explicit SourceGenerator(unsigned seed) : random_(seed) {}
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Source() {
    std::vector<int> labels;  // addresses of L0, L1, ...
    int forward = 0;          // F0 .. F(forward - 1) are used and defined at the end
    int address = Uniform(0, 9) == 0 ? 0 : 100 * Uniform(0, 98) + Uniform(0, 99);
    const bool hex = Uniform(0, 1) == 0;
    std::string text = hex ? ".OPT 1\r\n" : "";
    text += ".ORG " + std::to_string(address) + "\r\n";
    auto pick = [this](int count) { return Uniform(0, count - 1); };
    const int lines = Uniform(1, 300);
    for (int line = 0; line < lines && address < 9900; ++line) {
      const int r = Uniform(0, 19);
      if (r < 3) {
        text += "L" + std::to_string(labels.size()) + ":";
        labels.push_back(address);
      }
      text += '\t';
      if (r < 8) {
        int code = Uniform(0, 255);
        while (Instructions()[static_cast<std::size_t>(code)].keyName[0] == '?' ||
               Instructions()[static_cast<std::size_t>(code)].operandKind != OperandKind::None)
          code = Uniform(0, 255);
        text += Instructions()[static_cast<std::size_t>(code)].latinName;
        address += 1;
      } else if (r < 11) {
        const int page = (address + 1) / 100;
        std::vector<int> near;
        for (std::size_t k = 0; k < labels.size(); ++k)
          if (labels[k] / 100 == page) near.push_back(static_cast<int>(k));
        text += Uniform(0, 1) == 0 ? "GOTO " : "F L0 ";
        if (!near.empty() && Uniform(0, 1) == 0)
          text += "L" + std::to_string(near[static_cast<std::size_t>(pick(static_cast<int>(near.size())))]);
        else text += std::to_string(std::min(9999, 100 * page + Uniform(0, hex ? 165 : 99)));
        address += 2;
      } else if (r < 13) {
        text += "P GSB ";
        if (Uniform(0, 1) == 0) text += "F" + std::to_string(forward++);
        else if (!labels.empty() && Uniform(0, 1) == 0)
          text += "L" + std::to_string(pick(static_cast<int>(labels.size())));
        else text += std::to_string(Uniform(0, 9999));
        address += 3;
      } else if (r < 14) {
        text += "PP RM " + std::to_string(Uniform(0, 9999));
        address += 3;
      } else if (r < 15) {
        text += "PK GOTO " + std::to_string(Uniform(0, hex ? 165 : 99));
        address += 2;
      } else if (r < 17) {
        const int n = Uniform(1, 11);
        text += ".DB ";
        for (int k = 0; k < n; ++k) text += (k ? ", " : "") + std::to_string(Uniform(0, 255));
        address += n;
      } else if (r < 18) {
        text += ".TEXT \"Ab c\\n\xC0\"";
        address += 6;
      } else if (r < 19) {
        const int n = Uniform(0, 999);
        text += ".NUM " + std::to_string(n);
        address += static_cast<int>(std::to_string(n).size());
      } else if (!labels.empty() && Uniform(0, 1) == 0) {
        text += ".DA L" + std::to_string(pick(static_cast<int>(labels.size())));
        address += 2;
      } else {
        address = 100 * (address / 100 + 1) + Uniform(0, 50);
        if (address >= 9900) break;
        text += ".ORG " + std::to_string(address);
      }
      text += "\r\n";
    }
    for (int k = 0; k < forward; ++k) text += "F" + std::to_string(k) + ": RTN\r\n";
    return text;
  }

 private:
  std::mt19937 random_;
};

TEST(ExactDecompilation, ProgramsCompiledFromRandomSourcesComeBackWhole) {
  SourceGenerator generator(99);
  int clean = 0;
  for (int i = 0; i < 2500; ++i) {
    const std::string source = generator.Source();
    auto context = std::make_unique<CompileContext>();
    auto cells = std::make_unique<CellStore>();
    CompileDocument(*context, source, *cells);
    if (!context->messages.empty()) continue;
    ++clean;
    SCOPED_TRACE(source);
    RoundTrip trip = DecompileAndCompile(*cells);
    ASSERT_EQ(FirstMessage(trip), "");
    EXPECT_TRUE(trip.source.unmarkedCells.empty());
    ASSERT_EQ(FirstDifference(trip), "");
  }
  // Most sources compile clean; otherwise the round trips above prove little.
  EXPECT_GT(clean, 1500);
}

TEST(ExactDecompilation, EveryExampleProgramComesBackWhole) {
  namespace fs = std::filesystem;
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(ZQ_SOURCE_DIR) / "examples")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".zqp" && extension != ".zql") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto cells = std::make_unique<CellStore>();
    if (extension == ".zqp") {
      FileImage image = FileImage::Lean(bytes);
      LoadProgramCells(image, *cells);
    } else {
      auto context = std::make_unique<CompileContext>();
      CompileDocument(*context, bytes, *cells);
      ASSERT_TRUE(context->messages.empty());
    }
    ++programs;
    RoundTrip trip = DecompileAndCompile(*cells);
    EXPECT_TRUE(trip.messages.empty());
    EXPECT_EQ(FirstDifference(trip), "");
    EXPECT_FALSE(DecompileExactChecked(*cells, "t", Registers()).mismatch);
  }
  EXPECT_GE(programs, 3);
}

}  // namespace
}  // namespace zq
