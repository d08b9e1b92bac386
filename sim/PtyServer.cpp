/*
 * Runs a simulated serial line over a pseudo-terminal. Open creates the two ends and has to
 * succeed before Serve, which loops in the caller's thread: it polls the master, hands the bytes
 * read to the SimLine with the current line speed, and writes back the reply if there is one.
 * Silence after an unanswered chunk resets the frame. The stop flag is checked at the top of each
 * round, and the poll timeout bounds how long a quiet line delays that check.
 */
#ifndef _WIN32  // pseudo-terminals are a POSIX service

#include "sim/PtyServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#ifdef __APPLE__
#include <util.h>
#else
#include <pty.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "framework/PosixLineSettings.h"

namespace zq::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIdlePollMs = 100;  // how often a quiet server looks at Stop

// The master is non-blocking, so one write may take just part of the bytes. The count moves on by
// what was taken, a full buffer is waited on with poll, and an interrupted call is tried again.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return false;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, kIdlePollMs) < 0 && errno != EINTR) return false;
    }
  }
  return true;
}

}  // namespace

PtyServer::~PtyServer() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

bool PtyServer::Open(std::string* error) {
  char name[256] = {};
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    if (error != nullptr) *error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  framework::SetRawLine(slave_, 9600);
  path_ = name;
  return true;
}

void PtyServer::Serve(SimLine& line, const PtyServerOptions& options) {
  std::uint8_t buffer[4096];
  // True from the first bytes until a reply is due or the gap runs out; it also picks the poll
  // timeout below.
  bool partial = false;
  Clock::time_point lastByte = Clock::now();
  std::size_t received = 0;  // bytes of the request being answered, for the line time
  while (!stop_) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {options.stopFd, POLLIN, 0}};
    const nfds_t count = options.stopFd >= 0 ? 2 : 1;
    int r = ::poll(fds, count, partial ? options.frameGapMs : kIdlePollMs);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (count == 2 && fds[1].revents != 0) {
      // What arrives on the stop descriptor is read and thrown away, so that poll does not report
      // it again; end of file or an error ends the loop.
      ssize_t n = ::read(options.stopFd, buffer, sizeof buffer);
      if (n <= 0) return;  // stdin closed: the user is done with the calculator
    }
    if ((fds[0].revents & POLLIN) == 0) {
      // The time is measured because poll can also return early, for instance when the stop
      // descriptor has input.
      if (partial && Clock::now() - lastByte >= std::chrono::milliseconds(options.frameGapMs)) {
        line.ResetFrame();
        partial = false;
        received = 0;
      }
      if ((fds[0].revents & (POLLERR | POLLNVAL)) != 0) return;
      continue;
    }
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // The pause keeps a read that fails at once from spinning the loop.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    lastByte = Clock::now();
    received += static_cast<std::size_t>(n);
    // The speed the computer set on its side is the speed its bytes travel at.
    const int baud = framework::LineSpeedOf(master_);
    std::string reply = line.Receive(buffer, static_cast<std::size_t>(n), baud);
    if (options.afterReceive) options.afterReceive(line);
    partial = true;
    if (reply.empty()) continue;
    if (options.lineTime && baud > 0) {
      // An 8-byte request and a 12-byte reply make 200 bits, about 20.8 ms at 9600. The wide type
      // matters: 300 bytes already give 3000 bits, and times 1000000 that no longer fits a 32-bit
      // int.
      const auto bits = static_cast<long long>(received + reply.size()) * 10;
      std::this_thread::sleep_for(std::chrono::microseconds(bits * 1000000 / baud));
    }
    received = 0;
    partial = false;
    if (!WriteAll(master_, reply)) return;
  }
}

}  // namespace zq::sim

#endif
