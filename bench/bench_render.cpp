// Render cost for the largest input of every kind, in text and HTML: the cost
// should grow with the output, so bytes per second is the figure to watch.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/ProgramCells.h"
#include "document/Render.h"

namespace {

using namespace zq;

// 100 pages of random command bytes, with some hex and text data among them.
std::string FullProgram() {
  // The fixed seed gives the same bytes on every run, so timings of different builds can be
  // compared.
  std::mt19937 random(7);
  std::string image(1, '\0');
  for (int i = 0; i < kCellCount; ++i) {
    image += static_cast<char>(random());
    unsigned r = random() % 16;
    // Of the 16 values of r, 0 marks the cell as hex, 1 as text and the other 14 as a command, so
    // about one cell in eight is data.
    image += static_cast<char>(r == 0 ? kMarkHex : r == 1 ? kMarkText : kMarkCommand);
  }
  return image;
}

// `count` normalized numbers of twelve random digits with random exponents.
std::string Numbers(std::size_t count) {
  std::mt19937 random(11);
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    bytes += static_cast<char>(random() % 2 ? 0x80 : 0x00);
    for (int k = 0; k < 6; ++k) {
      // The first digit is drawn from 1 to 9 to keep the number normalized; the others may be 0.
      // Two digits share a byte, the earlier in the high half: 7 and 3 give 0x73.
      int hi = k == 0 ? 1 + random() % 9 : random() % 10;
      bytes += static_cast<char>(hi * 16 + random() % 10);
    }
    // The cast to int comes before the subtraction because random() is unsigned. The result runs
    // from -99 to 99 and is stored as a two's complement byte: -1 becomes 0xFF.
    int e = static_cast<int>(random() % 199) - 99;
    bytes += static_cast<char>(e & 0xFF);
  }
  return bytes;
}

// The length 4 is spelled out because the literal starts with a zero byte, where a plain C string
// would end. FF 3F is 16383, the group count less one, low byte first.
std::string FullNotepad() { return std::string("\x00\x00\xFF\x3F", 4) + Numbers(4 * NotepadStore::kGroups); }

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

std::string LargeSource() {
  std::string line = "LOOP:\tRM 1\t; \xF1\xF7\xE5\xF2\xF7\xE8\xEA\r\n\tK X!=0 5\r\n\tGOTO LOOP\r\n";
  // Only whole lines are added, and none that would pass the capacity, so the source fits the
  // image and ends at a line end.
  std::string source = ".CHARSET 866\r\n";
  while (source.size() + line.size() <= FileImage::kCapacity) source += line;
  return source;
}

void RenderKind(benchmark::State& state, FileKind kind, ViewMode mode, const std::string& bytes) {
  FileImage image;
  auto stores = std::make_unique<Stores>();
  image.Assign(bytes);
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = Render({kind, mode, image, *stores});
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  // Throughput counts rendered bytes, not input bytes; the size of the last pass stands for every
  // pass.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["text_bytes"] = static_cast<double>(size);
}

// clang-format off
const std::string& Program() { static const std::string s = FullProgram(); return s; }
// Built on the first call and then kept, so the text and HTML runs of a kind render the same bytes
// and the timed loop never includes making them.
const std::string& Notepad() { static const std::string s = FullNotepad(); return s; }
const std::string& Decimal() { static const std::string s = Numbers(DecimalStore::kRegisters); return s; }
const std::string& Binary() { static const std::string s = RandomBytes(BinaryStore::kRegisters, 3); return s; }
const std::string& Screen() { static const std::string s = RandomBytes(1028, 5); return s; }
const std::string& TextArea() { static const std::string s = RandomBytes(3072, 9); return s; }
const std::string& Source() { static const std::string s = LargeSource(); return s; }
// clang-format on

void ProgramText(benchmark::State& s) { RenderKind(s, kKindProgram, kViewText, Program()); }
void ProgramHtml(benchmark::State& s) { RenderKind(s, kKindProgram, kViewHtml, Program()); }
void NotepadText(benchmark::State& s) { RenderKind(s, kKindNotepad, kViewText, Notepad()); }
void NotepadHtml(benchmark::State& s) { RenderKind(s, kKindNotepad, kViewHtml, Notepad()); }
void DecimalText(benchmark::State& s) { RenderKind(s, kKindDecimal, kViewText, Decimal()); }
void DecimalHtml(benchmark::State& s) { RenderKind(s, kKindDecimal, kViewHtml, Decimal()); }
void BinaryText(benchmark::State& s) { RenderKind(s, kKindBinary, kViewText, Binary()); }
void BinaryHtml(benchmark::State& s) { RenderKind(s, kKindBinary, kViewHtml, Binary()); }
// Screen, text area and source are timed in the text view only.
void ScreenText(benchmark::State& s) { RenderKind(s, kKindScreen, kViewText, Screen()); }
void TextAreaText(benchmark::State& s) { RenderKind(s, kKindText, kViewText, TextArea()); }
void SourceText(benchmark::State& s) { RenderKind(s, kKindSource, kViewText, Source()); }

}  // namespace

BENCHMARK(ProgramText);
BENCHMARK(ProgramHtml);
BENCHMARK(NotepadText);
BENCHMARK(NotepadHtml);
BENCHMARK(DecimalText);
BENCHMARK(DecimalHtml);
BENCHMARK(BinaryText);
BENCHMARK(BinaryHtml);
BENCHMARK(ScreenText);
BENCHMARK(TextAreaText);
BENCHMARK(SourceText);
