// zq --trace FILE: each exchange of a read decoded, a bad checksum and a
// time-out shown as such; the log on stdout as without a trace.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#include <string>
#include <vector>

#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

#endif

TEST(Trace, ReadsDecodedWithBadChecksumAndTimeOut) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("trace");
  struct Row {
    std::vector<std::string> sim;
    int status;
    std::vector<std::string> parts;  // what the trace shows
  } rows[] = {
      {{"--bad-checksum"},
       1,
       {"COM1 request 00 00 04 00 10 00 00 14\n    net 0, ask identification text 0, 0 payload bytes\n",
        "  reply 00 00 0C 00 10 00 00 5A 51 2D 53 49 4D 20 30 2E\n"
        "    net 0, kind 16, 8 payload bytes, checksum bad, result bad reply\n"}},
      {{"--silent"}, 1, {"ask identification text 0", "  reply none: time-out\n"}},
      {{},
       0,
       {"checksum good, result 0 good\n", "select binary registers unit 63", "read binary registers unit",
        "64 payload bytes, checksum good"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.sim));
    ZqsimProcess sim(row.sim);
    const std::string trace = folder.File("trace.txt");
    std::remove(trace.c_str());
    const std::vector<std::string> args = {"read",     "--kind", "B", "-o",        folder.File("b.zqb"), "--device",
                                           sim.Path(), "--net",  "0", "--profile", folder.Profile()};
    std::vector<std::string> traced = args;
    traced.insert(traced.end(), {"--trace", trace});
    ZqRun run = RunZq(traced);
    EXPECT_EQ(run.status, row.status);
    const std::string text = ReadWholeFile(trace);
    for (const std::string& part : row.parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    if (row.sim.empty()) {
      EXPECT_EQ(Count(text, " request "), Count(text, "  reply ")) << "one reply line for each request";
      EXPECT_EQ(run.out, RunZq(args).out);  // the log lines as without a trace
    } else {
      EXPECT_EQ(Count(text, " request "), 1u) << text;  // the read stops at the first answer it cannot use
    }
  }
  EXPECT_EQ(
      RunZq({"read", "--kind", "B", "-o", folder.File("b.zqb"), "--trace", folder.File("no/such/t.txt")}).status,
      kUsageError);
#endif
}

}  // namespace
}  // namespace zq::cli
