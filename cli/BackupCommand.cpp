// zq backup: every memory area of the calculator into a folder, one file per
// kind, and backup.ini; the previous backup stays until a new one is complete.
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/AreaTransfer.h"
#include "cli/BackupFiles.h"
#include "cli/CliSupport.h"
#include "cli/RunFiles.h"
#include "cli/Subcommands.h"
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
    "calculator, the date and each file's checksum. An area that fails is said so\n"
    "and the others are still read; the files of a backup that is not complete go\n"
    "to DIR/incomplete and the previous backup stays as it was. Exit status 0 when\n"
    "every area was read, 1 otherwise, 2 for usage and file errors, 3 when an\n"
    "area's closing steps left the calculator locked or at the transfer speed\n"
    "(no further area is read then; zq unlock brings it back).\n"
    "  --version       the version of zq\n";

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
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
  // in the folders it removes (checked before the folder is made).
  FinishLinkOptions(link);
  TransferLink run(link);
  RunFiles files = TransferFiles(link, run);
  auto inDir = [&dir](std::string_view name) {
    return framework::PathBytes(framework::NativePath(*dir) / framework::NativePath(std::string(name)));
  };
  files.outputs.push_back(*dir);
  for (const BackupArea& area : BackupAreas()) files.outputs.push_back(inDir(area.file));
  files.outputs.push_back(inDir(kBackupIndex));
  for (std::string_view folder : {".incoming", "incomplete"}) {
    files.outputs.push_back(inDir(folder));
    files.folders.push_back(files.outputs.back());
  }
  for (const std::string& output : files.outputs)
    if (!CheckNotDevice(output, files.devices, io)) return kUsageError;
  if (link.trace && !CheckTrace(*link.trace, files, io)) return kUsageError;

  // The folder must take files before the first request.
  std::error_code ec;
  fs::create_directories(*dir, ec);
  if (ec || !fs::is_directory(*dir)) return Fail(io, "cannot make the folder " + *dir + ": " + ec.message());
  const fs::path staging = fs::path(*dir) / ".incoming";
  fs::remove_all(staging, ec);
  fs::create_directory(staging, ec);
  std::string error;
  if (ec || !framework::CheckOutputPath((staging / kBackupIndex).string(), &error))
    return Fail(io, "cannot write into " + *dir + ": " + (ec ? ec.message() : error));
  if (!StartTransferOptions(link, files, options, io)) return kUsageError;

  BackupIndex index;
  index.port = run.shared.exchange.port;
  index.network = run.shared.exchange.network;
  std::vector<std::string> failed;
  options.moreAreas = true;
  bool left = false;  // a calculator left locked or switched would not answer the next area
  for (const BackupArea& area : BackupAreas()) {
    if (left) {
      failed.emplace_back(area.file);
      continue;
    }
    ReadRange range;
    range.kind = area.kind;
    const AreaRead read = ReadArea(range, run.shared, run.opener, LogStreams(link, io).out, io.err, options);
    if (!read.completed) {
      io.err << "zq: backup: " << area.file << " could not be read\n";
      failed.emplace_back(area.file);
      left = read.left.Any();
      continue;
    }
    if (index.calculator.empty()) index.calculator = Cp1251ToUtf8(read.calculator);
    if (!framework::WriteFileAtomically((staging / area.file).string(), read.image, &error)) {
      io.err << "zq: backup: " << error << "\n";
      failed.emplace_back(area.file);
      continue;
    }
    index.checksums[std::string(area.file)] = Crc32(read.image);
  }

  if (!failed.empty()) {
    const fs::path incomplete = fs::path(*dir) / "incomplete";
    fs::remove_all(incomplete, ec);
    fs::rename(staging, incomplete, ec);
    io.err << "zq: backup incomplete (" << failed.size() << " of "
           << Counted(static_cast<long long>(BackupAreas().size()), "area") << " failed): what was read is in "
           << incomplete.string() << "; the previous " << kBackupIndex << " is kept\n";
    return FinishTransfer(options, left ? kCalculatorLeft : 1, io);
  }
  // Complete: the files take their places, then the index names them.
  index.date = UtcNow();
  for (const auto& [name, crc] : index.checksums) {
    fs::rename(staging / name, fs::path(*dir) / name, ec);
    if (ec)
      return FinishTransfer(options, Fail(io, "cannot move " + name + " into " + *dir + ": " + ec.message()), io);
  }
  if (!framework::WriteFileAtomically((fs::path(*dir) / kBackupIndex).string(), FormatBackupIndex(index), &error))
    return FinishTransfer(options, Fail(io, error), io);
  fs::remove_all(staging, ec);
  fs::remove_all(fs::path(*dir) / "incomplete", ec);
  if (!options.quiet) io.err << "zq: backup of " << index.calculator << " complete in " << *dir << "\n";
  return FinishTransfer(options, 0, io);
}

}  // namespace zq::cli
