// The device lock: a lock file in the lock folder and an advisory lock on the
// device, held across the exchanges of one transfer, and what another program
// is told; a child process plays the other program.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#ifndef _WIN32

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/DeviceLock.h"
#include "framework/SerialDevice.h"
#include "tests/framework/TestPty.h"
#include "tests/support/ScratchFolder.h"

namespace zq::framework {
namespace {

std::string TenDigits(int pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", pid);
  return text;
}

// A pid that ran and has ended.
int DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<int>(child);
}

// Another program holding `device` (a lock file in `folder`, or flock alone
// with no folder) until it is destroyed.
class OtherHolder {
 public:
  OtherHolder(const std::string& device, const std::string& folder) {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(done[1]);
      DeviceLockResult held = LockDevice(device, folder);
      char byte = held.lock ? 'y' : 'n';
      (void)!::write(ready[1], &byte, 1);
      (void)!::read(done[0], &byte, 1);  // until the parent closes its end
      if (held.lock) held.lock->Release();
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    done_ = done[1];
    char byte = 0;
    held_ = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
  }
  ~OtherHolder() {
    if (done_ >= 0) ::close(done_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool Held() const { return held_; }
  int Pid() const { return static_cast<int>(pid_); }

 private:
  pid_t pid_ = -1;
  int done_ = -1;
  bool held_ = false;
};

#endif

TEST(DeviceLockTest, TheLockFileNamesThisProcessUntilReleased) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  ScratchFolder folder("device-lock");
  const std::string lockFile = folder.Path(LockFileName(pty.path));
  EXPECT_EQ(LockFileName(pty.path), "LCK.." + std::filesystem::path(pty.path).filename().string());
  DeviceLockResult held = LockDevice(pty.path, folder.Dir().string());
  ASSERT_NE(held.lock, nullptr) << held.reason;
  EXPECT_EQ(held.lock->LockFile(), lockFile);
  EXPECT_EQ(ReadWholeFile(lockFile), TenDigits(static_cast<int>(::getpid())));

  // The exchanges of the holder open through it; any other opening is refused.
  SerialOpenResult exchange = OpenSerialDevice(pty.path, SerialLocking::kLockHeld);
  EXPECT_NE(exchange.device, nullptr) << exchange.reason;
  exchange.device.reset();
  EXPECT_EQ(OpenSerialDevice(pty.path).error, SerialOpenError::kBusy);

  held.lock->Release();
  EXPECT_FALSE(std::filesystem::exists(lockFile));
  EXPECT_NE(OpenSerialDevice(pty.path).device, nullptr);
#endif
}

TEST(DeviceLockTest, AnotherProgramIsRefusedAndNamed) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  ScratchFolder folder("device-lock");
  // With the lock file, and with flock alone (a lock folder that takes no file).
  for (const std::string& lockFolder : {folder.Dir().string(), std::string("/nonexistent-lock-folder")}) {
    SCOPED_TRACE(lockFolder);
    OtherHolder other(pty.path, lockFolder);
    ASSERT_TRUE(other.Held());
    const std::string named = "(pid " + std::to_string(other.Pid()) + ")";

    DeviceLockResult refused = LockDevice(pty.path, lockFolder);
    EXPECT_EQ(refused.lock, nullptr);
    EXPECT_EQ(refused.error, SerialOpenError::kBusy);
    ASSERT_TRUE(refused.holder.has_value()) << refused.reason;
    EXPECT_EQ(refused.holder->pid, other.Pid());
    EXPECT_FALSE(refused.holder->program.empty());
    EXPECT_NE(refused.reason.find(pty.path + ": in use by "), std::string::npos) << refused.reason;
    EXPECT_NE(refused.reason.find(named), std::string::npos) << refused.reason;

    // A single opening (a port scan) is refused too, and says who holds it.
    SerialOpenResult probe = OpenSerialDevice(pty.path);
    EXPECT_EQ(probe.error, SerialOpenError::kBusy);
    EXPECT_NE(probe.reason.find(named), std::string::npos) << probe.reason;
  }
  // The other program has let go: the device is free again.
  DeviceLockResult free = LockDevice(pty.path, folder.Dir().string());
  EXPECT_NE(free.lock, nullptr) << free.reason;
#endif
}

TEST(DeviceLockTest, StaleLockFilesAreCleared) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  ScratchFolder folder("device-lock");
  const std::string lockFile = folder.Path(LockFileName(pty.path));
  const std::string stale[] = {TenDigits(DeadPid()), TenDigits(static_cast<int>(::getpid())), "garbage\n", ""};
  for (const std::string& content : stale) {
    SCOPED_TRACE(content);
    WriteWholeFile(lockFile, content);
    DeviceLockResult held = LockDevice(pty.path, folder.Dir().string());
    ASSERT_NE(held.lock, nullptr) << held.reason;
    EXPECT_EQ(ReadWholeFile(lockFile), TenDigits(static_cast<int>(::getpid())));
  }
#endif
}

TEST(DeviceLockTest, ALiveHolderOfTheLockFileAloneIsRespected) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  ScratchFolder folder("device-lock");
  const std::string lockFile = folder.Path(LockFileName(pty.path));
  // A terminal program that writes the lock file but takes no flock: pid 1 always runs.
  WriteWholeFile(lockFile, TenDigits(1));
  DeviceLockResult refused = LockDevice(pty.path, folder.Dir().string());
  EXPECT_EQ(refused.lock, nullptr);
  ASSERT_TRUE(refused.holder.has_value());
  EXPECT_EQ(refused.holder->pid, 1);
  EXPECT_EQ(ReadWholeFile(lockFile), TenDigits(1));

  // Nor does a holder remove a lock file that another program has since written.
  std::filesystem::remove(lockFile);
  DeviceLockResult held = LockDevice(pty.path, folder.Dir().string());
  ASSERT_NE(held.lock, nullptr);
  WriteWholeFile(lockFile, TenDigits(1));
  held.lock->Release();
  EXPECT_EQ(ReadWholeFile(lockFile), TenDigits(1));
#endif
}

TEST(DeviceLockTest, EveryPathToTheDeviceNamesOneLock) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  ScratchFolder folder("device-lock");
  const std::string link = folder.Path("calculator");
  std::filesystem::create_symlink(pty.path, link);
  EXPECT_EQ(LockFileName(link), LockFileName(pty.path));
  OtherHolder other(link, folder.Dir().string());
  ASSERT_TRUE(other.Held());
  EXPECT_EQ(LockDevice(pty.path, folder.Dir().string()).error, SerialOpenError::kBusy);
#endif
}

#ifndef _WIN32

TEST(DeviceLockTest, AMissingDeviceIsNotFound) {
  ScratchFolder folder("device-lock");
  DeviceLockResult missing = LockDevice("/dev/zq-no-such-port", folder.Dir().string());
  EXPECT_EQ(missing.lock, nullptr);
  EXPECT_EQ(missing.error, SerialOpenError::kNotFound);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Dir()));
}

TEST(SerialWaitTest, LongWaitsNeverWrapIntoEndlessOnes) {
  // A wait past what a poll time-out holds is cut to the longest one, never
  // turned negative (which polls for ever).
  struct Case {
    long long milliseconds;
    int poll;
  };
  const Case cases[] = {{-5, 0}, {0, 0}, {7, 7}, {INT_MAX, INT_MAX}, {3000000LL * 1020, INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(PollMilliseconds(c.milliseconds), c.poll) << c.milliseconds;
  const SerialTimeouts huge{0, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
  EXPECT_EQ(ReadTotalMilliseconds(huge, 1020), 1021LL * INT_MAX);
  EXPECT_EQ(WriteTotalMilliseconds(huge, 1024), 1025LL * INT_MAX);
}

}  // namespace
}  // namespace zq::framework

#endif
