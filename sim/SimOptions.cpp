/*
 * Turns the zqsim command line into a line of ready calculators and later writes out what they
 * hold. ParseSimOptions checks the arguments and collects them in a SimOptions without opening a
 * file; BuildLine then reads the area files and gives each network number its own calculator with
 * the same faults and images. CheckDumpFolder tests the target folder, DumpLine writes the areas
 * there, and StateLines and RequestLogLine turn state and requests into text. Failures come back
 * as false or an empty optional, so callers must test the result before going on.
 */
#include "sim/SimOptions.h"

#include <algorithm>
#include <filesystem>

#include "framework/ArgumentReader.h"
#include "framework/FileIo.h"
#include "sim/SimFiles.h"

namespace zq::sim {
namespace {

// Handed to ReadFilePrefix as its limit. The notepad is the largest area with 16384 * 32 = 524288
// bytes, and this leaves 4 bytes more.
constexpr std::size_t kLargestAreaFile = 4 + 16384 * 32;

// "a,b,c" into numbers each in [low, high]; `count` of them unless it is 0.
std::optional<std::vector<long long>> Numbers(std::string_view text, std::size_t count, long long low,
                                              long long high) {
  std::vector<long long> out;
  while (true) {
    std::size_t comma = text.find(',');
    auto n = framework::WholeNumber(text.substr(0, comma), low, high);
    // One wrong item rejects the whole list, so the caller does not get a part of it.
    if (!n) return std::nullopt;
    out.push_back(*n);
    if (comma == std::string_view::npos) break;
    // Drops the item and its comma, so "3,5" goes on as "5". After a trailing comma an empty text
    // is left, which goes round once more and is checked as an item.
    text.remove_prefix(comma + 1);
  }
  if (count != 0 && out.size() != count) return std::nullopt;
  return out;
}

// zqsim says the same of a value that is missing and of one that is wrong.
std::string BadValue(std::string_view option) { return "bad or missing value for " + std::string(option); }
std::string BadNumber(std::string_view option, long long, long long, std::string_view) { return BadValue(option); }
constexpr framework::ArgumentWords kSimWords{BadValue, BadNumber};

struct FileOption {
  std::string_view name;
  char kind;
};

// The letters are the kinds LoadArea takes. A new row is enough for ParseSimOptions to accept an
// option, but SimUsage has to be extended by hand.
constexpr FileOption kFileOptions[] = {
    {"--program", 'P'}, {"--decimal", 'D'}, {"--binary", 'B'},      {"--text", 'T'},
    {"--notepad", 'N'}, {"--screen", 'I'},  {"--main-screen", 'E'},
};

const FileOption* FindFileOption(std::string_view name) {
  for (const FileOption& f : kFileOptions)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. Option names and
// defaults are repeated here by hand and must be kept in step with ParseSimOptions.
std::string_view SimUsage() {
  return "usage: zqsim [options]\n"
         "A simulated ZQ calculator on a pseudo-terminal. Prints the device path as its\n"
         "first line, then answers requests until it is killed or its stdin closes.\n"
         "Point zq at it with --device PATH, or name it as a port in the profile:\n"
         "section [Devices], key COM1=PATH.\n"
         "\n"
         "  --net N[,N...]        network numbers of the calculators on the line (default 0)\n"
         "  --seed S              memory contents made from seed S (default 1)\n"
         "  --program FILE        load an area from a file of its kind (.zqp); likewise\n"
         "  --decimal FILE          .zqd, --binary .zqb, --text .zqt, --notepad .zqn,\n"
         "  --screen FILE           --screen and --main-screen .zqi\n"
         "  --dump FOLDER         on exit write every area as files net<N>.zq?\n"
         "  --log FILE            append one line per request received\n"
         "  --state FILE          on exit write each calculator's line speed and keyboard\n"
         "  --link PATH           make PATH a symbolic link to the device before printing\n"
         "                          its path; removed at exit\n"
         "  --line-time           take as long as the bytes need at the line speed\n"
         "  --no-stdin            serve until a signal ends it, whatever stdin does\n"
         "faults:\n"
         "  --silent              never answer\n"
         "  --silent-after N      answer N requests, then fall silent\n"
         "  --bad-checksum        replies carry a wrong checksum\n"
         "  --reply-net M         replies carry network number M\n"
         "  --pad-reply N         N zero bytes more in every reply payload (a length of\n"
         "                          256 or more is a reply too long to be read)\n"
         "  --cut-reply N         replies break off after N bytes\n"
         "  --error CMD,B,C,CODE  error reply CODE to every such request\n"
         "  --fail-select AREA,UNIT  selecting that unit fails (AREA is the b code)\n"
         "  --corrupt-write AREA,UNIT,BYTE  writing that unit keeps that byte inverted\n"
         "  --fail-lock           locking the keyboard fails\n"
         "  --fail-speed          switching the line speed fails\n"
         "  --fail-unlock N       the Nth keyboard unlock (from 1) fails: it stays locked\n"
         "  --fail-speed-back N   the Nth switch back to 9600 fails: the line stays at\n"
         "                          its speed\n"
         "  --not-zq              identify with other letters than ZQ\n"
         "  --busy K              answer K status polls busy (error 4) after each request\n"
         "  --help                this text\n";
}

std::optional<SimOptions> ParseSimOptions(std::span<const std::string_view> args, std::string* error) {
  SimOptions o;
  framework::ArgumentReader reader(args, kSimWords);
  while (reader.More()) {
    const std::string_view a = reader.Next();
    auto bad = [&reader, a] { reader.SetError(BadValue(a)); };
    // A list of `count` numbers in [low, high] (any number of them for 0).
    auto numbers = [&reader, a, &bad](std::size_t count, long long low, long long high) {
      // When no value came, bad() is not called here; it reports only a value that is present but
      // does not parse as the wanted list.
      auto v = reader.Value(a);
      auto list = v ? Numbers(*v, count, low, high) : std::nullopt;
      if (v && !list) bad();
      return list;
    };
    // A value that names a file or folder.
    auto path = [&reader, a, &bad]() -> std::optional<std::string> {
      // An empty optional from the reader is passed on as it is, while a present but empty value
      // is turned into an error. Callers can therefore use whatever they get as a name.
      auto v = reader.Value(a);
      if (!v || !v->empty()) return v;
      bad();
      return std::nullopt;
    };

    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so the arguments that follow are still checked.
      o.help = true;
    } else if (a == "--line-time") {
      o.lineTime = true;
    } else if (a == "--no-stdin") {
      o.ignoreStdin = true;
    } else if (a == "--silent") {
      o.faults.silent = true;
    } else if (a == "--bad-checksum") {
      o.faults.badChecksum = true;
    } else if (a == "--fail-lock") {
      o.faults.failLock = true;
    } else if (a == "--fail-speed") {
      o.faults.failSpeed = true;
    } else if (a == "--not-zq") {
      o.faults.notZq = true;
    } else if (a == "--net") {
      for (long long n : numbers(0, 0, 255).value_or(std::vector<long long>{})) {
        // One calculator per number: at most 256 of them, each with its own memory.
        if (std::find(o.networks.begin(), o.networks.end(), n) != o.networks.end()) {
          // SimLine::Find returns the first calculator with a number, so a second one could not be
          // reached. o.networks also holds the numbers of earlier --net options: "--net 1,2 --net
          // 2" ends here.
          reader.SetError("network number " + std::to_string(n) + " given twice");
          break;
        }
        o.networks.push_back(static_cast<int>(n));
      }
    } else if (a == "--seed") {
      if (auto n = reader.Number(a, 0, 0xFFFFFFFFL)) o.seed = static_cast<std::uint32_t>(*n);
    } else if (a == "--fail-unlock" || a == "--fail-speed-back") {
      // The range starts at 1 because 0 in these two fields means that no unlock or switch fails.
      if (auto n = reader.IntValue(a, 1, 1000000))
        (a == "--fail-unlock" ? o.faults.failUnlock : o.faults.failSpeedBack) = *n;
    } else if (a == "--silent-after" || a == "--busy") {
      // Zero is a real setting for --silent-after: the calculator is then silent from the first
      // request. The fault is off at -1, which cannot be given here.
      if (auto n = reader.IntValue(a, 0, 1000000)) (a == "--busy" ? o.faults.busyPolls : o.faults.silentAfter) = *n;
    } else if (a == "--pad-reply") {
      // The largest frame a packet buffer holds.
      if (auto n = reader.IntValue(a, 0, kSimMaxFrame - 8)) o.faults.padReplies = *n;
    } else if (a == "--cut-reply") {
      if (auto n = reader.IntValue(a, 0, kSimMaxFrame)) o.faults.cutReplies = *n;
    } else if (a == "--reply-net") {
      if (auto n = reader.IntValue(a, 0, 255)) o.faults.replyAddress = *n;
    } else if (a == "--error") {
      // The four fields are set together or not at all. "16,129,17,3" makes each read of a unit in
      // area 129 answer with error 3.
      if (auto list = numbers(4, 0, 255)) {
        o.faults.errorCommand = static_cast<int>((*list)[0]);
        o.faults.errorB = static_cast<int>((*list)[1]);
        o.faults.errorC = static_cast<int>((*list)[2]);
        o.faults.errorCode = static_cast<int>((*list)[3]);
      }
    } else if (a == "--fail-select") {
      if (auto list = numbers(2, 0, 65535)) {
        o.faults.failSelectArea = static_cast<int>((*list)[0]);
        o.faults.failSelectUnit = static_cast<int>((*list)[1]);
      }
    } else if (a == "--corrupt-write") {
      // "129,5,0" inverts byte 0 of unit 5 on each write to it. A byte number beyond the unit's
      // size is accepted here, but Respond then leaves the write as sent.
      if (auto list = numbers(3, 0, 65535)) {
        o.faults.corruptArea = static_cast<int>((*list)[0]);
        o.faults.corruptUnit = static_cast<int>((*list)[1]);
        o.faults.corruptByte = static_cast<int>((*list)[2]);
      }
    } else if (a == "--dump" || a == "--log" || a == "--link" || a == "--state") {
      // The conditional picks the string to assign to. --state is its last, untested branch, so
      // another name in the condition above needs a branch of its own here.
      if (auto v = path())
        (a == "--dump"   ? o.dumpFolder
         : a == "--log"  ? o.logPath
         : a == "--link" ? o.linkPath
                         : o.statePath) = std::move(*v);
    } else if (const FileOption* f = FindFileOption(a)) {
      // Kept in command line order, repeats included; BuildLine loads them in the same order.
      if (auto v = path()) o.files.emplace_back(f->kind, std::move(*v));
    } else {
      reader.SetError("unknown option " + std::string(a));
    }
  }
  if (reader.Error().empty()) return o;
  if (error != nullptr) *error = reader.Error();
  return std::nullopt;
}

bool BuildLine(const SimOptions& options, SimLine& line, std::string* error) {
  // The files are all read before the first calculator is added, so an unreadable one leaves the
  // line unchanged. Each is read once, however many calculators then load it.
  std::vector<std::pair<char, std::string>> images;
  for (const auto& [kind, path] : options.files) {
    std::string reason;
    auto bytes = framework::ReadFilePrefix(path, kLargestAreaFile, &reason);
    if (!bytes) {
      if (error != nullptr) *error = path + ": " + reason;
      return false;
    }
    images.emplace_back(kind, std::move(*bytes));
  }
  std::vector<int> networks = options.networks.empty() ? std::vector<int>{0} : options.networks;
  for (int n : networks) {
    SimCalculator& c = line.Add(n, options.seed);
    c.Faults() = options.faults;
    // Runs after the constructor has seeded the memory, so what a short image does not fill keeps
    // its seeded contents.
    for (const auto& [kind, image] : images) LoadArea(c.Memory(), kind, image);
  }
  return true;
}

bool CheckDumpFolder(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [error, &folder](const std::string& why) {
    if (error != nullptr) *error = "--dump " + folder + ": " + why;
    return false;
  };
  std::error_code ec;
  // With ec these calls return false on trouble instead of throwing, so a folder that cannot be
  // looked at fails here too.
  if (!fs::is_directory(folder, ec)) return fail(fs::exists(folder, ec) ? "not a folder" : "no such folder");
  const fs::path probe = fs::path(folder) / ".zqsim-dump-check";
  std::string reason;
  // An existing folder may still refuse new files, so a real write is tried. The test file is
  // removed again, and a failure to remove it does not change the result.
  if (!framework::WriteFileAtomically(probe.string(), "", &reason)) return fail("cannot be written: " + reason);
  fs::remove(probe, ec);
  return true;
}

bool DumpLine(SimLine& line, const std::string& folder, std::string* error) {
  for (auto& c : line.Calculators()) {
    for (char kind : kAreaKinds) {
      std::string path = folder + "/net" + std::to_string(c->NetworkNumber()) + std::string(AreaExtension(kind));
      // Stops at the first failure; the files written before it stay in the folder.
      if (!framework::WriteFileAtomically(path, AreaImage(c->Memory(), kind), error)) return false;
    }
  }
  return true;
}

std::string StateLines(SimLine& line) {
  // One line for each calculator, in the order they were added. One that was never spoken to gives
  // "net 0 speed 9600 keyboard unlocked".
  std::string out;
  for (auto& c : line.Calculators())
    out += "net " + std::to_string(c->NetworkNumber()) + " speed " + std::to_string(c->LineSpeed()) +
           (c->KeyboardLocked() ? " keyboard locked\n" : " keyboard unlocked\n");
  return out;
}

std::string RequestLogLine(const SimRequest& r) {
  // Gives the payload's length, not its bytes, and ends without a line break, unlike StateLines. A
  // status poll to calculator 0 reads "net 0 cmd 16 b 160 c 0 len 0 speed 9600 sent 9600
  // answered"; speed 0 means that no calculator has that number.
  return "net " + std::to_string(r.address) + " cmd " + std::to_string(r.command) + " b " + std::to_string(r.b) +
         " c " + std::to_string(r.c) + " len " + std::to_string(r.payload.size()) + " speed " +
         std::to_string(r.lineSpeed) + " sent " + std::to_string(r.sentAt) + (r.answered ? " answered" : " silent");
}

}  // namespace zq::sim
