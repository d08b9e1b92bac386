/*
 * Keeps a run from writing an output or its trace over something the run itself uses. One check
 * compares a single path with the serial devices; the other holds the trace against a RunFiles'
 * outputs, inputs, folders and devices in turn. The first match ends the check with one error line
 * and false.
 */
#include "cli/RunFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"
#include "framework/FileIo.h"
#include "framework/NativePath.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

// Where a path leads once every link of the part that exists is followed.
fs::path Resolved(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(framework::NativePath(path), ec);
  // With no absolute path to follow links from, the path is only tidied as text.
  if (ec) return framework::NativePath(path).lexically_normal();
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : resolved;
}

// True when `path` is inside `folder`, at any depth.
bool LiesIn(const std::string& path, const std::string& folder) {
  const fs::path inner = Resolved(path), outer = Resolved(folder);
  // Whole path components are compared: /a/bak holds /a/bak/t but not /a/bak2/t, since bak and
  // bak2 differ. The folder itself does not count as inside, because nothing of the inner path is
  // left over.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() && i != inner.end();
}

// The result points into the caller's `devices`, so it lives no longer than they do.
const std::string* DeviceOf(const std::string& path, std::span<const std::string> devices) {
  if (IsStandardStream(path)) return nullptr;
  for (const std::string& device : devices)
    if (framework::SameFile(path, device)) return &device;
  return nullptr;
}

}  // namespace

bool CheckNotDevice(const std::string& path, std::span<const std::string> devices, Streams io) {
  const std::string* device = DeviceOf(path, devices);
  if (device == nullptr) return true;
  Fail(io, "cannot write " + path + ": it is the serial device " + *device + " that the calculator is reached on");
  return false;
}

bool CheckTrace(const std::string& path, const RunFiles& files, Streams io) {
  auto refuse = [&](const std::string& what) {
    Fail(io, "cannot write the trace " + path + ": it is " + what + " (name another trace)");
    return false;
  };
  const bool standard = IsStandardStream(path);
  for (const std::string& output : files.outputs) {
    if (standard ? IsStandardStream(output) : !IsStandardStream(output) && framework::SameOutput(path, output))
      return refuse(standard ? "standard output, where -o - writes the image" : "the output " + output);
  }
  // The checks below compare file paths, and "-" names none.
  if (standard) return true;
  for (const std::string& input : files.inputs)
    if (!IsStandardStream(input) && framework::SameFile(path, input)) return refuse("the input " + input);
  for (const std::string& folder : files.folders)
    if (LiesIn(path, folder)) return refuse("in " + folder + ", a folder this run may replace");
  if (const std::string* device = DeviceOf(path, files.devices))
    return refuse("the serial device " + *device + " that the calculator is reached on");
  return true;
}

}  // namespace zq::cli
