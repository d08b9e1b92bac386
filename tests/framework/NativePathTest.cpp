// Path bytes against the file system: a name outside ASCII is the same name
// on the disk, in a listing of its folder and when read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/FileIo.h"
#include "framework/NativePath.h"
#include "tests/support/ScratchFolder.h"

namespace zq::framework {
namespace {

TEST(NativePathTest, NamesOutsideAsciiReachTheDiskAsTheyAre) {
  ScratchFolder folder("zq-names");
  const std::string name = "Программа ё.zqd";  // UTF-8, as a terminal or the window hands it over
  const std::string path = folder.Path(name);
  EXPECT_EQ(PathBytes(NativePath(path)), path);
  ASSERT_TRUE(WriteFileAtomically(path, "data"));
  EXPECT_EQ(ReadFilePrefix(path, 100), "data");

  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Dir()))
    listed.push_back(PathBytes(entry.path().filename()));
  EXPECT_EQ(listed, std::vector<std::string>{name});  // no temporary file left either
#ifdef _WIN32
  EXPECT_EQ(NativePath(name).native(), L"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430 \u0451.zqd");
#endif
}

TEST(NativePathTest, BytesThatAreNotUtf8) {
  const std::string cp1251 = "\xCF\xF0\xEE\xE3.zqp";  // "Прог.zqp" in cp1251
#ifdef _WIN32
  // The system's names are Unicode: such bytes cannot name a file, but they do not throw.
  EXPECT_EQ(NativePath(cp1251).native(), L"\uFFFD\uFFFD\uFFFD\uFFFD.zqp");
#else
  // A Linux name is bytes: they are never converted.
  EXPECT_EQ(NativePath(cp1251).native(), cp1251);
  EXPECT_EQ(PathBytes(NativePath(cp1251)), cp1251);
  ScratchFolder folder("zq-bytes");
  const std::string path = folder.Path(cp1251);
  ASSERT_TRUE(WriteFileAtomically(path, "x"));
  EXPECT_TRUE(std::filesystem::exists(folder.Dir() / cp1251));
#endif
}

#ifndef _WIN32
// A name relative to the current folder becomes the whole path, its bytes kept; "." parts go,
// ".." stays (a link on the way may lead elsewhere).
TEST(NativePathTest, ARelativeNameIsMadeAbsolute) {
  ScratchFolder folder("zq-absolute");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Dir());
  const std::string here = PathBytes(std::filesystem::current_path());
  const std::string cp1251 = "\xCF\xF0\xEE\xE3.zqp";
  struct Row {
    std::string given, absolute;
  } rows[] = {
      {"regs.zqd", here + "/regs.zqd"},
      {"./sub/./regs.zqd", here + "/sub/regs.zqd"},
      {"../regs.zqd", here + "/../regs.zqd"},
      {here + "/regs.zqd", here + "/regs.zqd"},
      {"", ""},
      {cp1251, here + "/" + cp1251},
  };
  for (const Row& r : rows) EXPECT_EQ(AbsolutePath(r.given), r.absolute) << r.given;
  std::filesystem::current_path(before);
}
#endif

}  // namespace
}  // namespace zq::framework
