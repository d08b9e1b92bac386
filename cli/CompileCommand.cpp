// zq compile: a source file into a program file, with one page of the report.
#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/OutputFile.h"
#include "cli/CommandEntryPoints.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "compiler/MessageTable.h"
#include "core/FileImage.h"
#include "core/ProgramCells.h"
#include "core/Stores.h"
#include "document/Render.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq compile SOURCE [-o PROGRAM] [--report N | --format gnu] [--force]\n"
    "                  [--raw]\n"
    "  Compiles the source text SOURCE (UTF-8 or cp1251) into a program, writes\n"
    "  the program file and shows one page of the compile report.\n"
    "  -o PROGRAM  the program file (default: SOURCE with the extension .zqp;\n"
    "              - for stdout, the report then going to stderr)\n"
    "  --report N  the report page, 0..5: 0 messages (default), 1 labels,\n"
    "              2 identifiers, 3 memory, 4 program file cells, 5 listing\n"
    "  --format gnu  each message as SOURCE:LINE: error: TEXT (warning: for W)\n"
    "              on stderr, as compilers write them and editors jump from;\n"
    "              --format report is the default\n"
    "  --force     write the program file even when the source has errors (E)\n"
    "  --raw       the exact bytes (cp1251, CR LF) instead of UTF-8 with LF\n"
    "  --version   the version of zq\n"
    "  Exit status 0 when the compilation succeeded, 1 when it gave messages\n"
    "  (with errors, no program file is written unless --force), 2 for usage\n"
    "  and file errors.\n";

constexpr FileArgumentNames kNames{"compile", "SOURCE", "SOURCE", "PROGRAM"};

// SOURCE with its extension (of the last path component) replaced by .zqp.
std::string DefaultProgramPath(const std::string& source) {
  std::size_t slash = source.find_last_of("/\\");
  std::size_t dot = source.find_last_of('.');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot <= nameStart) return source + ".zqp";
  return source.substr(0, dot) + ".zqp";
}

// The listing page: the compiled pages as the text view shows a program file.
std::string RenderListing(FileImage& image) {
  auto stores = std::make_unique<Stores>();
  return Render(RenderInput{kKindProgram, kViewText, image, *stores});
}

// True when a message of the E kind was given (W messages are 101 and up); a
// table that overflowed may hide one.
bool HasErrors(const CompileContext& context) {
  if (context.messagesOverflowed) return true;
  for (const Message& m : context.messages)
    if (m.code < 100) return true;
  return false;
}

// The messages as editors' problem matchers read them, one a line ending in LF:
// "SOURCE:LINE: error: E006 ... - ARGUMENT"; the table's overflow entry has no
// line. The path goes out as the file system names it, the texts as WriteText.
void WriteGnuMessages(std::ostream& out, const CompileContext& context, std::string_view source, bool raw) {
  auto add = [&](int code, int line, std::string_view argument) {
    out << source;
    if (line > 0) out << ':' << line;
    out << (code < 100 ? ": error: " : ": warning: ");
    std::string text(MessageText(code));
    if (!argument.empty()) {
      text += " - ";
      text += argument;
    }
    WriteText(out, text, raw);
    out << '\n';
  };
  for (const Message& m : context.messages) add(m.code, m.line, m.text);
  if (context.messagesOverflowed) add(kE001, 0, {});
}

}  // namespace

int CompileCommand(std::span<const std::string_view> args, Streams io) {
  FileArguments files;
  int page = 0;
  bool force = false;
  bool gnu = false;
  bool pageGiven = false;
  auto ownOption = [&page, &force, &gnu, &pageGiven](std::string_view arg, ArgReader& reader) {
    if (arg == "--force") {
      force = true;
      return true;
    }
    if (arg == "--format") {
      if (auto value = reader.Value(arg)) {
        if (*value == "gnu" || *value == "report") gnu = *value == "gnu";
        else reader.SetError("unknown format '" + *value + "' (gnu or report)");
      }
      return true;
    }
    if (arg != "--report") return false;
    if (auto value = reader.IntValue(arg, INT_MIN, INT_MAX)) page = *value;
    pageGiven = true;
    return true;
  };
  if (auto end = ReadFileArguments(args, kNames, kUsage, io, files, ownOption)) return *end;
  if (gnu && pageGiven) return Fail(io, "--format gnu shows the messages, not a --report page");
  const std::string& path = *files.input;
  if (IsStandardStream(path) && !files.output) return Fail(io, "compile - needs -o PROGRAM");
  const std::string program = files.output ? *files.output : DefaultProgramPath(path);
  const std::string inputs[] = {path};
  if (!CheckOutput(program, kKindProgram, inputs, io)) return kUsageError;

  auto source = ReadSourceText(path, FileImage::kCapacity, io);
  if (!source) return kUsageError;

  auto context = std::make_unique<CompileContext>();
  auto cells = std::make_unique<CellStore>();
  CompileDocument(*context, source->View(), *cells);
  source.reset();
  // The report limits the start page and page count; the program file is made
  // from the values it leaves.
  CompileReport report = BuildReport(*context, *cells, page, RenderListing);
  const bool raw = files.raw;
  // On stderr, where build tools and editors look for a compiler's messages,
  // and before zq's own line on the program file.
  if (gnu) WriteGnuMessages(io.err, *context, path, raw);

  // A program compiled with errors holds guesses and unfilled references: it
  // does not replace the last good one unless asked to. Warnings alone write it.
  if (HasErrors(*context) && !force) {
    io.err << "zq: " << program << " not written: the source has errors (--force writes it)\n";
  } else {
    // A lean image: storing the pages grows it only to the program file's size.
    FileImage image = FileImage::Lean();
    StoreProgramCells(*cells, image);
    if (!WriteOutput(program, image.View(), io)) return kUsageError;
  }

  if (gnu) return context->succeeded ? 0 : 1;
  // With the program on stdout, the report goes beside it.
  const Streams reportIo = IsStandardStream(program) ? Streams{io.err, io.err, io.clock} : io;
  WriteText(reportIo.out, report.text, raw);
  // For people, the last line of a page ends like every other.
  if (!raw && !report.text.empty() && report.text.back() != '\n') reportIo.out << '\n';
  if (!FlushOutput(reportIo)) return kUsageError;
  return context->succeeded ? 0 : 1;
}

}  // namespace zq::cli
