// zq read: the read dialog's transfer, its log on stdout, the image read into a file.
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/AreaTransfer.h"
#include "cli/CliSupport.h"
#include "cli/OutputFile.h"
#include "cli/Subcommands.h"
#include "cli/TransferArguments.h"
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "core/Stores.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq read --kind K [--start S --pages C] [--first G --last H] -o FILE\n"
    "               [link options] [--raw] [--quiet]\n"
    "Reads a memory area of the calculator as the read dialog does, one unit per\n"
    "tick of the read period, and writes it to FILE in the file kind of that area.\n"
    "The log goes to stdout as it grows. Exit status 0 when the read completed;\n"
    "1 when it failed (the units read before the failure are still written to\n"
    "FILE); 2 for usage and file errors; 128 + N when signal N stopped it (130 for\n"
    "Ctrl-C; the units read before are written as after a failure).\n"
    "  --kind K        P program, D decimal data, B binary data, T text, N notepad,\n"
    "                  I graphic screen, E main screen (as a graphic-screen file)\n"
    "  --start S       program: the first page, 0..99 (default 0)\n"
    "  --pages C       program: the number of pages, 1..100 (default: up to page 99)\n"
    "  --first G       notepad: the first group, 0..16383 (default 0)\n"
    "  --last H        notepad: the last group, G..16383 (default 16383)\n"
    "  -o FILE         where the image goes, written whole or not at all; checked\n"
    "                  before the first request (- for stdout, the log on stderr)\n"
    "  --version       the version of zq\n";

constexpr int kLastGroup = NotepadStore::kGroups - 1;

// The kind letters, in the dialog's order.
constexpr std::string_view kKindItems = "PDBTNIE";

struct ReadArgs {
  LinkOptions link;
  std::optional<char> kind;
  std::optional<int> start, pages, first, last;
  std::optional<std::string> output;
  TransferOptions options;
};

// The arguments checked as far as they can be without the calculator; an
// empty string when they are fine.
std::string Check(ReadArgs& a) {
  if (!a.kind) return "read needs --kind (see zq read --help)";
  if (!a.output) return "read needs -o FILE";
  const bool program = *a.kind == 'P';
  const bool notepad = *a.kind == 'N';
  if (!program && (a.start || a.pages)) return "--start and --pages belong to --kind P";
  if (!notepad && (a.first || a.last)) return "--first and --last belong to --kind N";
  if (program) {
    a.start = a.start.value_or(0);
    a.pages = a.pages.value_or(kPageCount - *a.start);
    if (*a.start + *a.pages > kPageCount)
      return "pages " + std::to_string(*a.start) + " to " + std::to_string(*a.start + *a.pages - 1) +
             " run past page 99";
  }
  if (notepad) {
    a.first = a.first.value_or(0);
    a.last = a.last.value_or(kLastGroup);
    if (*a.last < *a.first) return "the last group comes before the first";
  }
  return {};
}

}  // namespace

int ReadCommand(std::span<const std::string_view> args, Streams io) {
  ReadArgs a;
  auto take = [&a](std::string_view arg, ArgReader& reader) {
    if (TakeTransferOption(arg, reader, a.link, a.options)) {
    } else if (arg == "--kind") {
      if (auto v = reader.Value(arg)) {
        char letter = v->size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>((*v)[0]))) : 0;
        if (letter == 0 || kKindItems.find(letter) == std::string_view::npos)
          reader.SetError("unknown kind '" + *v + "' (one of P D B T N I E)");
        else a.kind = letter;
      }
    } else if (arg == "--start") {
      a.start = reader.IntValue(arg, 0, kPageCount - 1);
    } else if (arg == "--pages") {
      a.pages = reader.IntValue(arg, 1, kPageCount);
    } else if (arg == "--first") {
      a.first = reader.IntValue(arg, 0, kLastGroup);
    } else if (arg == "--last") {
      a.last = reader.IntValue(arg, 0, kLastGroup);
    } else if (arg == "-o" || arg == "--output") {
      a.output = reader.Value(arg);
    } else {
      reader.SetError(UnknownArgument(arg, "read"));
    }
  };
  if (auto end = ReadArguments(args, TransferUsage(kUsage), io, take)) return *end;
  if (std::string problem = Check(a); !problem.empty()) return Fail(io, problem);
  // Before the first request: a read of minutes must not end in an output
  // that cannot take it. The main screen is written as a graphic-screen file.
  const FileKind fileKind = *a.kind == 'E' ? kKindScreen : static_cast<FileKind>(*a.kind);
  if (!CheckOutput(*a.output, fileKind, {}, io)) return kUsageError;
  if (!StartTransferOptions(a.link, a.options, io)) return kUsageError;
  TransferLink run(a.link);

  ReadRange range;
  range.kind = *a.kind;
  range.start = a.start.value_or(0);
  range.pages = a.pages.value_or(kPageCount);
  range.first = a.first.value_or(0);
  range.last = a.last.value_or(kLastGroup);
  const AreaRead read = ReadArea(range, run.shared, run.opener, IsStandardStream(*a.output) ? io.err : io.out, io.err,
                                 a.options);

  // What was read stays, also after a failure: the file gets the units read so
  // far. A read that got no unit at all leaves an existing file as it was.
  if (read.gotUnits && !WriteOutputOrKeep(*a.output, read.image, FindFileKind(fileKind)->extension, io))
    return kUsageError;
  const bool completed = read.completed;
  return completed ? 0 : 1;
}

}  // namespace zq::cli
