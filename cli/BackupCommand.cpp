// zq backup: every memory area of the calculator into a folder, one file per
// kind, and backup.ini; the previous backup stays until a new one is complete,
// and the folder's other files are never touched.
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/AreaTransfer.h"
#include "cli/BackupCommit.h"
#include "cli/BackupFiles.h"
#include "cli/CliSupport.h"
#include "cli/RunFiles.h"
#include "cli/CommandEntryPoints.h"
#include "cli/TransferArguments.h"
#include "core/Counted.h"
#include "core/Cp1251.h"
#include "framework/FileIo.h"
#include "framework/NativePath.h"

namespace zq::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: zq backup DIR [link options] [--raw] [--quiet]\n"
    "Reads every memory area of the calculator (program, decimal, binary, text,\n"
    "notepad, screen) into DIR, created if missing: program.zqp, decimal.zqd,\n"
    "binary.zqb, text.zqt, notepad.zqn, screen.zqi, and backup.ini naming the\n"
    "calculator, the date and each file's checksum. The areas are read into a new\n"
    "folder of the run's own, DIR/.incoming-XXXXXXXX; once all are read,\n"
    "backup.ini names the files there until they are all in DIR, so that it\n"
    "always names a whole backup. An area that fails is said so and the others\n"
    "are still read; the files of a backup that is not complete go to\n"
    "DIR/incomplete (DIR/incomplete-2 and on while that holds other files than a\n"
    "backup's) and the previous backup stays as it was. Ctrl-C, SIGTERM or SIGHUP\n"
    "stops the whole backup once the area in progress has run its closing steps.\n"
    "Exit status 0 when every area was read, 1 otherwise, 2 for usage and file\n"
    "errors, 3 when an area's closing steps left the calculator locked or at the\n"
    "transfer speed (no further area is read then; zq unlock brings it back),\n"
    "128 + N when signal N stopped it (130 for Ctrl-C).\n"
    "  --version       the version of zq\n";

// `name` inside `folder`, as path bytes.
std::string InFolder(const std::string& folder, std::string_view name) {
  return framework::PathBytes(framework::NativePath(folder) / framework::NativePath(name));
}

// backup.ini and the area files, each of which a complete backup writes in DIR.
std::vector<std::string_view> BackupFileNames() {
  std::vector<std::string_view> names{kBackupIndex};
  for (const BackupArea& area : BackupAreas()) names.push_back(area.file);
  return names;
}

// Gives the time in UTC, such as 2031-04-05T06:07:08Z, so an index reads the same in whatever time
// zone it was made. That form is 20 characters, well within the 32 of the buffer.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  // Windows takes the result first and the time second, the reverse of gmtime_r.
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace

int BackupCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions link;
  TransferOptions options;
  std::optional<std::string> dir;
  auto take = [&link, &options, &dir](std::string_view arg, ArgReader& reader) {
    const bool option = !reader.OptionsEnded();
    if (option && TakeTransferOption(arg, reader, link, options)) {
    } else if ((!option || !arg.starts_with("-")) && !dir) {
      dir = std::string(arg);
    } else {
      reader.SetError(UnknownArgument(arg, "backup"));
    }
  };
  if (auto end = ReadArguments(args, TransferUsage(kUsage), io, take)) return *end;
  if (!dir || dir->empty()) return Fail(io, "backup needs a folder DIR");

  // What the backup writes: none of it the device, nor the trace any of it or
  // in the folder an incomplete backup may replace (checked before the folder is made).
  FinishLinkOptions(link);
  TransferLink run(link);
  RunFiles files = TransferFiles(link, run);
  files.outputs.push_back(*dir);
  for (std::string_view name : BackupFileNames()) files.outputs.push_back(InFolder(*dir, name));
  files.outputs.push_back(InFolder(*dir, "incomplete"));
  files.folders.push_back(files.outputs.back());
  for (const std::string& output : files.outputs)
    if (!CheckNotDevice(output, files.devices, io)) return kUsageError;
  if (link.trace && !CheckTrace(*link.trace, files, io)) return kUsageError;

  // The folder must take files before the first request: backup.ini and the
  // six files beside it, and the run's own folder for what is read.
  std::error_code ec;
  fs::create_directories(framework::NativePath(*dir), ec);
  if (ec || !fs::is_directory(framework::NativePath(*dir)))
    return Fail(io, "cannot make the folder " + *dir + ": " + ec.message());
  std::string error;
  for (std::string_view name : BackupFileNames()) {
    const std::string path = InFolder(*dir, name);
    if (!framework::CheckOutputPath(path, &error)) return Fail(io, "cannot write " + path + ": " + error);
  }
  const std::optional<std::string> staging = MakeStagingFolder(*dir, &error);
  if (!staging) return Fail(io, "cannot write into " + *dir + ": " + error);
  const std::string stagingPath = InFolder(*dir, *staging);
  if (!StartTransferOptions(link, files, options, io)) {
    KeepIncomplete(*dir, *staging, false);
    return kUsageError;
  }

  BackupIndex index;
  index.port = run.shared.exchange.port;
  index.network = run.shared.exchange.network;
  std::map<std::string, std::string> images;  // what was read, by file name
  std::vector<std::string> failed;
  options.moreAreas = true;
  bool left = false;     // a calculator left locked or switched would not answer the next area
  bool anyRead = false;  // an area was read whole, whether its file could be written or not
  std::string stop;      // where a stop came: "during program.zqp", "before decimal.zqd"
  for (const BackupArea& area : BackupAreas()) {
    if (left) {
      failed.emplace_back(area.file);
      continue;
    }
    if (StopRequested()) {
      stop = "before " + std::string(area.file);
      break;
    }
    ReadRange range;
    range.kind = area.kind;
    AreaRead read = ReadArea(range, run.shared, run.opener, LogStreams(link, io).out, io.err, options);
    if (!read.completed) {
      left = read.left.Any();
      if (StopRequested()) {
        stop = "during " + std::string(area.file);
        break;
      }
      io.err << "zq: backup: " << area.file << " could not be read\n";
      failed.emplace_back(area.file);
      continue;
    }
    anyRead = true;
    if (index.calculator.empty()) index.calculator = Cp1251ToUtf8(read.calculator);
    const std::string path = InFolder(stagingPath, area.file);
    if (!framework::WriteFileAtomically(path, read.image, &error)) {
      io.err << "zq: backup: cannot write " << path << ": " << error << "\n";
      failed.emplace_back(area.file);
      continue;
    }
    index.checksums[std::string(area.file)] = Crc32(read.image);
    images[std::string(area.file)] = std::move(read.image);
  }

  const std::string indexPath = InFolder(*dir, kBackupIndex);
  if (images.size() != BackupAreas().size()) {
    std::string why;
    if (!failed.empty())
      why = std::to_string(failed.size()) + " of " + Counted(static_cast<long long>(BackupAreas().size()), "area") +
            " failed";
    if (!stop.empty()) why += (why.empty() ? "stopped " : "; stopped ") + stop;
    const std::string place = KeepIncomplete(*dir, *staging, !images.empty());
    io.err << "zq: backup incomplete (" << why << "): ";
    if (place.empty()) {
      io.err << (anyRead ? "nothing read could be kept" : "nothing was read");
    } else {
      io.err << "what was read is in " << place << " (";
      const char* comma = "";
      for (const BackupArea& area : BackupAreas()) {
        if (!images.count(std::string(area.file))) continue;
        io.err << comma << area.file;
        comma = ", ";
      }
      io.err << ")";
    }
    const bool hadIndex = fs::exists(framework::NativePath(indexPath), ec);
    io.err << "; " << (hadIndex ? "the previous " : "no ") << kBackupIndex << (hadIndex ? " is kept" : " was written")
           << "\n";
    return FinishTransfer(options, left ? kCalculatorLeft : 1, io);
  }

  // Complete: the files take their places in steps that keep backup.ini and
  // the files it names in agreement (BackupCommit.h).
  index.date = UtcNow();
  std::optional<BackupIndex> previous;
  if (auto text = framework::ReadFilePrefix(indexPath, 1 << 16)) previous = ParseBackupIndex(*text);
  const std::vector<CommitStep> steps = PlanCommit(*dir, *staging, index, images, previous);
  const std::size_t done = RunCommit(steps, &error);
  if (done < steps.size()) {
    bool named = false;  // backup.ini names the new backup (in the run's folder)
    for (std::size_t i = 0; i < done; ++i) named = named || steps[i].path == indexPath;
    io.err << "zq: backup: cannot write " << steps[done].path << ": " << error << "; the new backup is in "
           << stagingPath
           << (named ? ", which backup.ini names\n" : (previous ? ", and the previous backup.ini is kept\n" : "\n"));
    return FinishTransfer(options, kUsageError, io);
  }
  if (!options.quiet) io.err << "zq: backup of " << index.calculator << " complete in " << *dir << "\n";
  return FinishTransfer(options, 0, io);
}

}  // namespace zq::cli
