#include "framework/FileIo.h"

#include <algorithm>  // std::min
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "framework/NativePath.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>  // _S_IREAD, _S_IWRITE
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/random.h>  // getrandom
#endif

namespace zq::framework {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// The descriptor that a name of the process's own open files stands for
// (/dev/stdout, /dev/fd/1, /proc/self/fd/1): written through that descriptor, so
// a redirection's offset and append mode are kept.
std::optional<int> DescriptorOf(std::string_view path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
    if (!path.starts_with(prefix) || path.size() == prefix.size() || path.size() > prefix.size() + 6) continue;
    int fd = 0;
    for (char c : path.substr(prefix.size())) {
      if (c < '0' || c > '9') return std::nullopt;
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return std::nullopt;
}

// The file a regular output replaces: an existing file by its real path (so
// that a link keeps pointing at it), a new name as it stands.
std::filesystem::path ReplaceTarget(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target = fs::canonical(NativePath(path), ec);
  if (!ec) return target;
  target = NativePath(path);
  if (fs::is_symlink(target, ec)) {  // a link to a name not yet made
    fs::path linked = fs::read_symlink(target, ec);
    if (!ec) target = linked.is_absolute() ? linked : target.parent_path() / linked;
  }
  return target;
}

// Writes all of `bytes` into an open file, device or pipe; errno of the
// failure, 0 when everything went.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
#ifdef _WIN32
    int n = ::_write(fd, bytes.data() + done,
                     static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1 << 30)));
#else
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A random number for a temporary file's name. The system's generator is asked
// directly where there is one: a std::random_device made for every name probes
// the processor each time, which in a virtual machine costs more than writing a
// small file.
std::uint32_t RandomNameNumber() {
#ifdef __linux__
  std::uint32_t n = 0;
  if (::getrandom(&n, sizeof n, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof n)) return n;
#endif
  std::random_device rd;
  return static_cast<std::uint32_t>(rd());
}

// An existing file that may not be written stays as it is, as a direct write would fail. The
// mode's write bits are looked at as well as access(2): root passes access for every file, yet a
// file that nobody may write (chmod a-w) is meant to be kept, as the read-only attribute on
// Windows binds every user. False with the reason in `error`.
bool MayWrite(const std::filesystem::path& target, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(target, ec)) return true;
#ifdef _WIN32
  if (_waccess(target.c_str(), 2) == 0) return true;
  SetError(error, std::strerror(errno));
  return false;
#else
  if (::access(target.c_str(), W_OK) != 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
  struct stat file {};
  if (::stat(target.c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
      (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    SetError(error, std::strerror(EACCES));
    return false;
  }
  return true;
#endif
}

bool WriteInPlace(const std::string& path, std::string_view bytes, std::string* error) {
  std::optional<int> descriptor = DescriptorOf(path);
#ifdef _WIN32
  int fd = descriptor ? *descriptor : ::_wopen(NativePath(path).c_str(), _O_WRONLY | _O_BINARY);
#else
  int fd = descriptor ? *descriptor : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
#endif
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
  int failure = WriteAll(fd, bytes);
#ifdef _WIN32
  if (!descriptor && ::_close(fd) != 0 && failure == 0) failure = errno;
#else
  if (!descriptor && ::close(fd) != 0 && failure == 0) failure = errno;
#endif
  if (failure != 0) SetError(error, std::strerror(failure));
  return failure == 0;
}

}  // namespace

std::optional<std::string> ReadFilePrefix(const std::string& path, std::size_t limit, std::string* error) {
  // Room for the whole file and one byte more in the first read, so that its end
  // is seen at once and no more memory is cleared than the file needs; a file
  // that grows meanwhile, or one of no known size (a device, a pipe), is read on
  // in chunks up to the limit.
  constexpr std::size_t kChunk = 1 << 16;
#ifdef _WIN32
  std::error_code ec;
  const std::filesystem::path file = NativePath(path);
  if (std::filesystem::is_directory(file, ec)) {
    SetError(error, "is a directory");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    SetError(error, std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::size_t want = ec ? kChunk : static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)) + 1;
  while (bytes.size() < limit) {
    want = std::min(want, limit - bytes.size());
    std::size_t old = bytes.size();
    bytes.resize(old + want);
    in.read(bytes.data() + old, static_cast<std::streamsize>(want));
    bytes.resize(old + static_cast<std::size_t>(in.gcount()));
    if (!in) break;
    want = kChunk;
  }
  if (in.bad()) {
    SetError(error, "read error");
    return std::nullopt;
  }
  return bytes;
#else
  // One stat for the folder check and the size, and the file's own descriptor:
  // a stream would add a buffer of its own to every read of a whole file.
  struct stat named {};
  const bool stated = ::stat(path.c_str(), &named) == 0;
  if (stated && S_ISDIR(named.st_mode)) {
    SetError(error, "is a directory");
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  std::size_t want =
      stated && S_ISREG(named.st_mode)
          ? static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(named.st_size), limit)) + 1
          : kChunk;
  bool ended = false;
  bool failed = false;
  while (!ended && !failed && bytes.size() < limit) {
    want = std::min(want, limit - bytes.size());
    const std::size_t old = bytes.size();
    bytes.resize(old + want);
    // Until the buffer is full or the file ends, as a stream reads.
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = ::read(fd, bytes.data() + old + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        (n < 0 ? failed : ended) = true;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(old + got);
    want = kChunk;
  }
  ::close(fd);
  if (failed) {
    SetError(error, "read error");
    return std::nullopt;
  }
  return bytes;
#endif
}

std::optional<std::string> ReadStandardInputPrefix(std::size_t limit, std::string* error) {
  std::string bytes;
  constexpr std::size_t kChunk = 1 << 16;
  while (bytes.size() < limit) {
    std::size_t old = bytes.size();
    bytes.resize(old + std::min(kChunk, limit - old));
#ifdef _WIN32
    int n = ::_read(0, bytes.data() + old, static_cast<unsigned>(bytes.size() - old));
#else
    ssize_t n = ::read(0, bytes.data() + old, bytes.size() - old);
#endif
    bytes.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetError(error, std::strerror(errno));
      return std::nullopt;
    }
    if (n == 0) break;
  }
  return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  namespace fs = std::filesystem;
  fs::path target = NativePath(path);
  std::error_code linkError;
  // A link is written through, so that the file it names is replaced, not the link.
  if (fs::is_symlink(target, linkError)) {
    fs::path linked = fs::read_symlink(target, linkError);
    if (!linkError) target = linked.is_absolute() ? linked : target.parent_path() / linked;
  }
  if (!MayWrite(target, error)) return false;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string tempName = PathBytes(target.filename());
  tempName.insert(tempName.begin(), '.');
  tempName.append(".").append(std::to_string(RandomNameNumber())).append(".tmp");
  const fs::path temp = folder / NativePath(tempName);

#ifdef _WIN32
  std::FILE* f = _wfopen(temp.c_str(), L"wb");
  if (!f) {
    SetError(error, std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
#else
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
  int failure = 0;  // errno of the first step that failed
  struct stat old {};
  // The new file keeps the permissions of the one it replaces.
  if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) failure = errno;
  std::size_t done = 0;
  while (failure == 0 && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failure = n < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(n);
  }
  // On the disk before the rename, so that a crash cannot leave an emptied file.
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  bool ok = failure == 0;
  if (!ok) errno = failure;
#endif
  if (!ok) {
    SetError(error, std::strerror(errno));
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    SetError(error, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool MayWriteFile(const std::string& path, std::string* error) {
  if (DescriptorOf(path)) return true;
  return MayWrite(NativePath(path), error);
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error) {
  // Made only if nothing is there: a link is not followed, so nothing it names is written.
#ifdef _WIN32
  const int fd = ::_wopen(NativePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
#endif
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
  int failure = WriteAll(fd, bytes);
#ifdef _WIN32
  if (::_close(fd) != 0 && failure == 0) failure = errno;
#else
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
#endif
  if (failure == 0) return true;
  SetError(error, std::strerror(failure));
  std::error_code ec;
  std::filesystem::remove(NativePath(path), ec);
  return false;
}

bool SyncFolder(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return true;
#else
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
#endif
}

OutputWay OutputWayOf(const std::string& path) {
  namespace fs = std::filesystem;
  if (DescriptorOf(path)) return OutputWay::kInPlace;
  std::error_code ec;
  const fs::file_status status = fs::status(NativePath(path), ec);
  if (fs::is_directory(status)) return OutputWay::kDirectory;
  if (fs::exists(status) && !fs::is_regular_file(status)) return OutputWay::kInPlace;
  return OutputWay::kReplace;
}

bool SameFile(const std::string& a, const std::string& b) {
#ifdef _WIN32
  std::error_code ec;
  return std::filesystem::equivalent(NativePath(a), NativePath(b), ec) && !ec;
#else
  // By device and inode ourselves: the library's equivalent() will not compare
  // two devices or two pipes, and the serial device is one of them.
  struct stat first {
  }, second{};
  return ::stat(NativePath(a).c_str(), &first) == 0 && ::stat(NativePath(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}

bool SameOutput(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  const fs::path pa = NativePath(a), pb = NativePath(b);
  std::error_code ec;
  const bool hasA = fs::exists(pa, ec), hasB = fs::exists(pb, ec);
  if (hasA || hasB) return hasA && hasB && SameFile(a, b);
  // Neither made yet: one path once the links of the folders on the way are
  // followed (a folder that is not there yet is taken by its name).
  std::error_code ecA, ecB;
  const fs::path whereA = fs::weakly_canonical(fs::absolute(pa, ecA), ecA);
  const fs::path whereB = fs::weakly_canonical(fs::absolute(pb, ecB), ecB);
  return !ecA && !ecB && whereA == whereB;
}

bool CheckOutputPath(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  switch (OutputWayOf(path)) {
    case OutputWay::kDirectory: SetError(error, "is a folder"); return false;
    case OutputWay::kInPlace: return true;  // a device's own errors come when it is written
    case OutputWay::kReplace: break;
  }
  const fs::path target = ReplaceTarget(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    SetError(error, "no such folder");
    return false;
  }
  if (!MayWrite(target, error)) return false;
  // The folder takes a new file only if one can be made there now.
  std::string probeName = PathBytes(target.filename());
  probeName.insert(probeName.begin(), '.');
  probeName.append(".").append(std::to_string(std::random_device{}())).append(".probe");
  const fs::path probe = folder / NativePath(probeName);
#ifdef _WIN32
  int fd = ::_wopen(probe.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL, 0666);
#else
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
  if (fd < 0) {
    SetError(error, std::strerror(errno));
    return false;
  }
#ifdef _WIN32
  ::_close(fd);
#else
  ::close(fd);
#endif
  fs::remove(probe, ec);
  return true;
}

bool WriteOutputPath(const std::string& path, std::string_view bytes, std::string* error) {
  switch (OutputWayOf(path)) {
    case OutputWay::kDirectory: SetError(error, "is a folder"); return false;
    case OutputWay::kInPlace: return WriteInPlace(path, bytes, error);
    case OutputWay::kReplace: break;
  }
  return WriteFileAtomically(PathBytes(ReplaceTarget(path)), bytes, error);
}

}  // namespace zq::framework
