/*
 * Redraws one line on a terminal by returning to its start, writing the new text and erasing what
 * is left of a longer old one. Rate and time left are averages since the object was built, so
 * construct it just before the work starts.
 */
#include "cli/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/Counted.h"

#ifdef _WIN32
#include <io.h>
#define ZQ_ISATTY _isatty
#else
#include <unistd.h>
#define ZQ_ISATTY ::isatty
#endif

namespace zq::cli {
namespace {

constexpr int kBarWidth = 24;

std::string Duration(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

bool StderrIsTerminal() { return ZQ_ISATTY(2) != 0; }

ProgressBar::ProgressBar(std::ostream& err, bool enabled, int unitBytes, std::string_view unit)
    : err_(err), enabled_(enabled), unitBytes_(unitBytes), unit_(unit) {}

void ProgressBar::Update(int done, int total) {
  if (!enabled_ || total <= 0) return;
  done = std::clamp(done, 0, total);
  // Repeated counts cost no output; Clear resets the remembered count so that the same one is
  // drawn again.
  if (done == lastDone_ && total == lastTotal_) return;
  lastDone_ = done;
  lastTotal_ = total;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double perSecond = seconds > 0 ? done / seconds : 0;
  // Rounded down, so the bar is full only at the end: 255 of 256 fills 23 of 24 cells.
  const int filled = done * kBarWidth / total;
  std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + std::to_string(done) +
                     "/" + Counted(total, unit_);
  if (unitBytes_ > 0) line += "  " + std::to_string(static_cast<long long>(perSecond * unitBytes_)) + " B/s";
  // Without a rate there is nothing to divide by, so the first drawing at 0 shows no time left.
  if (done > 0 && perSecond > 0)
    line += "  " + Duration(static_cast<long long>((total - done) / perSecond)) + " left";
  err_ << line << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressBar::Clear() {
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
  lastDone_ = -1;  // drawn again at the next update
}

}  // namespace zq::cli
