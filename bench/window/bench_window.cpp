// The window's Open against a bare text widget: the time from Open to the text being in the view
// and painted, for a 6 MB source and a full notepad (16384 groups), on the offscreen platform.
// The bare QPlainTextEdit is given the same text, already in Unicode; the window's figure adds
// reading the file, rendering the listing and the cp1251 and line-end edge.
// The editor's parts, as ratios measured in one run: a 4 MB source opened with colours against
// the same window without them, a keystroke in its middle (text, colours and margin repainted)
// against a 60 Hz frame, and the full notepad's listing against the bare widget given the same
// bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <chrono>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/CTarnApp.h"
#include "app/CommandIds.h"
#include "core/Stores.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/IniProfile.h"
#include "framework/XdgShellRegistry.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/ViewMargin.h"
#include "platform/qt/ViewTextEdge.h"

namespace {

using namespace zq;

constexpr std::size_t kSourceBytes = 6'000'000;
constexpr std::size_t kColouredSourceBytes = 4'000'000;

// Source lines with Cyrillic comments (cp1251), CR LF, up to `bytes`.
std::string LargeSource(std::size_t bytes = kSourceBytes) {
  const std::string line =
      "LOOP:\tRM 1\t\t; \xF1\xF7\xE5\xF2\xF7\xE8\xEA \xF6\xE8\xEA\xEB\xE0\r\n\tK X!=0 5\r\n\tGOTO LOOP\r\n";
  std::string source = ".CHARSET 1251\r\n";
  while (source.size() + line.size() <= bytes) source += line;
  return source;
}

// Every group of the notepad, four random normalized numbers each.
std::string FullNotepad() {
  std::mt19937 random(11);
  std::string bytes("\x00\x00\xFF\x3F", 4);
  for (int i = 0; i < 4 * NotepadStore::kGroups; ++i) {
    bytes += static_cast<char>(random() % 2 ? 0x80 : 0x00);
    for (int k = 0; k < 6; ++k) {
      int hi = k == 0 ? 1 + random() % 9 : random() % 10;
      bytes += static_cast<char>(hi * 16 + random() % 10);
    }
    bytes += static_cast<char>((static_cast<int>(random() % 199) - 99) & 0xFF);
  }
  return bytes;
}

struct Setting {
  QTemporaryDir dir;
  std::string source = Write("large.zql", LargeSource());
  std::string notepad = Write("full.zqn", FullNotepad());
  std::string coloured = Write("coloured.zql", LargeSource(kColouredSourceBytes));
  framework::IniProfile profile{dir.filePath(QStringLiteral("zq.ini")).toStdString()};
  framework::XdgShellRegistry registry{dir.filePath(QStringLiteral("data")).toStdString(), false};
  framework::HeadlessPrompts prompts;
  framework::HeadlessDialogHost host;
  qt::QtMainWindow window;
  CTarnApp app;
  QPlainTextEdit bare;

  Setting() {
    window.Attach(app);
    app.InitInstance({}, AppPlatform{window, window.View(), prompts, host, profile, &registry});
    window.resize(1000, 700);
    window.show();
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.resize(window.View().size());
    bare.show();
    QApplication::processEvents();
  }
  std::string Write(const char* name, const std::string& bytes) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  ~Setting() { app.ExitInstance(); }
};

// Made on first use and gone before the QApplication is.
std::unique_ptr<Setting>& TheSetting() {
  static std::unique_ptr<Setting> setting;
  return setting;
}

Setting& The() {
  if (!TheSetting()) TheSetting() = std::make_unique<Setting>();
  return *TheSetting();
}

void WindowOpen(benchmark::State& state, const std::string& path) {
  Setting& s = The();
  for (auto _ : state) {
    state.PauseTiming();  // each Open finds the view holding another text, as after New
    s.window.View().SetText({});
    state.ResumeTiming();
    s.app.OnDropFiles(path);  // opened as the framework opens a file
    s.window.View().viewport()->repaint();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(s.app.Document().text.size()));
  state.counters["text_bytes"] = static_cast<double>(s.app.Document().text.size());
}

void BareWidget(benchmark::State& state, const std::string& path) {
  Setting& s = The();
  s.app.OnDropFiles(path);
  const QString text = s.window.View().toPlainText();  // the same text, as the widget holds it
  s.bare.setFont(s.window.View().font());
  for (auto _ : state) {
    state.PauseTiming();
    s.bare.clear();
    state.ResumeTiming();
    s.bare.setPlainText(text);
    s.bare.viewport()->repaint();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
  state.counters["text_chars"] = static_cast<double>(text.size());
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// One Open of `path` in the window, painted; its time.
Clock::duration OpenOnce(Setting& s, const std::string& path) {
  s.window.View().SetText({});
  QApplication::processEvents();
  const auto start = Clock::now();
  s.app.OnDropFiles(path);
  s.window.View().viewport()->repaint();
  return Clock::now() - start;
}

void SetColours(Setting& s, bool on) {
  if (s.app.UpdateCommand(command::kViewColours).checked != on) s.app.OnCommand(command::kViewColours);
}

// The 4 MB source with colours and without, turn about, in one run: "ratio" is with / without.
void ColouredSourceOpen(benchmark::State& state) {
  Setting& s = The();
  Clock::duration with{}, without{};
  for (auto _ : state) {
    state.PauseTiming();
    SetColours(s, false);
    without += OpenOnce(s, s.coloured);
    SetColours(s, true);
    state.ResumeTiming();
    with += OpenOnce(s, s.coloured);
  }
  state.counters["ratio"] = Seconds(with) / Seconds(without);
  state.counters["without_ms"] = 1000 * Seconds(without) / static_cast<double>(state.iterations());
}

// A character typed in the middle of the coloured 4 MB source, text, colours and margin painted:
// "frames" is its time in frames of 60 Hz (at most 1 to keep up).
void KeystrokeInTheMiddle(benchmark::State& state) {
  Setting& s = The();
  SetColours(s, true);
  s.app.OnDropFiles(s.coloured);
  qt::QtTextView& view = s.window.View();
  QTextCursor middle(view.document()->findBlockByNumber(view.document()->blockCount() / 2));
  middle.movePosition(QTextCursor::EndOfBlock);
  view.setTextCursor(middle);
  view.centerCursor();
  view.setFocus();
  view.viewport()->repaint();
  Clock::duration typed{};
  bool letter = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    const int key = letter ? Qt::Key_X : Qt::Key_Backspace;
    const QString text = letter ? QStringLiteral("X") : QString(QChar(8));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&view, &press);
    view.viewport()->repaint();
    view.Margin().repaint();
    typed += Clock::now() - start;
    letter = !letter;
  }
  state.counters["frames"] = Seconds(typed) / static_cast<double>(state.iterations()) * 60.0;
  view.SetModified(false);  // the next Open asks nothing
}

/// The middle of the times: a turn slowed by another program on the machine does not move it.
double Median(std::vector<Clock::duration> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : Seconds(times[times.size() / 2]);
}

// The full notepad's listing in the window and the same text in the bare widget, turn about:
// "ratio" is window / bare, of the middle turns. The bare widget is given the listing as the
// document holds it (cp1251, CR LF) and turns it into its Unicode text by the window's own
// conversion, the quickest there is: a widget cannot show those bytes otherwise, so that is part
// of showing them. Both have shown the listing once before the first turn.
void NotepadAgainstBare(benchmark::State& state) {
  Setting& s = The();
  SetColours(s, true);
  s.app.OnDropFiles(s.notepad);
  const std::string listing = s.app.Document().text;
  s.bare.setFont(s.window.View().font());
  s.bare.setPlainText(qt::ViewTextFromDocument(listing));
  s.bare.viewport()->repaint();
  std::vector<Clock::duration> window, bare;
  for (auto _ : state) {
    state.PauseTiming();
    s.bare.clear();
    QApplication::processEvents();
    auto start = Clock::now();
    s.bare.setPlainText(qt::ViewTextFromDocument(listing));
    s.bare.viewport()->repaint();
    bare.push_back(Clock::now() - start);
    state.ResumeTiming();
    window.push_back(OpenOnce(s, s.notepad));
  }
  state.counters["ratio"] = Median(window) / Median(bare);
  state.counters["bare_ms"] = 1000 * Median(bare);
}

void SourceWindow(benchmark::State& state) { WindowOpen(state, The().source); }
void SourceBare(benchmark::State& state) { BareWidget(state, The().source); }
void NotepadWindow(benchmark::State& state) { WindowOpen(state, The().notepad); }
void NotepadBare(benchmark::State& state) { BareWidget(state, The().notepad); }

BENCHMARK(SourceWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(SourceBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(NotepadWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(NotepadBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(ColouredSourceOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(KeystrokeInTheMiddle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
BENCHMARK(NotepadAgainstBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  TheSetting().reset();
  benchmark::Shutdown();
  return 0;
}
