// What a link command reads and writes, and the devices it sends on: its
// trace must be none of them, and no output may be a device of the run (8000
// bytes of an image written into the calculator's line would go out as if
// they were requests).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/CommandTable.h"

namespace zq::cli {

struct RunFiles {
  std::vector<std::string> inputs;   // the profile, write's FILE, restore's backup files
  std::vector<std::string> outputs;  // read's -o ("-": standard output), backup's folder and its files
  std::vector<std::string> folders;  // folders the run empties or moves away (backup's staging)
  std::vector<std::string> devices;  // the serial devices the run may open
};

/// False, after one line on stderr, when the output `path` is one of
/// `devices`, by device and inode (so also through a link, /dev/fd or another
/// name). Standard output ("-") is taken as it is.
bool CheckNotDevice(const std::string& path, std::span<const std::string> devices, Streams io);

/// False, after one line on stderr, when the trace `path` is an input, an
/// output (also one not made yet: the same path once the links on the way are
/// followed) or a device of the run, or lies in one of its folders.
bool CheckTrace(const std::string& path, const RunFiles& files, Streams io);

}  // namespace zq::cli
