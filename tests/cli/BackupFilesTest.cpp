// backup.ini read back as zq backup wrote it, and as an editor may have saved
// it since: with a byte-order mark in front, with CR LF line ends.
#include "cli/BackupFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace zq::cli {
namespace {

TEST(BackupFiles, AnIndexReadsAlikeWithAByteOrderMarkAndWindowsLineEnds) {
  BackupIndex index;
  index.calculator = "ZQ-SIM 0";
  index.date = "2024-05-06T07:08:09Z";
  index.port = 3;
  index.network = 7;
  index.checksums = {{"decimal.zqd", 0x1234ABCDu}, {"program.zqp", 0xFFFFFFFFu}};
  const std::string text = FormatBackupIndex(index);
  const std::string crlf = std::regex_replace(text, std::regex("\n"), "\r\n");
  for (const std::string& saved : {text, "\xEF\xBB\xBF" + text, crlf, "\xEF\xBB\xBF" + crlf}) {
    SCOPED_TRACE(saved.substr(0, 12));
    const std::optional<BackupIndex> read = ParseBackupIndex(saved);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->calculator, index.calculator);
    EXPECT_EQ(read->date, index.date);
    EXPECT_EQ(read->port, 3);
    EXPECT_EQ(read->network, 7);
    EXPECT_EQ(read->checksums, index.checksums);
  }
  EXPECT_FALSE(ParseBackupIndex("\xEF\xBB\xBF"));  // a mark alone is no index
}

}  // namespace
}  // namespace zq::cli
