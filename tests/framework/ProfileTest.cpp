/*
 * Checks IniProfile against real files in a scratch folder: what it reads from damaged or
 * hand-written text, and the exact bytes a write leaves behind. The usual path is to put bytes at
 * path_ with Put, run a profile on that path, and compare either the value read or the whole file
 * fetched by Get. Comparing whole files shows that line ends, comments and neighbouring sections
 * survive a write. The last test works on environment variables instead and restores them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/FileIo.h"
#include "framework/IniProfile.h"
#include "tests/support/ScratchFolder.h"

namespace zq::framework {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
 protected:
  void Put(const std::string& bytes) { WriteWholeFile(path_, bytes); }
  // The limit of 4 MiB must stay above the largest file a test writes, kMaxFileBytes plus a short
  // header, or the comparison there would see a cut text. A file that cannot be read gives
  // "<missing>", so it is not confused with an empty one.
  std::string Get() const { return ReadFilePrefix(path_, 1 << 22).value_or("<missing>"); }

  ScratchFolder scratch_{"zq-profile"};
  // Refers into scratch_, and path_ is built from it, so these three members must keep their order
  // of declaration.
  const fs::path& dir_ = scratch_.Dir();
  std::string path_ = (dir_ / "zq.ini").string();
};

TEST_F(ProfileTest, UnusableFilesGiveTheDefaults) {
  struct Case {
    const char* name;
    std::string bytes;  // empty name: no file at all
  };
  const Case cases[] = {
      {"missing", ""},
      {"empty", ""},
      {"garbage", std::string("\0\xFF\x01[[[=\r\r\n==\n", 14)},
      {"unclosed section", "[File\nIndex\n=3\n"},
      {"other section", "[Fil]\nIndex=3\n[Files]\nIndex=4\n"},
  };
  for (const Case& c : cases) {
    fs::remove(path_);
    // The case name decides here: "missing" leaves no file, while "empty" writes one of zero
    // bytes.
    if (std::string(c.name) != "missing") Put(c.bytes);
    IniProfile profile(path_);
    EXPECT_EQ(profile.ReadInt("File", "Index", 7), 7) << c.name;
    EXPECT_EQ(profile.ReadString("Font", "FaceName", "Courier"), "Courier") << c.name;
  }
  IniProfile folder(dir_.string());  // a folder cannot be read as a file
  EXPECT_EQ(folder.ReadInt("File", "Index", 5), 5);
  EXPECT_FALSE(folder.WriteInt("File", "Index", 2));
}

TEST_F(ProfileTest, ReadsValuesAsWrittenByHand) {
  Put("; settings\r\n"
      " [ font ] \r\n"
      "  facename =  Courier New  \r\n"
      "Height=-13\r\n"
      "Quoted=\" two blanks \"\r\n"
      "Trailing=12px\r\n"
      "Plus=+8\r\n"
      "Word=abc\r\n"
      "Huge=99999999999\r\n"
      "Height=20\r\n"
      "[Port]\n"
      "Height=5\n");
  IniProfile p(path_);
  EXPECT_EQ(p.ReadString("Font", "FaceName", "x"), "Courier New");
  EXPECT_EQ(p.ReadInt("FONT", "height", 0), -13);  // the first of two wins
  EXPECT_EQ(p.ReadString("Font", "Quoted", ""), " two blanks ");
  // The number at the start counts and the rest is dropped, so 12px gives 12. A word with no
  // digits gives the default.
  EXPECT_EQ(p.ReadInt("Font", "Trailing", 0), 12);
  EXPECT_EQ(p.ReadInt("Font", "Plus", 0), 8);
  EXPECT_EQ(p.ReadInt("Font", "Word", 140), 140);
  // 99999999999 does not fit a 32-bit int; the default comes back rather than a clipped number.
  EXPECT_EQ(p.ReadInt("Font", "Huge", 140), 140);
  EXPECT_EQ(p.ReadInt("Port", "Height", 0), 5);
  EXPECT_EQ(p.ReadInt("Font", "Missing", 3), 3);
}

// A replaced key takes the spelling of the caller, as in HEIGHT for Height, but keeps its place
// and line end. New lines follow the line ends already in the file, so the CRLF cases stay CRLF.
TEST_F(ProfileTest, WritesInPlaceKeepingEveryOtherLine) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // clang-format off
  const Case cases[] = {
      {"new file", "", "File", "Index", "3", "[File]\nIndex=3\n"},
      {"replace keeps place and line end",
       "; mine\r\n[Font]\r\nFaceName=Courier\r\nHeight=140\r\n\r\n[Port]\r\nSpeed=9600\r\n",
       "font", "HEIGHT", "-13",
       "; mine\r\n[Font]\r\nFaceName=Courier\r\nHEIGHT=-13\r\n\r\n[Port]\r\nSpeed=9600\r\n"},
      {"new key after the section's last line",
       "[Font]\nFaceName=Courier\n\n[Port]\nSpeed=9600\n", "Font", "Height", "140",
       "[Font]\nFaceName=Courier\nHeight=140\n\n[Port]\nSpeed=9600\n"},
      {"new key in an empty last section", "[A]\nx=1\n[File]", "File", "Index", "2",
       "[A]\nx=1\n[File]\nIndex=2\n"},
      {"new section after a last line without an end", "[Port]\r\nSpeed=9600", "File", "Index",
       "8", "[Port]\r\nSpeed=9600\r\n\r\n[File]\r\nIndex=8\r\n"},
      {"a lone carriage return closing the file", "[Port]\r", "File", "Index", "8",
       "[Port]\n\n[File]\nIndex=8\n"},
      {"a lone carriage return after an unclosed section", "[Exchange\r", "Exchange", "RInter", "41",
       "[Exchange\nRInter=41\n"},
      {"two carriage returns after an unclosed section", "[Exchange\r\r", "Exchange", "RInter", "41",
       "[Exchange\r\r\n\n[Exchange]\nRInter=41\n"},
      {"blanks kept by quotes", "", "Font", "FaceName", " Courier ",
       "[Font]\nFaceName=\" Courier \"\n"},
      {"a line break cannot start a line of its own", "", "Font", "FaceName",
       "Courier\r\n[Port]\r\nSpeed=1", "[Font]\nFaceName=Courier\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    fs::remove(path_);
    // With no text before, the file does not exist at all, so the write has to create it.
    if (!c.before.empty()) Put(c.before);
    IniProfile p(path_);
    ASSERT_TRUE(p.WriteString(c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(Get(), c.after) << c.name;
  }
}

// Writing and reading must split lines alike: if they disagreed about a trailing carriage return,
// the value would land in a section the reader does not find.
TEST_F(ProfileTest, AValueWrittenAfterCarriageReturnsClosingTheFileReadsBack) {
  for (const char* before : {"[Exchange\r\r", "[Exchange\r", "[Exchange]\r\r", "x=1\r\r\r", "[A]\r\n[Exchange\r\r"}) {
    Put(before);
    IniProfile p(path_);
    ASSERT_TRUE(p.WriteString("Exchange", "RInter", "41")) << before;
    EXPECT_EQ(p.ReadInt("Exchange", "RInter", 0), 41) << before;
  }
}

TEST_F(ProfileTest, WrittenValuesReadBack) {
  // Neither "new" nor "folder" exists yet, so the first write must also create the folders.
  IniProfile p((dir_ / "new" / "folder" / "zq.ini").string());
  ASSERT_TRUE(p.WriteInt("Font", "Height", -13));
  ASSERT_TRUE(p.WriteString("Font", "FaceName", "\"Lucida\""));
  ASSERT_TRUE(p.WriteInt("File", "Index", 4));
  ASSERT_TRUE(p.WriteInt("Font", "Height", 120));
  EXPECT_EQ(p.ReadInt("Font", "Height", 0), 120);
  // The quotes belong to the value here and must not be stripped on reading.
  EXPECT_EQ(p.ReadString("Font", "FaceName", ""), "\"Lucida\"");
  EXPECT_EQ(p.ReadInt("File", "Index", 0), 4);
}

TEST_F(ProfileTest, RefusesWhatWouldMangleTheFile) {
  Put("[File]\nIndex=1\n");
  IniProfile p(path_);
  // Each of these names would be read back as something else: a bracket or an equals sign changes
  // how the line is parsed, and a line break splits it.
  EXPECT_FALSE(p.WriteInt("Fi]le", "Index", 2));
  EXPECT_FALSE(p.WriteInt("", "Index", 2));
  EXPECT_FALSE(p.WriteInt("File", "In=dex", 2));
  EXPECT_FALSE(p.WriteInt("File", "[Index", 2));
  EXPECT_FALSE(p.WriteInt("File", "Index\n", 2));
  EXPECT_EQ(Get(), "[File]\nIndex=1\n");

  // The header adds 15 bytes to kMaxFileBytes semicolons, which puts the file just over the limit.
  std::string big = "[File]\nIndex=1\n" + std::string(IniProfile::kMaxFileBytes, ';');
  Put(big);
  // The entry says 1, yet an oversized file counts as unreadable and gives the default 9. The
  // refused write must then leave the file as it was, not replace it with a short one.
  EXPECT_EQ(p.ReadInt("File", "Index", 9), 9);
  EXPECT_FALSE(p.WriteInt("File", "Index", 2));
  EXPECT_EQ(Get(), big);
}

TEST_F(ProfileTest, DefaultPathFollowsTheConfigurationFolder) {
#ifndef _WIN32
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv may invalidate the text that getenv returned. Later the old
  // pointer only tells a variable that was set from one that was not.
  std::string savedXdg = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(IniProfile::DefaultPath(), "/tmp/cfg/zq/zq.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(IniProfile::DefaultPath(), "/home/u/.config/zq/zq.ini");
  if (oldXdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
#endif
}

}  // namespace
}  // namespace zq::framework
