#include "framework/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "framework/NativePath.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zq::framework {

namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::optional<std::string> ReadFilePrefix(const std::string& path, std::size_t limit,
                                          std::string* error) {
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
  constexpr std::size_t kChunk = 1 << 16;
  while (bytes.size() < limit) {
    std::size_t want = std::min(kChunk, limit - bytes.size());
    std::size_t old = bytes.size();
    bytes.resize(old + want);
    in.read(bytes.data() + old, static_cast<std::streamsize>(want));
    bytes.resize(old + static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) {
    SetError(error, "read error");
    return std::nullopt;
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
  std::error_code statError;
  const bool exists = fs::exists(target, statError);
  // An existing file that may not be written stays as it is, as a direct write would fail.
#ifdef _WIN32
  if (exists && _waccess(target.c_str(), 2) != 0) {
#else
  if (exists && ::access(target.c_str(), W_OK) != 0) {
#endif
    SetError(error, std::strerror(errno));
    return false;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::random_device rd;
  std::string tempName = PathBytes(target.filename());
  tempName.insert(tempName.begin(), '.');
  tempName.append(".").append(std::to_string(rd())).append(".tmp");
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
  if (exists && ::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
    failure = errno;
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

}  // namespace zq::framework
