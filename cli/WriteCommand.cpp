// zq write: a file sent into the calculator as the write dialog does, its log on stdout.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/LinkOptions.h"
#include "cli/Subcommands.h"
#include "cli/TransferRun.h"
#include "core/Cp1251.h"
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
    "usage: zq write FILE [--start S] [link options] [--raw]\n"
    "Sends FILE into the calculator as the write dialog does, one unit per tick of the write\n"
    "period, then has the calculator keep the area in its non-volatile memory (not for a\n"
    "notepad). The kind comes from the name (FILE.ZQ<K>): a program, a source text (compiled\n"
    "first), decimal or binary data, a text area or a notepad; screens are read only. The log\n"
    "goes to stdout as it grows. Exit status 0 when the transfer completed, 1 when it was\n"
    "refused, failed or interrupted, 2 for usage and file errors.\n"
    "  --start S       program: the calculator page that receives its first page (0..99)\n";

constexpr FileArgumentNames kNames{"write", "FILE", "file", ""};

}  // namespace

int WriteCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions link;
  FileArguments files;
  std::optional<int> start;
  auto own = [&link, &start](std::string_view arg, ArgReader& reader) {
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
  if (!doc->OpenByName(path)) return Fail(io, "cannot read " + path);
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
