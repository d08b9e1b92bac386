// Decompiling a program and compiling the text gives the program back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "core/FunctionRegisterReference.h"
#include "tests/decompiler/BuiltRegisters.h"
#include "core/InstructionTable.h"
#include "core/NibbleNumber.h"
#include "core/Stores.h"
#include "decompiler/Decompile.h"

namespace zq {
namespace {

// A program as the compiler could have made it, with the marks that compiling
// its decompiled text must give back.
struct Generated {
  std::unique_ptr<CellStore> cells = std::make_unique<CellStore>();
  std::vector<int> expectedMark;  // per address of the program
  int lo = 0;
  int hi = 0;
};

// Operand numbers whose packed byte is itself a referring code (51h, 53h,
// 57h..59h) would, read on its own, add a reference of its own to whatever
// follows; a generated program leaves them out, so that every reference is
// one the generator made.
bool ReadsAsReferringCode(int n) { return n == 51 || n == 53 || (n >= 57 && n <= 59); }

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  int CleanNumber(int low, int high) {
    for (;;) {
      const int n = Uniform(low, high);
      if (!ReadsAsReferringCode(n)) return n;
    }
  }
  // A register 0..9999 (or 9000..9999) whose two bytes are both clean.
  int CleanRegister(int firstPage) { return 100 * CleanNumber(firstPage, 99) + CleanNumber(0, 99); }

  Generated Program(int startPage, int pageCount) {
    Generated g;
    g.lo = 100 * startPage;
    g.hi = 100 * (startPage + pageCount);
    CellStore& store = *g.cells;
    store.cells.fill(0x54);  // outside the program: K NOP
    store.startPage = startPage;
    store.pageCount = pageCount;
    g.expectedMark.assign(static_cast<std::size_t>(g.hi - g.lo), 0);
    auto set = [&](int address, int value, int mark) {
      store.cells[static_cast<std::size_t>(address)] = value;
      g.expectedMark[static_cast<std::size_t>(address - g.lo)] = mark;
    };

    // Lay the items out first; jumps get their targets once every cell is known.
    struct Jump {
      int code;  // address of the command
      OperandKind kind;
    };
    std::vector<Jump> jumps;
    std::vector<std::pair<int, int>> commands;  // address, operand count
    const InstructionTable& table = Instructions();
    for (int p = g.lo; p < g.hi;) {
      const int roll = Uniform(0, 99);
      if (roll < 10) {  // a run of hex data
        for (int n = Uniform(1, 25); n > 0 && p < g.hi; --n) set(p++, 0x100 + Uniform(0, 255), 1);
        continue;
      }
      if (roll < 14) {  // text data, entered again as a hex byte
        set(p++, 0x200 + Uniform(0, 255), 1);
        continue;
      }
      if (roll < 16) {  // an undefined mark, entered again as a hex byte
        set(p++, 0x100 * Uniform(3, 40) + Uniform(0, 255), 1);
        continue;
      }
      const int code = Uniform(0, 255);
      const Instruction& instruction = table[static_cast<std::size_t>(code)];
      const int n = instruction.operandCount;
      if (p + n >= g.hi) continue;  // does not fit before the end: roll again
      const bool unassigned = instruction.keyName[0] == '?';
      set(p, code, unassigned ? 1 : 0);  // an unassigned code comes back as a data byte
      switch (instruction.operandKind) {
        case OperandKind::None: break;
        case OperandKind::PageAddress:
        case OperandKind::FullAddress: jumps.push_back({p, instruction.operandKind}); break;
        case OperandKind::ShortRegister: set(p + 1, PackNibbleNumber(CleanNumber(0, 99)), 0); break;
        case OperandKind::LongRegister: {
          const int reg = CleanRegister(Uniform(0, 1) ? 90 : 0);
          const TwoBytes bytes = PackTwoByteNumber(reg);
          set(p + 1, bytes.high, 0);
          set(p + 2, bytes.low, 0);
          break;
        }
      }
      commands.emplace_back(p, n);
      p += 1 + n;
    }

    std::vector<int> cleanPages;  // pages whose number packs into a clean byte
    for (int page = startPage; page < startPage + pageCount; ++page)
      if (!ReadsAsReferringCode(page)) cleanPages.push_back(page);
    std::vector<char> targeted(static_cast<std::size_t>(g.hi - g.lo + 2), 0);
    for (const Jump& jump : jumps) {
      int target = 0;
      if (jump.kind == OperandKind::PageAddress) {
        const int page = (jump.code + 1) / 100;  // the page of the operand byte
        const int offset = CleanNumber(0, 99);
        target = 100 * page + offset;
        set(jump.code + 1, PackNibbleNumber(offset), 0);
      } else {
        target = 100 * cleanPages[static_cast<std::size_t>(Uniform(0, static_cast<int>(cleanPages.size()) - 1))] +
                 CleanNumber(0, 99);
        const TwoBytes bytes = PackTwoByteNumber(target);
        set(jump.code + 1, bytes.high, 0);
        set(jump.code + 2, bytes.low, 0);
      }
      targeted[static_cast<std::size_t>(target - g.lo)] = 1;
    }
    // A command with a label inside it comes back as a data byte and its
    // operand bytes as commands of their own.
    for (auto [address, n] : commands) {
      bool inside = false;
      for (int k = 1; k <= n; ++k) inside = inside || targeted[static_cast<std::size_t>(address + k - g.lo)];
      if (inside) g.expectedMark[static_cast<std::size_t>(address - g.lo)] = 1;
    }
    return g;
  }

 private:
  std::mt19937 random_;
};

void ExpectRoundTrip(const Generated& g, const std::string& what) {
  const std::string text = Decompile(*g.cells, "roundtrip", Registers());
  auto context = std::make_unique<CompileContext>();
  auto compiled = std::make_unique<CellStore>();
  CompileDocument(*context, text, *compiled);
  ASSERT_TRUE(context->succeeded) << what << ": first message " << context->messages.front().code << " in line "
                                  << context->messages.front().line;
  EXPECT_EQ(compiled->startPage, g.cells->startPage) << what;
  EXPECT_EQ(compiled->pageCount, g.cells->pageCount) << what;
  int mismatches = 0;
  for (int p = g.lo; p < g.hi && mismatches < 5; ++p) {
    const std::int32_t original = g.cells->cells[static_cast<std::size_t>(p)];
    const std::int32_t back = compiled->cells[static_cast<std::size_t>(p)];
    const int mark = g.expectedMark[static_cast<std::size_t>(p - g.lo)];
    if ((back & 0xFF) != (original & 0xFF) || back / 256 != mark) {
      ++mismatches;
      ADD_FAILURE() << what << ": cell " << p << " was " << std::hex << original << ", came back " << back
                    << ", expected mark " << mark;
    }
  }
}

TEST(RoundTrip, RandomProgramsCompileBackToTheSameBytes) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Generator generator(seed);
    const int pageCount = generator.Uniform(1, 3);
    int startPage = generator.Uniform(0, 100 - pageCount);
    if (startPage >= 51 && startPage <= 59) startPage = 60;  // keep a page full jumps can reach cleanly
    ExpectRoundTrip(generator.Program(startPage, pageCount), "seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

TEST(RoundTrip, WholeProgramMemory) {
  Generator generator(4242);
  ExpectRoundTrip(generator.Program(0, 100), "100 pages");
}

}  // namespace
}  // namespace zq
