// zq restore: a backup folder written back into the calculator, each area read
// back and compared; the files are checked against backup.ini before anything is sent.
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/AreaTransfer.h"
#include "cli/BackupFiles.h"
#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/CommandEntryPoints.h"
#include "cli/TransferArguments.h"
#include "cli/TransferRun.h"
#include "core/Counted.h"
#include "core/FileImage.h"

namespace zq::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: zq restore DIR [--only KINDS] [link options] [--raw] [--quiet]\n"
    "Writes a backup made by zq backup back into the calculator: decimal, binary,\n"
    "text, notepad, then the program (the screen is read only), each read back and\n"
    "compared; the first difference is named by unit and byte. Every file is\n"
    "checked against backup.ini before anything is sent. Ctrl-C, SIGTERM or SIGHUP\n"
    "stops the whole restore once the area in progress has run its closing steps\n"
    "(it is not read back). Exit status 0 when every area was written and\n"
    "verified, 1 otherwise, 2 for usage and file errors, 3 when an area's closing\n"
    "steps left the calculator locked or at the transfer speed (no further area is\n"
    "written then; zq unlock brings it back), 128 + N when signal N stopped it (130\n"
    "for Ctrl-C).\n"
    "  --only KINDS    only these kinds, letters of P D B T N (e.g. --only PD)\n"
    "  --version       the version of zq\n";

// The caller uses the result without a null test, so each letter of kRestoreOrder needs its row in
// BackupAreas.
const BackupArea* AreaOf(char kind) {
  for (const BackupArea& a : BackupAreas())
    if (a.kind == kind) return &a;
  return nullptr;
}

}  // namespace

int RestoreCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions link;
  TransferOptions options;
  // Set before the arguments are read, so that a status of 0 from SendFile can be reported as
  // restored and verified.
  options.verify = true;
  std::optional<std::string> dir;
  // Without --only all kinds are restored; the option empties this string and fills it anew.
  std::string only(kRestoreOrder);
  auto take = [&link, &options, &dir, &only](std::string_view arg, ArgReader& reader) {
    const bool option = !reader.OptionsEnded();
    if (option && TakeTransferOption(arg, reader, link, options)) {
    } else if (option && arg == "--only") {
      if (auto v = reader.Value(arg)) {
        only.clear();
        for (char c : *v) {
          const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          // Commas are skipped, so P,D means the same as PD.
          if (c == ',') continue;
          if (kRestoreOrder.find(kind) == std::string_view::npos)
            reader.SetError("--only takes letters of P D B T N, not '" + *v + "'");
          else only += kind;
        }
        // Reached by an empty value or one of commas alone, which would otherwise restore nothing
        // and report success.
        if (only.empty()) reader.SetError("--only needs at least one kind");
      }
    } else if ((!option || !arg.starts_with("-")) && !dir) {
      // The first plain argument is the folder, and after the end of options even a name with a
      // leading dash; a second one is an error.
      dir = std::string(arg);
    } else {
      reader.SetError(UnknownArgument(arg, "restore"));
    }
  };
  if (auto end = ReadArguments(args, TransferUsage(kUsage), io, take)) return *end;
  if (!dir || dir->empty()) return Fail(io, "restore needs a backup folder DIR");

  const std::string indexPath = (fs::path(*dir) / kBackupIndex).string();
  auto indexText = ReadInputFile(indexPath, 1 << 16, io);
  if (!indexText) return kUsageError;
  const std::optional<BackupIndex> index = ParseBackupIndex(*indexText);
  if (!index) return Fail(io, indexPath + " is not the index of a backup");

  // Every file to send, checked first: a damaged backup sends nothing.
  struct Item {
    std::string path;
    std::string bytes;
  };
  std::vector<Item> items;
  std::vector<std::string> names;
  // The loop walks kRestoreOrder and not the user's letters, so --only PDP sends decimal data
  // first, then the program, each once.
  for (char kind : kRestoreOrder) {
    if (only.find(kind) == std::string::npos) continue;
    const BackupArea* area = AreaOf(kind);
    const std::string name(area->file);
    auto listed = index->checksums.find(name);
    // A kind that was asked for but is not in the index ends the run here, before anything is
    // sent, instead of being left out silently.
    if (listed == index->checksums.end()) return Fail(io, indexPath + " names no " + name);
    const std::string path = BackupFilePath(*dir, *index, name);
    auto bytes = ReadInputFile(path, FileImage::kCapacity, io);
    if (!bytes) return kUsageError;
    // The checksum is taken over the same bytes that are sent later, so a file changed on disk in
    // the meantime does not matter.
    if (Crc32(*bytes) != listed->second) return Fail(io, path + " does not match its checksum in " + indexPath);
    // items and names grow together and share an index: the path serves the messages about one
    // area, the short name the summary of a stop.
    items.push_back({path, std::move(*bytes)});
    names.push_back(name);
  }
  FinishLinkOptions(link);
  TransferLink run(link);
  RunFiles files = TransferFiles(link, run);
  // The index and the files to send must be among the run's inputs before StartTransferOptions is
  // given the list.
  files.inputs.push_back(indexPath);
  for (const Item& item : items) files.inputs.push_back(item.path);
  if (!StartTransferOptions(link, files, options, io)) return kUsageError;
  int failures = 0;
  options.moreAreas = true;
  std::vector<std::string> restored;
  std::size_t next = 0;  // the item the loop is at
  bool during = false;   // a stop came while that item was being sent (or read back)
  // A stop that arrives between two areas is seen here, and next then names an area that was not
  // begun.
  for (; next < items.size() && !StopRequested(); ++next) {
    Item& item = items[next];
    // The bytes are moved out because each item is sent once; its path stays for the messages
    // below.
    const int status = SendFile(item.path, std::move(item.bytes), std::nullopt, run.profile, run.shared, run.opener,
                                LogStreams(link, io), options);
    // Left locked or switched, the calculator would refuse every further area.
    if (status == kCalculatorLeft) {
      io.err << "zq: restore: " << item.path << " was not restored\n";
      return FinishTransfer(options, kCalculatorLeft, io);
    }
    // Success is tested before the stop: an area that still finished and compared equal counts as
    // restored, and the loop condition then ends the run.
    if (status == 0) {
      restored.push_back(names[next]);
    } else if (StopRequested()) {
      during = true;
      // Leaving by break skips the increment, so next stays at the interrupted item.
      break;
    } else {
      // A plain failure does not end the loop: the remaining areas are still tried, and the count
      // turns the exit status into 1.
      ++failures;
      io.err << "zq: restore: " << item.path << " was not restored\n";
    }
  }
  // Only a stop leaves next short of the end; one that comes after the last area succeeded leaves
  // nothing undone and does not enter here.
  if (next < items.size()) {
    // One stop ends the whole restore: how far it went.
    io.err << "zq: restore stopped " << (during ? "during " : "before ") << items[next].path
           << (during ? " (not verified)" : "") << "; restored and verified: ";
    for (std::size_t i = 0; i < restored.size(); ++i) io.err << (i > 0 ? ", " : "") << restored[i];
    if (restored.empty()) io.err << "none";
    io.err << "; not started: ";
    // The interrupted item is neither restored nor unstarted. With five items and a stop during
    // index 2, the list of those not started begins at 3; with a stop before index 2 it begins at
    // 2.
    const std::size_t first = during ? next + 1 : next;
    for (std::size_t i = first; i < items.size(); ++i) io.err << (i > first ? ", " : "") << names[i];
    if (first == items.size()) io.err << "none";
    io.err << "\n";
    return FinishTransfer(options, 1, io);
  }
  if (failures > 0) return FinishTransfer(options, 1, io);
  if (!options.quiet)
    io.err << "zq: restore of " << Counted(static_cast<long long>(items.size()), "area") << " from " << *dir
           << " complete and verified\n";
  return FinishTransfer(options, 0, io);
}

}  // namespace zq::cli
