// zq compile: a source file into a program file, with one page of the report.
#include <climits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "Version.h"
#include "cli/CliSupport.h"
#include "cli/Subcommands.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/CompileReport.h"
#include "core/FileImage.h"
#include "core/Stores.h"
#include "document/Render.h"
#include "framework/FileIo.h"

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

// SOURCE with its extension (of the last path component) replaced by .zqp.
std::string DefaultProgramPath(const std::string& source) {
  std::size_t slash = source.find_last_of("/\\");
  std::size_t dot = source.find_last_of('.');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (dot == std::string::npos || dot <= nameStart) return source + ".zqp";
  return source.substr(0, dot) + ".zqp";
}

// The program file of the compiled pages, byte for byte what StoreProgramCells
// writes into a FileImage, without the image's 4 MB buffer: start page, then
// the low byte and the mark of every cell of the pages.
std::string ProgramFileBytes(const CellStore& cells) {
  std::string bytes;
  const int first = cells.startPage * kCellsPerPage;
  const int end = (cells.startPage + cells.pageCount) * kCellsPerPage;
  bytes.reserve(static_cast<std::size_t>(1 + 2 * (end - first)));
  bytes.push_back(static_cast<char>(cells.startPage));
  for (int i = first; i < end; ++i) {
    const std::int32_t value = cells.cells[static_cast<std::size_t>(i)];
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
  }
  return bytes;
}

// The listing page: the compiled pages as the text view shows a program file.
std::string RenderListing(FileImage& image) {
  auto stores = std::make_unique<Stores>();
  return Render(RenderInput{kKindProgram, kViewText, image, *stores});
}

}  // namespace

int CompileCommand(std::span<const std::string_view> args, Streams io) {
  ArgReader reader(args);
  std::optional<std::string> path;
  std::optional<std::string> output;
  int page = 0;
  bool raw = false;
  while (!reader.Done() && reader.Error().empty()) {
    std::string_view arg = reader.Next();
    if (arg == "--help" || arg == "-h") {
      io.out << kUsage;
      return 0;
    }
    if (arg == "--version") {
      io.out << "zq " ZQ_VERSION "\n";
      return 0;
    }
    if (arg == "--raw") {
      raw = true;
    } else if (arg == "--report") {
      if (auto value = reader.IntValue(arg, INT_MIN, INT_MAX)) page = *value;
    } else if (arg == "-o" || arg == "--output") {
      if (auto value = reader.Value(arg)) {
        if (output) reader.SetError("one PROGRAM only, not also '" + *value + "'");
        if (value->empty()) reader.SetError("option " + std::string(arg) + " needs a file name");
        output = std::move(value);
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      reader.SetError("unknown option '" + std::string(arg) + "' (see zq compile --help)");
    } else if (path) {
      reader.SetError("one SOURCE only, not also '" + std::string(arg) + "'");
    } else {
      path = std::string(arg);
    }
  }
  if (!reader.Error().empty()) return Fail(io, reader.Error());
  if (!path) return Fail(io, "compile needs a SOURCE (see zq compile --help)");

  std::string error;
  auto source = framework::ReadFilePrefix(*path, FileImage::kCapacity, &error);
  if (!source) return Fail(io, "cannot read " + *path + ": " + error);

  auto context = std::make_unique<CompileContext>();
  auto cells = std::make_unique<CellStore>();
  CompileDocument(*context, *source, *cells);
  source.reset();
  // The report limits the start page and page count; the program file is made
  // from the values it leaves.
  CompileReport report = BuildReport(*context, *cells, page, RenderListing);

  const std::string program = output ? *output : DefaultProgramPath(*path);
  if (!framework::WriteFileAtomically(program, ProgramFileBytes(*cells), &error))
    return Fail(io, "cannot write " + program + ": " + error);

  WriteText(io.out, report.text, raw);
  // For people, the last line of a page ends like every other.
  if (!raw && !report.text.empty() && report.text.back() != '\n') io.out << '\n';
  io.out.flush();
  if (!io.out) return 1;
  return context->succeeded ? 0 : 1;
}

}  // namespace zq::cli
