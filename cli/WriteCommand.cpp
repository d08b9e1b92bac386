// zq write: a file sent into the calculator as the write dialog does, its log on stdout.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/AreaTransfer.h"
#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/OutputFile.h"
#include "cli/WholeFileSize.h"
#include "cli/CommandEntryPoints.h"
#include "cli/TransferArguments.h"
#include "core/Counted.h"
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "framework/NativePath.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq write FILE [--kind K] [--start S] [--force] [--verify]\n"
    "                [link options] [--raw] [--quiet]\n"
    "Sends FILE into the calculator as the write dialog does, one unit per tick of\n"
    "the write period, then has the calculator keep the area in its non-volatile\n"
    "memory (not for a notepad). The kind comes from the name (FILE.ZQ<K>): a\n"
    "program, a source text (compiled first), decimal or binary data, a text area\n"
    "or a notepad; screens are read only. The log goes to stdout as it grows.\n"
    "FILE - is standard input, its kind given by --kind.\n"
    "Exit status 0 when the transfer completed, 1 when it was refused or failed,\n"
    "2 for usage and file errors, 3 when its closing steps (or those of --verify's\n"
    "read) left the calculator with its keyboard locked or at the transfer speed\n"
    "(zq unlock brings it back), 128 + N when signal N stopped it (130 for Ctrl-C).\n"
    "A source text may be UTF-8 or cp1251. An empty file is refused, and a file\n"
    "shorter than its whole area (a cut program page, data, text or notepad) too,\n"
    "or longer (bytes past the area or past the groups its header names, program\n"
    "pages past page 99).\n"
    "  --kind K        the kind, P L D B T N, of a FILE whose name gives none (such\n"
    "                  as -); a name that gives one must agree\n"
    "  --start S       program: the calculator page for its first page (0..99)\n"
    "  --force         send a cut file all the same (the rest as an empty file\n"
    "                  reads), and of a longer one the part its area takes\n"
    "  --verify        read the area back and compare; the first difference (unit\n"
    "                  and byte) on stderr, exit status 1\n"
    "  --version       the version of zq\n";

constexpr FileArgumentNames kNames{"write", "FILE", "file", ""};

// The size of `path`, of which `read` bytes were read: more than zq reads is
// taken from the file system (a device or pipe says no more than was read).
std::uintmax_t FileSize(const std::string& path, std::size_t read) {
  if (read <= FileImage::kCapacity) return read;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(framework::NativePath(path), error);
  return error ? read : std::max<std::uintmax_t>(size, read);
}

// The file's bytes, refused when there is nothing to send, or when it is cut
// short of its area or goes beyond it (a program from page `start`) unless
// `force`, which sends a cut file as it is and of a longer one its area's part;
// a source text is taken as UTF-8 or cp1251.
std::optional<std::string> ReadSendableFile(const std::string& path, FileKind kind, bool force,
                                            std::optional<int> start, Streams io) {
  // One byte past the capacity tells a longer file.
  auto bytes = kind == kKindSource ? ReadTextInput(path, FileImage::kCapacity, io)
                                   : ReadInputFile(path, FileImage::kCapacity + 1, io);
  if (!bytes || kind == kKindScreen) return bytes;  // a screen is refused as read only
  if (bytes->empty()) {
    Fail(io, path + " is empty: nothing to send");
    return std::nullopt;
  }
  const std::optional<AreaFit> fit = FitToArea(kind, *bytes, FileSize(path, bytes->size()), start);
  if (!fit) return bytes;
  if (!fit->cut.empty()) {
    if (!force) {
      Fail(io, path + " " + fit->cut + " (--force sends it all the same)");
      return std::nullopt;
    }
    io.err << "zq: " << path << " " << fit->cut << "; sent as it is (--force)\n";
  } else if (!fit->beyond.empty()) {
    if (!force) {
      Fail(io, path + " " + fit->beyond + " (--force sends " + fit->kept + ")");
      return std::nullopt;
    }
    io.err << "zq: " << path << " " << fit->beyond << "; " << fit->kept << " sent, " << fit->left
           << " left out (--force)\n";
    bytes->resize(fit->keep);
  }
  return bytes;
}

}  // namespace

int WriteCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions link;
  FileArguments files;
  std::optional<int> start;
  std::optional<FileKind> kind;
  bool force = false;
  TransferOptions options;
  auto own = [&link, &start, &kind, &force, &options](std::string_view arg, ArgReader& reader) {
    if (arg == "--force" || arg == "--quiet" || arg == "--verify") {
      (arg == "--force" ? force : arg == "--quiet" ? options.quiet : options.verify) = true;
      return true;
    }
    if (arg == "--kind") {
      if (auto value = reader.Value(arg)) {
        kind = ParseKindLetter(*value);
        if (!kind) reader.SetError("unknown kind '" + *value + "' (one of P L D B T N)");
      }
      return true;
    }
    if (arg != "--start") return TakeLinkOption(arg, reader, link);
    start = reader.IntValue(arg, 0, kPageCount - 1);
    return true;
  };
  if (auto end = ReadFileArguments(args, kNames, TransferUsage(kUsage), io, files, own)) return *end;
  const std::string& path = *files.input;
  const FileKind named = KindFromFileName(path);
  if (IsStandardStream(path) && !kind)
    return Fail(io, "write - needs --kind K (P L D B T N): standard input has no name to take the kind from");
  // A file named for one kind is not sent into another kind's area by a slip.
  if (kind && FindFileKind(named) && named != *kind)
    return Fail(io, "--kind " + std::string(1, *kind) + " does not match " + path + ", named as " +
                        std::string(KindContent(named)));
  auto bytes = ReadSendableFile(path, kind.value_or(named), force, start, io);
  if (!bytes) return kUsageError;
  options.raw = files.raw;
  FinishLinkOptions(link);
  TransferLink run(link);
  RunFiles clashes = TransferFiles(link, run);
  clashes.inputs.push_back(path);
  if (!StartTransferOptions(link, clashes, options, io)) return kUsageError;
  const int status = SendFile(kind.value_or(named), path, std::move(*bytes), start, run.profile, run.shared,
                              run.opener, LogStreams(link, io), options);
  return FinishTransfer(options, status, io);
}

}  // namespace zq::cli
