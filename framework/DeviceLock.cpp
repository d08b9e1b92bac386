#include "framework/DeviceLock.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "framework/PosixSerialDevice.h"
#endif

namespace zq::framework {

std::string DescribeHolder(const DeviceHolder& holder) {
  const std::string pid = "pid " + std::to_string(holder.pid);
  return holder.program.empty() ? pid : holder.program + " (" + pid + ")";
}

#ifdef _WIN32

std::string SystemLockFolder() { return {}; }
std::string LockFileName(const std::string& devicePath) {
  const std::size_t cut = devicePath.find_last_of("\\/");
  return "LCK.." + (cut == std::string::npos ? devicePath : devicePath.substr(cut + 1));
}
std::optional<DeviceHolder> FindDeviceHolder(const std::string&, const std::string&) { return std::nullopt; }

DeviceLock::DeviceLock(std::string path, int fd, std::string lockFile)
    : path_(std::move(path)), fd_(fd), lockFile_(std::move(lockFile)) {}
DeviceLock::~DeviceLock() { Release(); }
void DeviceLock::Release() {}

DeviceLockResult LockDevice(const std::string& devicePath, const std::string&) {
  // A COM port is exclusive while open: there is nothing more to hold.
  DeviceLockResult result;
  result.lock = std::make_unique<DeviceLock>(devicePath, -1, std::string());
  return result;
}

#else

namespace {

// The device a path leads to: symbolic links followed, so a link made by
// zqsim --link and the pseudo-terminal itself name one lock.
std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramName(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// A pid that still runs (one we may not signal runs too).
bool Alive(int pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// The pid a lock file names: ten ASCII digits and LF, or the four binary bytes
// of older programs; 0 when it names none.
int LockFilePid(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() == sizeof(int) && text.find_first_not_of(" 0123456789\n") != std::string::npos) {
    int pid = 0;
    std::copy(text.begin(), text.end(), reinterpret_cast<char*>(&pid));
    return pid;
  }
  std::istringstream digits(text);
  long pid = 0;
  if (!(digits >> pid) || pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<int>(pid);
}

// The process with an advisory lock on the device of `info`, from the
// system's table of locks (lines "1: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE ...").
int FlockHolder(const struct stat& info) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos) continue;  // a waiter, not a holder
    std::istringstream fields(line);
    std::string id, kind, mode, access, where;
    long pid = 0;
    if (!(fields >> id >> kind >> mode >> access >> pid >> where) || kind != "FLOCK") continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (major == ::major(info.st_dev) && minor == ::minor(info.st_dev) && inode == info.st_ino && pid != ::getpid())
      return static_cast<int>(pid);
  }
  return 0;
}

std::string LockFilePath(const std::string& folder, const std::string& devicePath) {
  return folder.empty() ? std::string() : folder + "/" + LockFileName(devicePath);
}

// Writes a lock file naming this process; false when another process holds
// the device by it (`holder` set) — or the folder takes none (`lockFile`
// emptied, and the advisory lock alone guards the device).
bool TakeLockFile(std::string& lockFile, std::optional<DeviceHolder>& holder) {
  char content[16];
  std::snprintf(content, sizeof content, "%10d\n", static_cast<int>(::getpid()));
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const ssize_t length = static_cast<ssize_t>(std::char_traits<char>::length(content));
      const bool written = ::write(fd, content, static_cast<std::size_t>(length)) == length;
      ::close(fd);
      if (written) return true;
      ::unlink(lockFile.c_str());
      break;
    }
    if (errno != EEXIST) break;
    // A lock of a live program other than this one holds; one of a dead pid,
    // or of this very pid (a program killed before it could clear it, whose
    // pid came back), is stale.
    const int pid = LockFilePid(lockFile);
    if (pid != ::getpid() && Alive(pid)) {
      holder = DeviceHolder{pid, ProgramName(pid)};
      return false;
    }
    ::unlink(lockFile.c_str());
  }
  lockFile.clear();
  return true;
}

}  // namespace

std::string SystemLockFolder() {
  for (const char* folder : {"/run/lock", "/var/lock"}) {
    struct stat info {};
    if (::stat(folder, &info) == 0 && S_ISDIR(info.st_mode)) return folder;
  }
  return {};
}

std::string LockFileName(const std::string& devicePath) { return "LCK.." + BaseName(Resolved(devicePath)); }

std::optional<DeviceHolder> FindDeviceHolder(const std::string& devicePath, const std::string& lockFolder) {
  const std::string lockFile = LockFilePath(lockFolder, devicePath);
  if (!lockFile.empty()) {
    const int pid = LockFilePid(lockFile);
    if (pid != ::getpid() && Alive(pid)) return DeviceHolder{pid, ProgramName(pid)};
  }
  struct stat info {};
  if (::stat(devicePath.c_str(), &info) == 0) {
    if (const int pid = FlockHolder(info); pid != 0) return DeviceHolder{pid, ProgramName(pid)};
  }
  return std::nullopt;
}

DeviceLock::DeviceLock(std::string path, int fd, std::string lockFile)
    : path_(std::move(path)), fd_(fd), lockFile_(std::move(lockFile)) {}

DeviceLock::~DeviceLock() { Release(); }

void DeviceLock::Release() {
  // Only our own lock file goes: another program may have cleared a file it
  // took for stale and written its own.
  if (!lockFile_.empty() && LockFilePid(lockFile_) == ::getpid()) ::unlink(lockFile_.c_str());
  lockFile_.clear();
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  fd_ = -1;
}

DeviceLockResult LockDevice(const std::string& devicePath, const std::string& lockFolder) {
  DeviceLockResult result;
  auto refuse = [&result, &devicePath](DeviceHolder holder) {
    result.error = SerialOpenError::kBusy;
    result.reason = devicePath + ": in use by " + DescribeHolder(holder);
    result.holder = std::move(holder);
    return std::move(result);
  };
  // The device must open (and stay open while held: the advisory lock lives on it).
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SerialOpenResult failed = DescribeOpenFailure(devicePath, errno);
    result.error = failed.error;
    result.reason = std::move(failed.reason);
    result.permission = std::move(failed.permission);
    return result;
  }
  // The advisory lock first: once it is ours, a lock file naming this very
  // process is a leftover. Where the system has no advisory locks on
  // devices, the lock file alone holds.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    if (std::optional<DeviceHolder> holder = FindDeviceHolder(devicePath, lockFolder)) return refuse(*holder);
    result.error = SerialOpenError::kBusy;
    result.reason = devicePath + ": in use by another program";
    return result;
  }
  std::string lockFile = LockFilePath(lockFolder, devicePath);
  std::optional<DeviceHolder> holder;
  if (!lockFile.empty() && !TakeLockFile(lockFile, holder)) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return refuse(*holder);
  }
  result.lock = std::make_unique<DeviceLock>(devicePath, fd, std::move(lockFile));
  return result;
}

#endif

}  // namespace zq::framework
