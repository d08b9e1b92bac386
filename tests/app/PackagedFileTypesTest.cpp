// The file types the zq-gui package installs for the whole system are the six kinds the
// registration command maps for one user: the same types, globs and descriptions, each named
// by the desktop entry, so a double-click opens the same files either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "app/FileTypeRegistration.h"
#include "framework/XdgShellRegistry.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WholeFile.h"

namespace zq {
namespace {

using Type = std::tuple<std::string, std::string, std::string>;  // type, glob, comment

std::vector<Type> PackageTypes(const std::string& xml) {
  static const std::regex type(
      R"re(<mime-type type="([^"]+)">\s*<comment>([^<]*)</comment>\s*<icon name="zq-gui-document"/>\s*<glob pattern="([^"]+)" case-sensitive="false"/>\s*</mime-type>)re");
  std::vector<Type> types;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), type); it != std::sregex_iterator(); ++it)
    types.emplace_back((*it)[1], (*it)[3], (*it)[2]);
  return types;
}

TEST(PackagedFileTypes, AreTheSixMappedKindsAndTheDesktopEntryNamesThem) {
  const std::string data = std::string(ZQ_SOURCE_DIR) + "/data/";
  std::vector<Type> expected;
  std::string mimeTypeLine = "\nMimeType=";
  for (const framework::ExtensionType& e : MappedExtensions()) {
    expected.emplace_back(std::string(e.mimeType), "*" + std::string(e.extension), std::string(e.comment));
    mimeTypeLine += std::string(e.mimeType) + ";";
  }
  const std::string xml = ReadWholeFile(data + "zq-gui.xml");
  EXPECT_EQ(PackageTypes(xml), expected) << xml;
  const std::string entry = ReadWholeFile(data + "zq-gui.desktop");
  EXPECT_NE(entry.find(mimeTypeLine + "\n"), std::string::npos) << entry;
  const std::string metainfo = ReadWholeFile(data + "org.zq_companion.zq_gui.metainfo.xml");
  for (const Type& t : expected)
    EXPECT_NE(metainfo.find("<mediatype>" + std::get<0>(t) + "</mediatype>"), std::string::npos) << std::get<0>(t);
}

// The start-up writes the user's own entry, which hides the package's entry of the same name:
// it must name the package's types too, or a double-click on a .zqd stops opening the window
// after its first start.
TEST(PackagedFileTypes, TheUsersEntryWrittenAtStartUpKeepsThePackagesTypes) {
  ScratchFolder folder("zq-packaged-types");
  std::filesystem::create_directories(folder.Dir() / "system" / "mime" / "packages");
  folder.Put("system/mime/packages/zq-gui.xml", ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/data/zq-gui.xml"));
  framework::XdgShellRegistry registry(folder.Path("home"), false,
                                       {folder.Path("no-such-folder"), folder.Path("system")});
  RegisterDocumentTypeSilently(registry, "/usr/bin/zq-gui");
  const std::string entry = ReadWholeFile(folder.Path("home/applications/zq-gui.desktop"));
  EXPECT_NE(entry.find("\nMimeType=text/x-zq-source;application/x-zq-decimal;application/x-zq-binary;"
                       "application/x-zq-text;application/x-zq-notepad;application/x-zq-screen;\n"),
            std::string::npos)
      << entry;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("home/mime")));  // the start-up maps no extension itself
}

}  // namespace
}  // namespace zq
