// zq write: a file sent into the calculator as the write dialog does, its log on stdout.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/OutputFile.h"
#include "cli/WholeFileSize.h"
#include "cli/LinkOptions.h"
#include "cli/Subcommands.h"
#include "cli/TransferRun.h"
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "link/CWriteDlg.h"
#include "link/ReadWriteCommands.h"
#include "link/WriteDlgResource.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq write FILE [--start S] [--force] [link options] [--raw]\n"
    "Sends FILE into the calculator as the write dialog does, one unit per tick of\n"
    "the write period, then has the calculator keep the area in its non-volatile\n"
    "memory (not for a notepad). The kind comes from the name (FILE.ZQ<K>): a\n"
    "program, a source text (compiled first), decimal or binary data, a text area\n"
    "or a notepad; screens are read only. The log goes to stdout as it grows.\n"
    "Exit status 0 when the transfer completed, 1 when it was refused, failed or\n"
    "was interrupted, 2 for usage and file errors.\n"
    "A source text may be UTF-8 or cp1251. An empty file is refused, and a file\n"
    "shorter than its whole area (a cut program page, data, text or notepad) too.\n"
    "  --start S       program: the calculator page for its first page (0..99)\n"
    "  --force         send a cut file all the same (the rest as an empty file reads)\n"
    "  --version       the version of zq\n";

constexpr FileArgumentNames kNames{"write", "FILE", "file", ""};

// The file's bytes, refused when there is nothing to send, or when it is cut
// short of its area unless `force`; a source text is taken as UTF-8 or cp1251.
std::optional<std::string> ReadSendableFile(const std::string& path, bool force, Streams io) {
  const FileKind kind = KindFromFileName(path);
  auto bytes = kind == kKindSource ? ReadTextInput(path, FileImage::kCapacity, io)
                                   : ReadInputFile(path, FileImage::kCapacity, io);
  if (!bytes || kind == kKindScreen) return bytes;  // a screen is refused as read only
  if (bytes->empty()) {
    Fail(io, path + " is empty: nothing to send");
    return std::nullopt;
  }
  const std::optional<std::size_t> whole = WholeFileSize(kind, *bytes);
  if (whole && bytes->size() < *whole) {
    const std::string cut = path + " holds " + std::to_string(bytes->size()) + " bytes, not the " +
                            std::to_string(*whole) + " of its whole area";
    if (!force) {
      Fail(io, cut + " (--force sends it all the same)");
      return std::nullopt;
    }
    io.err << "zq: " << cut << "; sent as it is (--force)\n";
  }
  return bytes;
}

}  // namespace

int WriteCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions link;
  FileArguments files;
  std::optional<int> start;
  bool force = false;
  auto own = [&link, &start, &force](std::string_view arg, ArgReader& reader) {
    if (arg == "--force") {
      force = true;
      return true;
    }
    if (arg != "--start") return TakeLinkOption(arg, reader, link);
    start = reader.IntValue(arg, 0, kPageCount - 1);
    return true;
  };
  const std::string usage = std::string(kUsage) + std::string(kLinkOptionsUsage) + std::string(kRawLogUsage);
  if (auto end = ReadFileArguments(args, kNames, usage, io, files, own)) return *end;
  const std::string& path = *files.input;
  const bool raw = files.raw;
  FinishLinkOptions(link);

  framework::IniProfile profile(link.profilePath);
  SharedState shared;
  LoadSharedState(profile, shared);
  ApplyLinkOptions(link, shared);

  // The document as the window would hold it: opened by name and rendered, which
  // loads the program cells and lays a text area out in lines; a source text is
  // compiled, as "Преобразовать файл" does before it can be sent.
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  auto doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  if (IsStandardStream(path)) return Fail(io, "write takes the kind from FILE's name, so not from stdin");
  auto bytes = ReadSendableFile(path, force, io);
  if (!bytes) return kUsageError;
  // Open by name, from the bytes checked (and a source converted) above.
  doc->SetTitle(path);
  doc->kind = KindFromFileName(path);
  doc->image.Assign(*bytes);
  bytes.reset();
  doc->Render();
  if (doc->kind == kKindSource) {
    doc->CompileDocument();
    if (!doc->compileContext.succeeded)
      io.err << "zq: " << path << " does not compile (see zq compile " << path << ")\n";
  }
  if (doc->kind == kKindScreen) {  // the menu command's box, as one line
    std::string box = Cp1251ToUtf8(kScreenReadOnlyText);
    box.erase(box.find("\r\n"), 2);
    return Fail(io, box);
  }
  if (start && doc->kind != kKindProgram) return Fail(io, "--start belongs to a program file (.zqp)");

  auto dialog = std::make_unique<CWriteDlg>(shared, doc->stores, MakePortOpener(link, &profile));
  TakeWriteSnapshot(*doc, path, shared, *dialog);
  framework::HeadlessDialogHost host;
  framework::HeadlessWindow& window = host.Open(*dialog);
  if (start) {
    window.Paste(kWriteStartPageEdit, std::to_string(*start));
    window.Leave(kWriteStartPageEdit);
    if (dialog->startPage != *start)
      return Fail(io, "the program's " + std::to_string(dialog->snapshot.cells.pageCount) +
                          " pages do not fit from page " + std::to_string(*start));
  }
  PrintLogAsItGrows(window, kWriteLog, io.out, raw);

  if (!window.Click(kWriteStartButton)) {  // refused: the log says why
    ReportLinkTrouble(*dialog, shared, io.err);
    return 1;
  }
  const bool whole = RunTransfer(window, kWriteExitButton);
  ReportLinkTrouble(*dialog, shared, io.err);
  return whole && dialog->log.ends_with("Передача завершена\r\n"_cp) ? 0 : 1;
}

}  // namespace zq::cli
