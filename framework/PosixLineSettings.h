// Line settings of a POSIX terminal device by its descriptor, kept apart because
// the kernel's arbitrary-speed interface (termios2) cannot share a file with
// <termios.h>.
#pragma once

#ifndef _WIN32

namespace zq::framework {

/// Raw binary line at `baud`: 8 data bits, no parity, 1 stop bit, receiver on,
/// modem status ignored, no flow control, no character processing, reads that
/// return what is there. A speed without a standard constant (14400, 56000) goes
/// through the arbitrary-speed interface where the system has one.
bool SetRawLine(int fd, int baud);
/// Holds DTR and RTS off (a pseudo-terminal has no modem lines: false there).
bool ClearModemLines(int fd);
/// The output speed in bit/s set on the terminal of `fd`, 0 when unknown. On
/// the master side of a pseudo-terminal it is the speed set on its slave.
int LineSpeedOf(int fd);

/// Discards whatever waits in the input and output queues.
void FlushQueues(int fd);

/// Exclusive use (TIOCEXCL) and its release (TIOCNXCL).
bool TakeExclusive(int fd);
void ReleaseExclusive(int fd);

}  // namespace zq::framework

#endif
