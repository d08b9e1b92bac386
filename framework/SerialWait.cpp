/*
 * Works out how long a serial transfer may take and fits a wait into the int that poll accepts.
 */
#include <climits>

#include "framework/SerialDevice.h"

namespace zq::framework {

// Both factors are widened before they are multiplied; multiplier 10, 100 bytes and constant 500
// give 1500.
long long ReadTotalMilliseconds(const SerialTimeouts& t, std::size_t bytes) {
  return static_cast<long long>(t.readTotalMultiplier) * static_cast<long long>(bytes) + t.readTotalConstant;
}

long long WriteTotalMilliseconds(const SerialTimeouts& t, std::size_t bytes) {
  return static_cast<long long>(t.writeTotalMultiplier) * static_cast<long long>(bytes) + t.writeTotalConstant;
}

int PollMilliseconds(long long milliseconds) {
  if (milliseconds <= 0) return 0;
  return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

}  // namespace zq::framework
