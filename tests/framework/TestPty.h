// A pseudo-terminal pair for the serial tests: the master stands for the
// calculator's side, the slave is the port.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/PosixLineSettings.h"

namespace zq::framework {

// A pseudo-terminal: the master stands for the calculator's side.
struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) path = ::ptsname(master);
    // An open slave keeps the pair alive between the device's openings.
    if (!path.empty()) holder = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (holder >= 0) SetRawLine(holder, 9600);
  }
  ~Pty() {
    if (holder >= 0) ::close(holder);
    if (master >= 0) ::close(master);
  }
  std::string ReadMaster() {
    std::string out;
    char buf[256];
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    for (int tries = 0; tries < 50; ++tries) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) out.append(buf, static_cast<std::size_t>(n));
      else if (!out.empty()) break;
      else ::usleep(2000);
    }
    return out;
  }
  int master = -1;
  int holder = -1;
  std::string path;
};

}  // namespace zq::framework

#endif
