// The round trip of a notepad through its listing and back: Render, then ConvertText.
// The cost should grow linearly with the number of groups.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/DecimalNumber.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"

namespace {

// The image is filled once, before the timed loop; after that each pass starts from the image the
// previous ConvertText rebuilt, so the passes are chained rather than independent.
void NotepadRoundTrip(benchmark::State& state) {
  zq::framework::HeadlessTextView view;
  zq::framework::HeadlessPrompts prompts;
  zq::framework::IniProfile profile("/nonexistent/zq.ini");
  auto doc = std::make_unique<zq::CTarnDoc>(view, prompts, profile);

  const int groups = static_cast<int>(state.range(0));
  const char* values[] = {"1,5", "-2,25E10", "0", "3,14159265358"};
  auto& image = doc->image;
  // Bytes 2 and 3 hold the group count less one, low byte first: 256 groups give FF 00, 16384 give
  // FF 3F.
  const std::uint8_t header[4] = {0, 0, static_cast<std::uint8_t>((groups - 1) & 0xFF),
                                  static_cast<std::uint8_t>((groups - 1) >> 8)};
  image.Write(0, header);
  for (int g = 0; g < groups; ++g)
    for (int k = 0; k < 4; ++k) {
      zq::DecimalNumber n = zq::ParseDecimal(values[(g + k) % 4], 0, false).bytes;
      // After the 4-byte header each group takes 32 bytes, its four numbers 8 bytes apart: g = 1,
      // k = 2 goes to offset 52.
      image.Write(static_cast<std::size_t>(4 + 32 * g + 8 * k), n);
    }
  image.SetLength(4 + 32 * static_cast<std::size_t>(groups));
  doc->kind = zq::kKindNotepad;

  std::size_t textBytes = 0;
  for (auto _ : state) {
    doc->Render();
    textBytes = doc->text.size();
    doc->ConvertText();  // parses the listing, rebuilds the image and renders it again
    benchmark::DoNotOptimize(doc->image.Length());
  }
  // Checked once, outside the timing: a group lost in an early pass would carry through to the
  // last image. For 256 groups the length must be 8196.
  if (doc->image.Length() != 4 + 32 * static_cast<std::size_t>(groups))
    state.SkipWithError("the round trip changed the notepad's size");
  state.SetComplexityN(groups);
  state.counters["listing_bytes"] = static_cast<double>(textBytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(textBytes));
}

BENCHMARK(NotepadRoundTrip)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
