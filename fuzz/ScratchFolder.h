// A folder of the fuzz process's own for the files a target writes, in memory
// where the system offers it (so that fsync costs nothing), removed at exit.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zq::fuzz {

inline const std::string& ScratchFolder() {
  // Never destroyed: the exit handler that removes the folder runs after the
  // destructors of statics made later than it was registered, this one's too.
  static const std::string* folder = [] {
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp && access("/dev/shm", W_OK) != 0) base = tmp;
    // A campaign names a folder of its own and removes it afterwards: the
    // processes of -fork are ended without running their exit handlers.
    if (const char* own = std::getenv("ZQ_FUZZ_SCRATCH"); own && *own) base = own;
    std::string pattern = base + "/zq-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      nftw(
          ScratchFolder().c_str(),
          [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
          FTW_DEPTH | FTW_PHYS);
    });
    return new std::string(pattern);
  }();
  return *folder;
}

}  // namespace zq::fuzz
