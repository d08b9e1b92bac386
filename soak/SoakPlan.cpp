#include "soak/SoakPlan.h"

#include <algorithm>

namespace zq::soak {
namespace {

constexpr AreaShape kShapes[] = {
    {'P', 100, 200, 1, 128, 100}, {'D', 125, 64, 0, 129, 64}, {'B', 64, 64, 0, 130, 64},  {'T', 128, 24, 0, 131, 24},
    {'N', 16384, 32, 4, 136, 32}, {'I', 8, 128, 4, 132, 128}, {'E', 8, 128, 4, 132, 128},
};

constexpr int kSpeeds[] = {9600, 9600, 9600, 19200, 38400, 57600, 56000};

int Uniform(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

bool Chance(std::mt19937& random, int percent) { return Uniform(random, 1, 100) <= percent; }

// A range of `units` starting somewhere: mostly short, now and then up to the end.
void PickRange(std::mt19937& random, int units, int& first, int& count) {
  first = Uniform(random, 0, units - 1);
  const int room = units - first;
  count = Chance(random, 10) ? room : Uniform(random, 1, std::min(room, units > 100 ? 300 : 30));
}

// Adds one fault of the pool, unless one of its sort is there already.
void AddFault(std::mt19937& random, Transfer& t) {
  auto has = [&t](const std::string& option) {
    return std::find(t.simArgs.begin(), t.simArgs.end(), option) != t.simArgs.end();
  };
  auto add = [&t, &has](std::string name, std::vector<std::string> args) {
    if (has(args[0])) return;
    t.faults.push_back(std::move(name));
    t.simArgs.insert(t.simArgs.end(), args.begin(), args.end());
  };
  const AreaShape& shape = ShapeOf(t.kind);
  // Requests a transfer sends about: identification, speed, lock, two per unit, closing.
  const int requests = 6 + 4 + 2 * t.count + 6;
  // A calculator that keeps a written unit wrong is found only by reading it
  // back, so it comes alone: a write cut short by another fault is never verified.
  if (has("--corrupt-write")) return;
  if (t.verify && t.faults.empty() && Chance(random, 20)) {
    const int unit = t.FirstTarget() + Uniform(random, 0, t.count - 1);
    add("corrupted writes", {"--corrupt-write", std::to_string(shape.area) + "," + std::to_string(unit) + "," +
                                                    std::to_string(Uniform(random, 0, shape.calculatorBytes - 1))});
    return;
  }
  switch (Uniform(random, 0, 10)) {
    case 0:
      add("silent", {"--silent"});
      t.mayFallSilent = true;
      break;
    case 1:
      add("silent after N requests", {"--silent-after", std::to_string(Uniform(random, 0, requests))});
      t.mayFallSilent = true;
      break;
    case 2: add("bad checksums", {"--bad-checksum"}); break;
    case 3:
      add("another network number", {"--reply-net", std::to_string((t.network + Uniform(random, 1, 255)) % 256)});
      break;
    case 4: {
      // Beyond 100 the status poll gives up; a long transfer would poll for hours.
      const int polls = t.count > 40 ? Uniform(random, 1, 3) : Uniform(random, 1, 105);
      add("busy polls", {"--busy", std::to_string(polls)});
      break;
    }
    case 5: add("cut replies", {"--cut-reply", std::to_string(Uniform(random, 0, 140))}); break;
    case 6: add("padded replies", {"--pad-reply", std::to_string(Uniform(random, 1, 300))}); break;
    case 7: {
      const int unit = t.FirstTarget() + Uniform(random, 0, t.count - 1);
      add("failing select", {"--fail-select", std::to_string(shape.area) + "," + std::to_string(unit)});
      break;
    }
    case 8: add("failing lock", {"--fail-lock"}); break;
    case 9: add("failing speed switch", {"--fail-speed"}); break;
    default: {
      // An error reply to one sort of request; code 0 now and then, which the
      // link takes as a success. Only to a request that asks for something: a
      // calculator that says it stored a unit or unlocked when it did not (zqsim
      // answers the error instead of doing it) cannot be caught by any transfer.
      const int unitRequest = t.kind == 'E' ? 33 : 17;
      const std::vector<std::vector<int>> requests_ = {
          {t.write ? 48 : 16, shape.area, unitRequest},  // the unit itself
          {48, shape.area, 129},                         // save
          {48, 160, 129},                                // unlock
          {48, 160, 1},                                  // speed switch
          {16, 160, 0},                                  // status poll
          {16, 1, 1},                                    // an identification text in the middle
      };
      const auto& r = requests_[static_cast<std::size_t>(Uniform(random, 0, static_cast<int>(requests_.size()) - 1))];
      const bool changesState = r[0] == 48;
      const int code = !changesState && Chance(random, 15) ? 0 : Uniform(random, 1, 9);
      add("error replies", {"--error", std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                                           std::to_string(r[2]) + "," + std::to_string(code)});
      break;
    }
  }
}

}  // namespace

const AreaShape& ShapeOf(char kind) {
  for (const AreaShape& s : kShapes)
    if (s.kind == kind) return s;
  return kShapes[0];
}

Transfer PlanTransfer(std::mt19937& random) {
  Transfer t;
  t.write = Chance(random, 45);
  const std::string kinds = t.write ? "PDBTN" : "PDBTNIE";
  t.kind = kinds[static_cast<std::size_t>(Uniform(random, 0, static_cast<int>(kinds.size()) - 1))];
  const AreaShape& shape = ShapeOf(t.kind);
  if (t.kind == 'P' || t.kind == 'N') {
    PickRange(random, shape.units, t.first, t.count);
    if (t.kind == 'P' && t.write && Chance(random, 40)) t.target = Uniform(random, 0, shape.units - t.count);
  } else {
    t.count = shape.units;
  }
  t.verify = t.write && Chance(random, 40);
  t.network = Chance(random, 50) ? 0 : Uniform(random, 1, 255);
  t.speed = kSpeeds[static_cast<std::size_t>(Uniform(random, 0, static_cast<int>(std::size(kSpeeds)) - 1))];
  t.seed = static_cast<std::uint32_t>(random());
  t.dataSeed = static_cast<std::uint32_t>(random());
  const int faults = Chance(random, 35) ? 0 : Chance(random, 75) ? 1 : 2;
  for (int i = 0; i < faults; ++i) AddFault(random, t);
  return t;
}

std::string Describe(const Transfer& t) {
  std::string text = std::string(t.write ? "write " : "read ") + t.kind;
  if (t.kind == 'P' || t.kind == 'N')
    text += " units " + std::to_string(t.first) + ".." + std::to_string(t.first + t.count - 1);
  if (t.target >= 0) text += " to page " + std::to_string(t.target);
  if (t.verify) text += " verified";
  text += " net " + std::to_string(t.network) + " speed " + std::to_string(t.speed) + " seed " +
          std::to_string(t.seed) + " data " + std::to_string(t.dataSeed) + "; zqsim";
  for (const std::string& a : t.simArgs) text += " " + a;
  return text;
}

}  // namespace zq::soak
