// The window's Open against a bare text widget: the time from Open to the text being in the view
// and painted, for a 6 MB source and a full notepad (16384 groups), on the offscreen platform.
// The bare QPlainTextEdit is given the same text, already in Unicode; the window's figure adds
// reading the file, rendering the listing and the cp1251 and line-end edge.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/CTarnApp.h"
#include "core/Stores.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/IniProfile.h"
#include "framework/XdgShellRegistry.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtTextView.h"

namespace {

using namespace zq;

constexpr std::size_t kSourceBytes = 6'000'000;

// Source lines with Cyrillic comments (cp1251), CR LF, up to 6 MB.
std::string LargeSource() {
  const std::string line =
      "LOOP:\tRM 1\t\t; \xF1\xF7\xE5\xF2\xF7\xE8\xEA \xF6\xE8\xEA\xEB\xE0\r\n\tK X!=0 5\r\n\tGOTO LOOP\r\n";
  std::string source = ".CHARSET 1251\r\n";
  while (source.size() + line.size() <= kSourceBytes) source += line;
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

void SourceWindow(benchmark::State& state) { WindowOpen(state, The().source); }
void SourceBare(benchmark::State& state) { BareWidget(state, The().source); }
void NotepadWindow(benchmark::State& state) { WindowOpen(state, The().notepad); }
void NotepadBare(benchmark::State& state) { BareWidget(state, The().notepad); }

BENCHMARK(SourceWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(SourceBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(NotepadWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(NotepadBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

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
