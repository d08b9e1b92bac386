// zq's command line in-process: the arguments come from the fuzz bytes
// (separated by zero bytes, the first naming the subcommand) and the
// subcommand runs as zq would run it, its output kept in memory. Every file it
// reads or writes is in a scratch folder: the process works in a folder of its
// own inside it (so that "..", which needs no '/', is the scratch folder),
// every '/' is dropped from the arguments, and the fixture files it finds
// there (the examples and one file of every kind) are put back after each
// input while whatever it wrote, there or in "..", is removed. The link commands always get a --device in
// the scratch folder, which is no serial device, so no real port is opened;
// their dialogs' timers run by a clock that reaches every time it is waited
// for at once, so that the ticks come one after another, as they would by the
// system's clock, without the process sleeping between them.
#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/CommandTable.h"
#include "framework/FileIo.h"
#include "framework/TimerLoop.h"
#include "fuzz/ScratchFolder.h"

namespace {

struct Fixture {
  std::string bytes;
  struct stat state {};
};

std::map<std::string, Fixture>& Fixtures() {
  static std::map<std::string, Fixture> fixtures;
  return fixtures;
}

void Put(const std::string& name, std::string bytes) {
  Fixture& f = Fixtures()[name];
  f.bytes = std::move(bytes);
  if (!zq::framework::WriteFileAtomically(name, f.bytes)) std::abort();
  stat(name.c_str(), &f.state);
}

std::string Pattern(std::size_t size, int step) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * static_cast<std::size_t>(step));
  return s;
}

void MakeFixtures() {
  for (const char* name : {"demo.zql", "demo.zqp", "form.zql", "tables.zql"}) {
    auto bytes = zq::framework::ReadFilePrefix(std::string(ZQ_FUZZ_EXAMPLES "/") + name, 1 << 20);
    Put(name, bytes ? *bytes : std::string());
  }
  Put("d.zqd", Pattern(8000, 7));
  Put("b.zqb", Pattern(4096, 3));
  Put("t.zqt", std::string(3072, 'A'));
  Put("n.zqn", std::string("\x01\x00\x02\x00", 4) + Pattern(96, 13));
  Put("i.zqi", std::string("\x00\x00\x80\x40", 4) + Pattern(1024, 5));
  Put("l.txt", "R0 1,5\r\nR12 -7,5E-2\r\n");
  Put("z.ini", "[Port]\r\nRInter=40\r\n[Devices]\r\nCOM1=dev\r\n");
}

// Back to the fixtures alone, as they were made.
constexpr const char* kWorkFolder = "w";

// Removes whatever `folder` holds that `keep` does not name.
template <typename Keep>
void RemoveAllBut(const std::string& folder, Keep keep) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) std::abort();
  std::vector<std::string> extra;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!keep(name)) extra.push_back(folder + "/" + name);
  }
  closedir(dir);
  for (const std::string& path : extra)
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

void Tidy() {
  RemoveAllBut(".", [](const std::string& name) { return Fixtures().count(name) != 0; });
  RemoveAllBut("..", [](const std::string& name) { return name == kWorkFolder; });
  for (auto& [name, fixture] : Fixtures()) {
    struct stat now {};
    if (stat(name.c_str(), &now) != 0 || now.st_ino != fixture.state.st_ino || now.st_size != fixture.state.st_size ||
        now.st_mtim.tv_nsec != fixture.state.st_mtim.tv_nsec || now.st_mtim.tv_sec != fixture.state.st_mtim.tv_sec) {
      std::string bytes = fixture.bytes;
      Put(name, std::move(bytes));
    }
  }
}

bool Setup() {
  const std::string folder = zq::fuzz::ScratchFolder() + "/" + kWorkFolder;
  if (mkdir(folder.c_str(), 0700) != 0 || chdir(folder.c_str()) != 0) std::abort();
  // The default profile is looked for under these.
  setenv("HOME", folder.c_str(), 1);
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  MakeFixtures();
  return true;
}

class InstantClock final : public zq::framework::Clock {
 public:
  std::int64_t NowMs() override { return now_; }
  void SleepUntilMs(std::int64_t when) override {
    if (when > now_) now_ = when;
  }

 private:
  std::int64_t now_ = 0;
};

bool IsLinkCommand(std::string_view name) { return name == "search" || name == "read" || name == "write"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Setup();
  (void)ready;
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0') words.emplace_back();
    else if (c != '/') words.back().push_back(c);
  }
  if (words.size() > 64) return 0;
  const zq::cli::CommandEntry* command = nullptr;
  for (const auto& c : zq::cli::Commands())
    if (c.name == words[0]) command = &c;
  if (command == nullptr) return 0;
  std::vector<std::string_view> args;
  if (IsLinkCommand(command->name)) {
    args.push_back("--device");
    args.push_back("dev");
  }
  for (std::size_t i = 1; i < words.size(); ++i) args.push_back(words[i]);
  static InstantClock clock;
  std::ostringstream out, err;
  const int status = command->run(args, {out, err, &clock});
  if (status < 0 || status > 2) __builtin_trap();
  if (status == zq::cli::kUsageError && !out.str().empty() && err.str().empty()) __builtin_trap();
  Tidy();
  return 0;
}
