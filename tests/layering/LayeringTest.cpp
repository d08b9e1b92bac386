// The layers include downwards only: every #include "folder/..." in a layer's
// headers and sources names that layer itself or one it may use (the table
// below). A fixture tree shows that a reach upwards is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Lowest first. Each layer may include itself and the layers listed; the
// simulated calculator stands beside the link, not on it, so that zqsim and
// the fuzz and link tests can use it without the exchange dialogs.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"framework", {}},
    {"core", {"framework"}},
    {"compiler", {"framework", "core"}},
    {"decompiler", {"framework", "core", "compiler"}},
    {"document", {"framework", "core", "compiler", "decompiler"}},
    {"link", {"framework", "core", "compiler", "decompiler", "document"}},
    {"app", {"framework", "core", "compiler", "decompiler", "document", "link"}},
    {"sim", {"framework", "core"}},
    {"cli", {"framework", "core", "compiler", "decompiler", "document", "link", "app", "sim"}},
    {"platform/qt", {"framework", "core", "compiler", "decompiler", "document", "link", "app", "sim", "cli"}},
};

// Folders of the project that no layer may include at all.
const std::set<std::string> kNeverIncluded = {"tests", "bench", "fuzz"};

struct Violation {
  std::string file;  // relative to the root
  int line = 0;
  std::string included;
};

// The project folder a quoted include names ("platform/qt" for the window),
// empty for a file without a folder (the generated Version.h).
std::string FolderOf(const std::string& included) {
  if (included.starts_with("platform/")) {
    const std::size_t second = included.find('/', 9);
    return second == std::string::npos ? std::string() : included.substr(0, second);
  }
  const std::size_t slash = included.find('/');
  return slash == std::string::npos ? std::string() : included.substr(0, slash);
}

// The quoted target of an #include line, empty for any other line.
std::string QuotedInclude(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
  const std::size_t open = line.find('"', at + 7);
  if (open == std::string::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// Every include in the layers under `root` that reaches a folder the table
// does not allow it.
std::vector<Violation> Violations(const fs::path& root) {
  std::set<std::string> layers;
  for (const auto& [layer, below] : kAllowed) layers.insert(layer);
  std::vector<Violation> found;
  for (const auto& [layer, below] : kAllowed) {
    const fs::path dir = root / layer;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int number = 1; std::getline(in, text); ++number) {
        const std::string included = QuotedInclude(text);
        const std::string folder = FolderOf(included);
        if (folder.empty() || folder == layer) continue;
        const bool known = layers.count(folder) != 0 || kNeverIncluded.count(folder) != 0;
        if (known && below.count(folder) == 0)
          found.push_back({fs::relative(entry.path(), root).generic_string(), number, included});
      }
    }
  }
  return found;
}

std::string Describe(const std::vector<Violation>& found) {
  std::string text;
  for (const Violation& v : found) text += v.file + ":" + std::to_string(v.line) + " includes " + v.included + "\n";
  return text;
}

TEST(LayeringTest, NoLayerIncludesALayerAboveIt) {
  const std::vector<Violation> found = Violations(ZQ_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(LayeringTest, AReachUpwardsIsFoundWhereverItStands) {
  ScratchFolder tree("layering");
  for (const char* dir : {"sim", "core/sub", "compiler", "platform/qt", "cli"})
    fs::create_directories(tree.Dir() / dir);
  tree.Put("sim/SimPort.h", "#pragma once\n#include \"framework/SerialDevice.h\"\n#include \"link/CSerialLink.h\"\n");
  tree.Put("core/sub/Deep.cpp", "#include <vector>\n  #  include \"compiler/Emit.h\"  // spaced out\n");
  tree.Put("compiler/Emit.cpp",
           "#include \"compiler/Emit.h\"\n#include \"core/FileKind.h\"\n#include \"Version.h\"\n");
  tree.Put("platform/qt/Window.cpp", "#include \"platform/qt/Window.h\"\n#include \"app/CTarnApp.h\"\n");
  tree.Put("cli/Main.cpp",
           "#include \"tests/support/RunZq.h\"\n#include \"platform/qt/Window.h\"\n// #include is prose here\n");
  // Files that are neither headers nor sources are not read.
  tree.Put("core/notes.txt", "#include \"app/CTarnApp.h\"\n");

  std::vector<Violation> found = Violations(tree.Dir());
  std::sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  ASSERT_EQ(found.size(), 4u) << Describe(found);
  EXPECT_EQ(found[0].file, "cli/Main.cpp");
  EXPECT_EQ(found[0].line, 1);
  EXPECT_EQ(found[1].included, "platform/qt/Window.h");
  EXPECT_EQ(found[2].file, "core/sub/Deep.cpp");
  EXPECT_EQ(found[2].line, 2);
  EXPECT_EQ(found[3].file, "sim/SimPort.h");
  EXPECT_EQ(found[3].included, "link/CSerialLink.h");
}

}  // namespace
}  // namespace zq
