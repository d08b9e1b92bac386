// No source, however long, malformed or binary, crashes the compiler or
// writes outside the cells; every table keeps its limit.
#include <gtest/gtest.h>

#include <random>

#include "compiler/CompileReport.h"
#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

void ExpectWithinLimits(const Compiled& c) {
  EXPECT_LE(c.context->messages.size(), static_cast<std::size_t>(kMessageCapacity));
  EXPECT_LE(c.context->labels.size(), static_cast<std::size_t>(kSymbolCapacity));
  EXPECT_LE(c.context->identifiers.size(), static_cast<std::size_t>(kSymbolCapacity));
  EXPECT_LE(c.context->address, kCellCount);
  EXPECT_GE(c.cells->startPage, 0);
  EXPECT_LE(c.cells->startPage, 100);
  for (const Message& m : c.context->messages) EXPECT_LE(m.text.size(), kMessageArgumentLength);
}

TEST(Robustness, RandomBytesAndRandomStatements) {
  std::mt19937 random(12345);
  const std::string_view pieces[] = {
      ".ORG ",  ".DB ", ".DW ",  ".DWB ", ".TEXT \"", ".NUM ", ".NUMD ", ".FORM ", ".JM ",  ".BASE", ".PAGE", "GOTO ",
      "PGOTO ", "P M ", "L",     ":",     ",",        "\"",    "\\",     ";",      " ",     "\t",    "9999",  "0FFh",
      "-",      "E",    ".EQU ", "\r",    "\n",       "\xFF",  "\x00",   "ZZ",     "65536", ".ENDP"};
  for (int round = 0; round < 200; ++round) {
    std::string source;
    int length = static_cast<int>(random() % 4000);
    for (int i = 0; i < length; ++i) {
      if (random() % 3 == 0) source.push_back(static_cast<char>(random() % 256));
      else source += pieces[random() % std::size(pieces)];
    }
    Compiled c = Compile(source);
    ExpectWithinLimits(c);
    for (int page = 0; page <= 5; ++page)
      EXPECT_LE(BuildReport(*c.context, *c.cells, page).text.size(), kReportTextCapacity);
  }
}

TEST(Robustness, HugeLinesAndFullMemory) {
  // A line of a megabyte, a program that runs past the last cell, and a
  // text of nothing but separators.
  Compiled huge = Compile(std::string(1 << 20, 'M') + "\n" + std::string(1 << 20, '"'));
  ExpectWithinLimits(huge);
  std::string full;
  for (int i = 0; i < 12000; ++i) full += "PGOTO 1234\n";
  Compiled over = Compile(full);
  ExpectWithinLimits(over);
  EXPECT_EQ(over.cells->pageCount, 100);
  EXPECT_EQ(over.context->messages.size(), static_cast<std::size_t>(kMessageCapacity));
  ExpectWithinLimits(Compile(std::string(100000, '\n') + std::string(100000, ',')));
}

}  // namespace
}  // namespace zq::test
