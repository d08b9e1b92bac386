// A serial device held by one program for a whole transfer, search or connect,
// although every exchange opens and closes the port: the lock file that
// terminal programs use for serial devices (LCK..<device> in the system's lock
// folder, the holder's pid as ten ASCII digits and a line feed), plus an
// advisory lock (flock) on the device while it is held. A second program is
// refused before it sends anything, told who holds the port.
//
// Windows: a COM port is exclusive while open; the lock holds nothing there.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/SerialDevice.h"

namespace zq::framework {

/// The program that holds a device.
struct DeviceHolder {
  int pid = 0;
  std::string program;  // its name (/proc/PID/comm), empty when unknown
};

/// "zq (pid 1234)", or "pid 1234" without a name.
std::string DescribeHolder(const DeviceHolder& holder);

/// The system's lock folder for serial devices (/run/lock, else /var/lock);
/// empty when there is none.
std::string SystemLockFolder();

/// The lock file's name for a device: "LCK.." and the base name of the device
/// the path leads to (symbolic links followed), so that every path to one
/// device names one lock.
std::string LockFileName(const std::string& devicePath);

/// Who holds `devicePath`: the live pid of its lock file in `lockFolder`,
/// else the process with an advisory lock on the device; nullopt when nobody
/// else does (stale lock files and this process do not count).
std::optional<DeviceHolder> FindDeviceHolder(const std::string& devicePath,
                                             const std::string& lockFolder = SystemLockFolder());

/// A device held by this process until Release or destruction.
class DeviceLock {
 public:
  ~DeviceLock();
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

  /// Removes the lock file (when it is still ours) and drops the advisory lock.
  void Release();

  const std::string& DevicePath() const { return path_; }
  /// The lock file written, empty when the folder took none (flock only).
  const std::string& LockFile() const { return lockFile_; }

  /// Takes over `fd`, the device open with its advisory lock, and the lock file written.
  DeviceLock(std::string path, int fd, std::string lockFile);

 private:
  std::string path_;
  int fd_ = -1;  // the device, open while held: the advisory lock lives on it
  std::string lockFile_;
};

struct DeviceLockResult {
  std::unique_ptr<DeviceLock> lock;  // null when refused
  SerialOpenError error = SerialOpenError::kNone;
  /// Why: the device cannot be opened, or which program holds it.
  std::string reason;
  std::optional<PermissionAdvice> permission;
  std::optional<DeviceHolder> holder;
};

/// Takes `devicePath` for this process: a lock file in `lockFolder` (a stale
/// one of a dead pid is cleared; a folder that takes no file leaves the
/// advisory lock alone) and flock where the system allows it.
DeviceLockResult LockDevice(const std::string& devicePath, const std::string& lockFolder = SystemLockFolder());

}  // namespace zq::framework
