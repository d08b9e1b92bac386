// Serves a SimLine on a pseudo-terminal: the computer's side opens the slave
// device like a serial port; the line speed it sets there is the speed its
// bytes travel at, so a frame sent at another speed than the calculator's own
// is lost, as on a real line.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "sim/SimLine.h"

namespace zq::sim {

struct PtyServerOptions {
  /// Wait as long as the bytes of each request and reply take on the line at
  /// the current speed (10 bits per byte).
  bool lineTime = false;
  /// A pause longer than this on the line forgets a partial frame.
  int frameGapMs = 100;
  /// Also stop when this descriptor (stdin of zqsim) reaches its end; -1 for none.
  int stopFd = -1;
  /// Called after every chunk of bytes the line took (zqsim logs and clears
  /// the requests recorded there).
  std::function<void(SimLine&)> afterReceive;
};

class PtyServer {
 public:
  PtyServer() = default;
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  /// Creates the pseudo-terminal (raw, 9600 bit/s); false with `error` set on failure.
  bool Open(std::string* error);
  /// The slave device path the computer opens.
  const std::string& DevicePath() const { return path_; }

  /// Answers requests until Stop is called, the stop descriptor ends or fails.
  void Serve(SimLine& line, const PtyServerOptions& options);
  /// Asks Serve to return (from another thread or a signal handler).
  void Stop() { stop_ = true; }

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open so the master never sees a hang-up between exchanges
  std::string path_;
  std::atomic<bool> stop_{false};
};

}  // namespace zq::sim
