/*
 * Puts a terminal descriptor into raw 8N1 mode, reads its speed back, and handles its queues,
 * modem lines and exclusive flag. Linux uses termios2, where a speed without a constant is given
 * as a plain number; other systems use termios. The serial device takes exclusive use and then
 * flushes when it opens, sets the line and clears the modem lines later, and releases exclusive
 * use before it closes the descriptor.
 */
#ifndef _WIN32

#include "framework/PosixLineSettings.h"

#include <sys/ioctl.h>

#ifdef __linux__
#include <asm/termbits.h>  // termios2, BOTHER: any speed, 14400 and 56000 among them
#else
#include <termios.h>
#endif

#include <array>
#include <utility>

namespace zq::framework {
namespace {

// The speeds with a standard constant.
constexpr std::array<std::pair<int, unsigned>, 13> kStandardSpeeds{{
    {300, B300},
    {600, B600},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {50, B50},
    {110, B110},
}};

int StandardConstant(int baud) {
  for (const auto& [speed, constant] : kStandardSpeeds)
    if (speed == baud) return static_cast<int>(constant);
  // -1 marks a speed outside the table, such as 14400, and sends the caller down its
  // arbitrary-speed path.
  return -1;
}

int SpeedOfConstant(unsigned constant) {
  for (const auto& [speed, value] : kStandardSpeeds)
    if (value == constant) return speed;
  return 0;
}

}  // namespace

#ifdef __linux__

bool SetRawLine(int fd, int baud) {
  termios2 t{};
  // The current settings are read first, so that whatever is not assigned below keeps its value.
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  t.c_iflag = IGNBRK;  // no parity check, no stripping, no XON/XOFF, no CR/NL mapping
  t.c_oflag = 0;
  t.c_lflag = 0;
  // The old speed bits must go before new ones are OR-ed in, or the two would mix. Clearing the
  // input-speed bits as well makes input follow the output speed.
  t.c_cflag &=
      ~static_cast<tcflag_t>(CBAUD | CBAUDEX | CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL | (CBAUD << IBSHIFT));
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  int constant = StandardConstant(baud);
  if (constant >= 0) {
    t.c_cflag |= static_cast<tcflag_t>(constant);
  } else {
    t.c_cflag |= BOTHER;
  }
  t.c_ispeed = static_cast<speed_t>(baud);
  t.c_ospeed = static_cast<speed_t>(baud);
  // With both at 0 a read returns at once, even with no bytes; waiting is left to the caller's
  // poll.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return ::ioctl(fd, TCSETS2, &t) == 0;
}

int LineSpeedOf(int fd) {
  termios2 t{};
  if (::ioctl(fd, TCGETS2, &t) != 0) return 0;
  unsigned constant = t.c_cflag & (CBAUD | CBAUDEX);
  // Under BOTHER the flag bits carry no speed; the number itself is in c_ospeed.
  if (constant == BOTHER) return static_cast<int>(t.c_ospeed);
  return SpeedOfConstant(constant);
}

#else

bool SetRawLine(int fd, int baud) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_iflag = IGNBRK;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  int constant = StandardConstant(baud);
  // Where there is no constant, the speed itself is tried (BSD and macOS take it).
  speed_t speed = constant >= 0 ? static_cast<speed_t>(constant) : static_cast<speed_t>(baud);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

int LineSpeedOf(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return 0;
  speed_t speed = ::cfgetospeed(&t);
  int known = SpeedOfConstant(static_cast<unsigned>(speed));
  // A value missing from the table is returned as it is, which is right where speed_t holds plain
  // bit/s.
  return known != 0 ? known : static_cast<int>(speed);
}

#endif

void FlushQueues(int fd) {
#ifdef __linux__
  ::ioctl(fd, TCFLSH, TCIOFLUSH);
#else
  ::tcflush(fd, TCIOFLUSH);
#endif
}

bool ClearModemLines(int fd) {
  int lines = TIOCM_DTR | TIOCM_RTS;
  // TIOCMBIC clears just the bits named and leaves the other modem lines alone.
  return ::ioctl(fd, TIOCMBIC, &lines) == 0;
}

// While the flag is set, further opens of the terminal fail with EBUSY, except for root.
bool TakeExclusive(int fd) { return ::ioctl(fd, TIOCEXCL) == 0; }

void ReleaseExclusive(int fd) { ::ioctl(fd, TIOCNXCL); }

}  // namespace zq::framework

#endif
