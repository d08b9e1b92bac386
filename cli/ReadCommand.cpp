// zq read: the read dialog's transfer, its log on stdout, the image read into a file.
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/AreaTransfer.h"
#include "cli/CliSupport.h"
#include "cli/OutputFile.h"
#include "cli/CommandEntryPoints.h"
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
    "1 when it failed: FILE is then left as it was, and any units read go into a\n"
    "new file NAME.part.EXT beside it (NAME.part2.EXT when that is taken; in the\n"
    "temporary folder for stdout, a device or a pipe), which stderr names; 2 for\n"
    "usage and file errors; 3 when its closing steps left the calculator at the\n"
    "transfer speed or with its keyboard locked (zq unlock brings it back);\n"
    "128 + N when signal N stopped it (130 for Ctrl-C; FILE and the units read\n"
    "are kept as after a failure).\n"
    "  --kind K        P program, D decimal data, B binary data, T text, N notepad,\n"
    "                  I graphic screen, E main screen (as a graphic-screen file)\n"
    "  --start S       program: the first page, 0..99 (default 0)\n"
    "  --pages C       program: the number of pages, 1..100 (default: up to page 99)\n"
    "  --first G       notepad: the first group, 0..16383 (default 0)\n"
    "  --last H        notepad: the last group, G..16383 (default 16383)\n"
    "  -o FILE         where the image of a complete read goes, written whole or\n"
    "                  not at all; checked before the first request (- for stdout,\n"
    "                  the log on stderr)\n"
    "  --version       the version of zq\n";

constexpr int kLastGroup = NotepadStore::kGroups - 1;

// The kind letters, in the dialog's order.
constexpr std::string_view kKindItems = "PDBTNIE";

// What the read dialog reads a unit at a time, as the log names it.
struct UnitNoun {
  char kind;
  std::string_view one, many;
};
constexpr UnitNoun kUnitNouns[] = {
    {'P', "page", "pages"},   {'D', "block", "blocks"}, {'B', "block", "blocks"}, {'T', "line", "lines"},
    {'N', "group", "groups"}, {'I', "line", "lines"},   {'E', "line", "lines"},
};

// "50 blocks of 125", "1 page of 3".
std::string UnitsRead(const AreaRead& read, char kind) {
  const UnitNoun* noun = &kUnitNouns[0];
  for (const UnitNoun& n : kUnitNouns)
    if (n.kind == kind) noun = &n;
  return std::to_string(read.units) + " " + std::string(read.units == 1 ? noun->one : noun->many) + " of " +
         std::to_string(read.unitsAsked);
}

// A read that did not complete leaves the output as it was: a cut image there
// would pass for the whole area (the rest as zeros, a notepad's missing groups
// among them), and a complete file would be lost. What was read is kept in a
// file of its own. False when it could not be kept anywhere.
bool KeepWhatWasRead(const std::string& output, const AreaRead& read, char kind, std::string_view extension,
                     Streams io) {
  const std::string left = IsStandardStream(output) ? "nothing went to standard output" : output + " is not written";
  if (!read.gotUnits) {
    Fail(io, "the read did not complete and nothing was read, so " + left);
    return true;
  }
  const std::string part = KeepInNewFile(output, read.image, "part", extension);
  if (part.empty()) {
    Fail(io, "the read did not complete, so " + left + "; what was read (" + UnitsRead(read, kind) +
                 ") could not be kept anywhere");
    return false;
  }
  Fail(io, "the read did not complete, so " + left + "; " + part + " holds what was read: " + UnitsRead(read, kind));
  return true;
}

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
    if (reader.OptionsEnded()) {  // read takes no file but -o's
      reader.SetError(UnknownArgument(arg, "read"));
    } else if (TakeTransferOption(arg, reader, a.link, a.options)) {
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
  // Nor may it be the profile, or the device the calculator is reached on.
  const FileKind fileKind = *a.kind == 'E' ? kKindScreen : static_cast<FileKind>(*a.kind);
  FinishLinkOptions(a.link);
  TransferLink run(a.link);
  RunFiles files = TransferFiles(a.link, run);
  if (!CheckOutput(*a.output, fileKind, files.inputs, io) || !CheckNotDevice(*a.output, files.devices, io))
    return kUsageError;
  files.outputs.push_back(*a.output);
  if (!StartTransferOptions(a.link, files, a.options, io)) return kUsageError;

  ReadRange range;
  range.kind = *a.kind;
  range.start = a.start.value_or(0);
  range.pages = a.pages.value_or(kPageCount);
  range.first = a.first.value_or(0);
  range.last = a.last.value_or(kLastGroup);
  const AreaRead read = ReadArea(range, run.shared, run.opener,
                                 IsStandardStream(*a.output) ? io.err : LogStreams(a.link, io).out, io.err,
                                 a.options);

  const std::string_view extension = FindFileKind(fileKind)->extension;
  // FILE takes only a complete read; a part goes into a file of its own.
  const bool kept = read.completed ? WriteOutputOrKeep(*a.output, read.image, extension, io)
                                   : KeepWhatWasRead(*a.output, read, range.kind, extension, io);
  if (read.left.Any()) return FinishTransfer(a.options, kCalculatorLeft, io);
  if (!kept) return FinishTransfer(a.options, kUsageError, io);
  return FinishTransfer(a.options, read.completed ? 0 : 1, io);
}

}  // namespace zq::cli
