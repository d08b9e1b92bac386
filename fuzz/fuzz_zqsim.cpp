// zqsim's command line and file loader: the arguments come from the fuzz
// bytes (separated by zero bytes), the rest is a file of the first byte's
// kind, loaded into a calculator's memory and dumped back as a file of that
// kind. With the second byte's low bit set, the line is also built from the
// options as zqsim builds it, the file named by them in the scratch folder
// (a line of at most two calculators, which take a millisecond each to seed).
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/FileIo.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "sim/SimFiles.h"
#include "sim/SimOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The process works in the scratch folder, so the files the options name
  // (their '/' dropped) are there.
  static const bool inScratch = [] { return chdir(zq::fuzz::ScratchFolder().c_str()) == 0; }();
  if (!inScratch) std::abort();
  static auto* memory = new zq::sim::SimMemory;
  zq::fuzz::FuzzInput in(data, size);
  const char kind = static_cast<char>(in.Byte());
  const int flags = in.Byte();
  const std::string_view line = in.Take(static_cast<std::size_t>(in.Word()));
  const std::string_view file = in.Rest();

  // The loader on its own, and what it dumps, into an empty memory: only the
  // area that the last input loaded is not, and loading that area's empty
  // image (which holds the whole area) empties it again.
  static char lastKind = 0;
  static const std::string* emptyImages = [] {
    const zq::sim::SimMemory empty;
    auto* images = new std::string[256];
    for (char k : zq::sim::kAreaKinds) images[static_cast<unsigned char>(k)] = zq::sim::AreaImage(empty, k);
    return images;
  }();
  zq::sim::LoadArea(*memory, lastKind, emptyImages[static_cast<unsigned char>(lastKind)]);
  lastKind = kind;
  const bool loaded = zq::sim::LoadArea(*memory, kind, file);
  const std::string image = zq::sim::AreaImage(*memory, kind);
  if (loaded == image.empty()) __builtin_trap();

  // The command line.
  std::vector<std::string> words(1);
  for (char c : line) {
    if (c == '\0') words.emplace_back();
    else if (c != '/') words.back().push_back(c);
  }
  std::vector<std::string_view> args(words.begin(), words.end());
  std::string error;
  auto options = zq::sim::ParseSimOptions(args, &error);
  if (!options) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  zq::sim::SimRequest request;
  request.payload = std::string(file.substr(0, 8));
  (void)zq::sim::RequestLogLine(request);
  if ((flags & 1) && options->networks.size() <= 2) {
    if (!zq::framework::WriteFileAtomically("f", file)) return 0;
    zq::sim::SimLine simLine;
    if (!zq::sim::BuildLine(*options, simLine, &error) && error.empty()) __builtin_trap();
  }
  return 0;
}
