// zq compile: a source file into a program file, with one page of the report.
#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/Subcommands.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "core/FileImage.h"
#include "core/ProgramCells.h"
#include "core/Stores.h"
#include "document/Render.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq compile SOURCE [-o PROGRAM] [--report N] [--raw]\n"
    "  Compiles the source text SOURCE (its bytes as they stand) into a program,\n"
    "  writes the program file and shows one page of the compile report.\n"
    "  -o PROGRAM  the program file (default: SOURCE with the extension .zqp)\n"
    "  --report N  the report page: 0 messages (default), 1 labels, 2 identifiers,\n"
    "              3 memory, 4 program file cells, 5 listing\n"
    "  --raw       the exact bytes (cp1251, CR LF) instead of UTF-8 with LF\n"
    "  --version   the version of zq\n"
    "  Exit status 0 when the compilation succeeded, 1 when it gave messages.\n";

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

}  // namespace

int CompileCommand(std::span<const std::string_view> args, Streams io) {
  FileArguments files;
  int page = 0;
  auto reportOption = [&page](std::string_view arg, ArgReader& reader) {
    if (arg != "--report") return false;
    if (auto value = reader.IntValue(arg, INT_MIN, INT_MAX)) page = *value;
    return true;
  };
  if (auto end = ReadFileArguments(args, kNames, kUsage, io, files, reportOption)) return *end;
  const std::string& path = *files.input;

  auto source = ReadInputFile(path, FileImage::kCapacity, io);
  if (!source) return kUsageError;

  auto context = std::make_unique<CompileContext>();
  auto cells = std::make_unique<CellStore>();
  CompileDocument(*context, *source, *cells);
  source.reset();
  // The report limits the start page and page count; the program file is made
  // from the values it leaves.
  CompileReport report = BuildReport(*context, *cells, page, RenderListing);

  // A lean image: storing the pages grows it only to the program file's size.
  FileImage image{{}, 0};
  StoreProgramCells(*cells, image);
  const std::string program = files.output ? *files.output : DefaultProgramPath(path);
  if (!WriteOutputFile(program, image.View(), io)) return kUsageError;

  const bool raw = files.raw;
  WriteText(io.out, report.text, raw);
  // For people, the last line of a page ends like every other.
  if (!raw && !report.text.empty() && report.text.back() != '\n') io.out << '\n';
  io.out.flush();
  if (!io.out) return 1;
  return context->succeeded ? 0 : 1;
}

}  // namespace zq::cli
