// zq-soak: reads and writes of random kinds and ranges through zq against zqsim,
// with faults switched on at random, for a given time. Every transfer must
// complete with its data exact or fail with its log line, keep what it read and
// leave the calculator unlocked at 9600. Prints what ran, the faults, the
// failures by kind and the data lost; exit status 1 when anything was wrong.
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/FileIo.h"
#include "sim/SimCalculator.h"
#include "sim/SimFiles.h"
#include "soak/SoakJudge.h"
#include "soak/SoakPlan.h"
#include "soak/SoakProcess.h"
#include "tests/support/ZqsimProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace zq::soak;

constexpr int kTransferLimitSeconds = 600;
// Bounds both the texts held in Tally and the transfer folders left on disk; later problems are
// still counted and printed.
constexpr int kProblemsKept = 20;

struct Options {
  double minutes = 30;
  std::uint32_t seed = 0;
  bool seeded = false;
  fs::path programs;  // where zq and zqsim are
  fs::path work;
};

// Sums over the whole run: Count adds each verdict, Report prints them, and main takes its exit
// status from wrong and unitsLost.
struct Tally {
  int transfers = 0, reads = 0, writes = 0, completed = 0, failed = 0;
  int faults = 0, withFaults = 0;
  std::map<std::string, int> faultsByName;
  std::map<std::string, int> failuresByKind;
  long unitsLost = 0, unitsCorrupted = 0, unitsCaught = 0;
  int verified = 0;
  int leftAsTold = 0;
  int wrong = 0;  // transfers with a problem
  std::vector<std::string> problems;
};

// A file that cannot be opened reads as an empty string, so a caller that must tell missing from
// empty checks for the file first.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ParseOptions(int argc, char** argv, Options& o) {
  // The link leads to the running executable itself, so the default does not depend on the current
  // directory.
  o.programs = fs::read_symlink("/proc/self/exe").parent_path();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--minutes" && hasValue) {
      o.minutes = std::stod(argv[++i]);
    } else if (a == "--seed" && hasValue) {
      o.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
      o.seeded = true;
    } else if (a == "--programs" && hasValue) {
      o.programs = argv[++i];
    } else if (a == "--work" && hasValue) {
      o.work = argv[++i];
    } else {
      std::cerr << "usage: zq-soak [--minutes M] [--seed S] [--programs DIR] [--work DIR]\n"
                   "  --minutes M     how long to run (default 30)\n"
                   "  --seed S        the random choices (default: from the clock)\n"
                   "  --programs DIR  where zq and zqsim are (default: beside zq-soak)\n"
                   "  --work DIR      scratch folder (default: DIR/soak-work)\n";
      return false;
    }
  }
  // Settled only after the loop, so that the default folder follows --programs wherever it stands
  // among the arguments.
  if (o.work.empty()) o.work = o.programs / "soak-work";
  // Keeps the low 32 bits of the clock count; main prints the seed, so the same choices can be had
  // again with --seed.
  if (!o.seeded) o.seed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return true;
}

// The file a write sends: the units of the transfer from another calculator's memory.
std::string SentFile(const Transfer& t) {
  // Same network number as the target calculator but memory from dataSeed, so that written units
  // can be told from what was there before.
  const zq::sim::SimCalculator other(t.network, t.dataSeed);
  const std::string area = zq::sim::AreaImage(other.Memory(), t.kind);
  const AreaShape& s = ShapeOf(t.kind);
  // Skips the header and the units before the range: for P with first 3 and count 2, from is 1 +
  // 200 * 3 = 601 and 400 bytes are taken.
  const std::size_t from = static_cast<std::size_t>(s.header) + static_cast<std::size_t>(s.unitBytes * t.first);
  const std::string units = area.substr(from, static_cast<std::size_t>(s.unitBytes * t.count));
  // The one header byte of a program file is its first page; pages run from 0 to 99, so it fits.
  if (t.kind == 'P') return std::string(1, static_cast<char>(t.first)) + units;
  if (t.kind == 'N') {
    // The notepad header holds the first and the last group, inclusive, low byte first: groups 300
    // to 309 give 2C 01 35 01.
    const int last = t.first + t.count - 1;
    return std::string{static_cast<char>(t.first & 0xFF), static_cast<char>(t.first >> 8),
                       static_cast<char>(last & 0xFF), static_cast<char>(last >> 8)} +
           units;
  }
  // The other kinds that PlanTransfer writes (D, B, T) have no header and go whole, so the units
  // are the entire file.
  return units;
}

std::string Profile(const Transfer& t) {
  // The periods at their least: the soak is about faults, not the pace.
  return "[Port]\nSpeed=" + std::to_string(t.speed) + "\nPRead=1\nPRead9600=1\nPWrite=1\nPWrite9600=1\n";
}

std::vector<std::string> ZqArguments(const Transfer& t, const fs::path& dir, const std::string& device) {
  std::vector<std::string> args;
  // E is filed under the extension of I. RunOne builds the same send and read names, so the two
  // must change together.
  const std::string ext(zq::sim::AreaExtension(t.kind == 'E' ? 'I' : t.kind));
  if (t.write) {
    args = {"write", (dir / ("send" + ext)).string()};
    // A target of −1 leaves --start out, and the start page in the file's header decides.
    if (t.target >= 0) args.insert(args.end(), {"--start", std::to_string(t.target)});
    if (t.verify) args.push_back("--verify");
  } else {
    args = {"read", "--kind", std::string(1, t.kind), "-o", (dir / ("read" + ext)).string()};
    if (t.kind == 'P')
      args.insert(args.end(), {"--start", std::to_string(t.first), "--pages", std::to_string(t.count)});
    // Pages are given as a count but groups by their inclusive last: first 300 with count 10
    // becomes --last 309. The other kinds are read whole and take no range.
    if (t.kind == 'N')
      args.insert(args.end(), {"--first", std::to_string(t.first), "--last", std::to_string(t.first + t.count - 1)});
  }
  args.insert(args.end(),
              {"--device", device, "--net", std::to_string(t.network), "--profile", (dir / "profile.ini").string()});
  return args;
}

// The state line of calculator `network` without "net N ": "speed 9600 keyboard unlocked".
std::string StateOf(const std::string& lines, int network) {
  // The blank after the number keeps "net 1 " from matching the line of net 12.
  const std::string prefix = "net " + std::to_string(network) + " ";
  const std::size_t at = lines.find(prefix);
  if (at == std::string::npos) return "in no state zqsim wrote";
  // Without a line end, end is npos and the length stays huge; substr then cuts it at the end of
  // the text.
  const std::size_t end = lines.find('\n', at);
  return lines.substr(at + prefix.size(), end - at - prefix.size());
}

// One transfer from start to verdict; its folder is `dir`.
Verdict RunOne(const Options& o, const Transfer& t, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir / "dump");
  WriteAll(dir / "profile.ini", Profile(t));
  const std::string ext(zq::sim::AreaExtension(t.kind == 'E' ? 'I' : t.kind));
  Observed seen;
  if (t.write) {
    seen.sent = SentFile(t);
    WriteAll(dir / ("send" + ext), seen.sent);
  }
  std::vector<std::string> simArgs = {"--net",   std::to_string(t.network), "--seed", std::to_string(t.seed),
                                      "--dump",  (dir / "dump").string(),   "--log",  (dir / "zqsim.log").string(),
                                      "--state", (dir / "state").string()};
  simArgs.insert(simArgs.end(), t.simArgs.begin(), t.simArgs.end());
  WriteAll(dir / "transfer.txt", Describe(t) + "\n");

  zq::ZqsimProcess sim((o.programs / "zqsim").string(), simArgs);
  Verdict v;
  if (sim.Path().empty()) {
    v.problems.push_back("zqsim did not start");
    return v;
  }
  seen.status = RunProgram((o.programs / "zq").string(), ZqArguments(t, dir, sim.Path()), (dir / "zq.out").string(),
                           (dir / "zq.err").string(), kTransferLimitSeconds);
  const int simStatus = sim.Stop();
  seen.log = ReadAll(dir / "zq.out");
  seen.err = ReadAll(dir / "zq.err");
  if (!t.write && fs::exists(dir / ("read" + ext))) seen.output = ReadAll(dir / ("read" + ext));
  if (!t.write && fs::exists(dir / ("read.part" + ext))) seen.part = ReadAll(dir / ("read.part" + ext));
  const zq::sim::SimCalculator before(t.network, t.seed);
  seen.before = zq::sim::AreaImage(before.Memory(), t.kind);
  seen.after =
      ReadAll(dir / "dump" / ("net" + std::to_string(t.network) + std::string(zq::sim::AreaExtension(t.kind))));
  seen.state = StateOf(ReadAll(dir / "state"), t.network);
  seen.fellSilent = ReadAll(dir / "zqsim.log").find(" silent\n") != std::string::npos;
  v = Judge(t, seen);
  if (simStatus != 0) v.problems.push_back("zqsim ended with status " + std::to_string(simStatus));
  return v;
}

// Adds one verdict to the sums and, for a transfer with problems, may move dir away; the caller
// must not count on the folder afterwards.
void Count(Tally& tally, const Transfer& t, const Verdict& v, const fs::path& dir, const fs::path& work) {
  ++tally.transfers;
  ++(t.write ? tally.writes : tally.reads);
  if (t.verify) ++tally.verified;
  ++(v.completed ? tally.completed : tally.failed);
  tally.faults += static_cast<int>(t.faults.size());
  if (!t.faults.empty()) ++tally.withFaults;
  for (const std::string& f : t.faults) ++tally.faultsByName[f];
  // Failed transfers without a failure line are left out, so the kinds can add up to less than
  // failed.
  if (!v.completed && !v.failure.empty()) ++tally.failuresByKind[v.failure];
  tally.unitsLost += v.unitsLost;
  tally.unitsCorrupted += v.unitsCorrupted;
  tally.unitsCaught += v.unitsCaught;
  if (v.leftAsTold) ++tally.leftAsTold;
  if (v.problems.empty()) return;
  ++tally.wrong;
  // The count was raised above, so transfers are numbered from 1, and the kept folder bears the
  // same number.
  std::string line = "transfer " + std::to_string(tally.transfers) + ": " + Describe(t);
  for (const std::string& p : v.problems) line += "\n    " + p;
  if (static_cast<int>(tally.problems.size()) < kProblemsKept) {
    const fs::path kept = work / ("problem-" + std::to_string(tally.transfers));
    // An earlier run in the same work folder may have left this number behind, and a rename onto a
    // folder that is not empty fails.
    fs::remove_all(kept);
    // Moving the folder is enough to keep it: RunOne creates a new one for the next transfer.
    fs::rename(dir, kept);
    line += "\n    kept in " + kept.string();
    tally.problems.push_back(line);
  }
  std::cout << line << std::endl;
}

void Report(const Tally& t, double seconds, std::uint32_t seed) {
  // The seconds are cut to whole ones and split: 125.7 prints as 2 min 5 s.
  std::cout << "\nsoak run of " << static_cast<int>(seconds / 60) << " min " << static_cast<int>(seconds) % 60
            << " s, seed " << seed << "\n"
            << "transfers run:      " << t.transfers << " (" << t.reads << " reads, " << t.writes << " writes, "
            << t.verified << " of them verified)\n"
            << "  completed:        " << t.completed << "\n"
            << "  failed:           " << t.failed << "\n"
            << "faults injected:    " << t.faults << " (in " << t.withFaults << " transfers)\n";
  for (const auto& [name, n] : t.faultsByName) std::cout << "  " << name << ": " << n << "\n";
  std::cout << "failures by kind:\n";
  for (const auto& [kind, n] : t.failuresByKind) std::cout << "  " << kind << ": " << n << "\n";
  std::cout << "data lost:          " << t.unitsLost << " units\n"
            << "units corrupted:    " << t.unitsCorrupted << "\n"
            << "wrong units found by verification: " << t.unitsCaught << "\n"
            << "left locked or fast by the calculator's refusal, as the log says: " << t.leftAsTold << "\n"
            << "transfers wrong:    " << t.wrong << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Status 2 means the run never began, apart from 1 for a run that found something wrong.
  if (!ParseOptions(argc, argv, o)) return 2;
  for (const char* program : {"zq", "zqsim"}) {
    if (!fs::exists(o.programs / program)) {
      std::cerr << "zq-soak: no " << (o.programs / program).string() << "\n";
      return 2;
    }
  }
  fs::create_directories(o.work);
  // One generator feeds every choice in order, so the same build and seed plan the same transfers;
  // only how many fit into the time differs.
  std::mt19937 random(o.seed);
  std::cout << "soak run for " << o.minutes << " min, seed " << o.seed << ", in " << o.work.string() << std::endl;

  Tally tally;
  const auto start = std::chrono::steady_clock::now();
  // Counted in floating point, so 0.5 minutes gives 30 s. The end is looked at only between
  // transfers, and one begun just before it still runs to its verdict.
  const auto end = start + std::chrono::duration<double>(o.minutes * 60);
  auto nextNote = start + std::chrono::minutes(1);
  const fs::path dir = o.work / "current";
  while (std::chrono::steady_clock::now() < end) {
    const Transfer t = PlanTransfer(random);
    const Verdict v = RunOne(o, t, dir);
    Count(tally, t, v, dir, o.work);
    if (std::chrono::steady_clock::now() >= nextNote) {
      // Moves on by one minute, not to a minute from now: if a transfer ends 3 min 10 s into the
      // run with no note printed yet, it and the next two transfers each print one.
      nextNote += std::chrono::minutes(1);
      std::cout << "  " << tally.transfers << " transfers, " << tally.failed << " failed, " << tally.wrong << " wrong"
                << std::endl;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Report(tally, seconds, o.seed);
  // Lost units fail the run even where no transfer reported a problem.
  return tally.wrong == 0 && tally.unitsLost == 0 ? 0 : 1;
}
