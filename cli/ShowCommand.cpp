// zq show: a file's document text, as the window would show it after opening it.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/OutputFile.h"
#include "cli/CommandEntryPoints.h"
#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/Stores.h"
#include "document/KindTraits.h"
#include "document/Render.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq show FILE [--kind K] [--html] [--raw]\n"
    "  Prints the document text of FILE (- for stdin): its listing, or with --html\n"
    "  the HTML page of a program, decimal, binary or notepad file.\n"
    "  --kind K  the kind letter P L D B T N I (default: from the name, FILE.ZQ<K>;\n"
    "            needed for stdin and for a name of no kind)\n"
    "  --html    the HTML form (P D B N only; the other kinds have none)\n"
    "  --raw     the exact bytes (cp1251, CR LF) instead of UTF-8 with LF; an HTML\n"
    "            page then keeps its charset windows-1251, else it says utf-8\n"
    "  --version the version of zq\n";

constexpr FileArgumentNames kNames{"show", "FILE", "file", ""};

}  // namespace

int ShowCommand(std::span<const std::string_view> args, Streams io) {
  FileArguments files;
  std::optional<FileKind> kind;
  bool html = false;
  auto own = [&kind, &html](std::string_view arg, ArgReader& reader) {
    if (arg == "--html") {
      html = true;
    } else if (arg == "--kind") {
      if (auto value = reader.Value(arg)) {
        kind = ParseKindLetter(*value);
        if (!kind) reader.SetError("unknown kind '" + *value + "' (one of P L D B T N I)");
      }
    } else {
      return false;
    }
    return true;
  };
  if (auto end = ReadFileArguments(args, kNames, kUsage, io, files, own)) return *end;
  const std::string& path = *files.input;
  // For a file of no known kind the window shows its advice to close it; zq
  // asks for the kind instead: before standard input is read, and after a
  // named file is, so that one that cannot be read says so first.
  const FileKind shownKind = kind.value_or(KindFromFileName(path));
  const bool known = shownKind != kKindUnknown && FindFileKind(shownKind);
  if (!known && IsStandardStream(path))
    return Fail(io, "unknown kind of standard input: give it with --kind K (P L D B T N I)");
  if (known && html && !HasHtml(shownKind))
    return Fail(io, "--html: " + std::string(KindContent(shownKind)) +
                        " has no HTML form; programs, decimal and binary data and notepads have one");

  auto bytes = ReadInputFile(path, FileImage::kCapacity, io);
  if (!bytes) return kUsageError;
  if (!known)
    return Fail(io,
                "unknown kind of " + path + ": give it with --kind K (P L D B T N I), or name the file FILE.ZQ<K>");

  // The document's data, as Open by name leaves it. One render in a short-lived
  // process: the image holds just the file's bytes, and rendering grows it to
  // the size of the kind, instead of clearing the whole capacity first.
  FileImage image = FileImage::Lean(*bytes);
  bytes.reset();
  StoresPtr stores = MakeStores();
  RenderInput input{shownKind, html ? kViewHtml : kViewText, image, *stores};
  std::string text = Render(input);
  // Converted to UTF-8, the page must say so, or browsers read it as cp1251.
  // Only the page's head is looked at: a program of less than two bytes has
  // no page, and its empty text stays as it is.
  if (html && !files.raw) {
    constexpr std::string_view kCp1251Charset = "charset=windows-1251", kUtf8Charset = "charset=utf-8";
    constexpr std::size_t kHeadLength = 256;
    const std::size_t at = std::string_view(text).substr(0, kHeadLength).find(kCp1251Charset);
    if (at != std::string::npos && text.starts_with("<HTML>")) text.replace(at, kCp1251Charset.size(), kUtf8Charset);
  }
  return PrintDocumentText(io, text, files.raw);
}

}  // namespace zq::cli
