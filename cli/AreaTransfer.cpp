#include "cli/AreaTransfer.h"

#include <algorithm>
#include <memory>
#include <streambuf>

#include "cli/ProgressBar.h"
#include "cli/TransferRun.h"
#include "cli/DifferenceText.h"
#include "core/Counted.h"
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "link/CReadDlg.h"
#include "link/CWriteDlg.h"
#include "link/ReadDlgResource.h"
#include "link/ReadWriteCommands.h"
#include "link/Requests.h"
#include "link/WriteDlgResource.h"

namespace zq::cli {
namespace {

// The list item of each kind letter, in the read dialog's order.
constexpr std::string_view kKindItems = "PDBTNIE";

// Types a value into an edit and leaves it, as the user would.
void Enter(framework::HeadlessWindow& window, int id, int value) {
  window.Paste(id, std::to_string(value));
  window.Leave(id);
}

int UnitBytes(char kind) {
  const AreaInfo* area = AreaForKind(kind == 'E' ? 'I' : kind);
  return area ? area->unitBytes : 1;
}

// Says on stderr what the closing steps could not undo, and how to mend it:
// until then the calculator may ignore every zq, which starts at 9600.
void ReportCalculatorLeft(const CalculatorLeft& left, const TransferOptions& options, std::ostream& err) {
  if (!left.Any()) return;
  const bool switched = left.lineSpeed != kBaseLineSpeed;
  err << "zq: the calculator may still ";
  if (switched)
    err << "be at " << left.lineSpeed << " baud" << (left.keyboardLocked ? " with its keyboard locked" : "");
  else err << "have its keyboard locked";
  err << " (" << (left.keyboardLocked ? "the keyboard unlock" : "")
      << (left.keyboardLocked && switched ? " and " : "") << (switched ? "the switch back to 9600 baud" : "")
      << " failed)";
  if (switched) err << ", and no zq can reach it at 9600";
  err << "." << (options.moreAreas ? " No further area is started." : "") << " Run " << options.unlockCommand
      << " to bring it back.\n";
}

}  // namespace

AreaRead ReadArea(const ReadRange& range, SharedState& shared, const PortOpener& opener, std::ostream& log,
                  std::ostream& err, const TransferOptions& options) {
  // An image as large as a read of the kind can fill, not the capacity of
  // any file: the read's bytes land where they would in a full image.
  const std::size_t room = CReadDlg::ImageBytes(range.kind);
  auto image = room > 0 ? std::make_unique<FileImage>(FileImage::Lean()) : std::make_unique<FileImage>();
  image->MakeRoom(room);
  auto notepad = std::make_unique<NotepadStore>();
  CReadDlg dialog(shared, *image, *notepad, opener);
  dialog.link.SetObserver(options.observer);
  framework::HeadlessDialogHost host;
  framework::HeadlessWindow& window = host.Open(dialog);
  ProgressBar progress(err, !options.quiet && StderrIsTerminal(), UnitBytes(range.kind));
  DiscardedLog nowhere;
  PrintLogAsItGrows(window, kReadLog, options.quiet ? nowhere : log, options.raw, &progress);

  // The user's part: the kind, its edits, "Считать".
  window.Choose(kReadKindList, static_cast<int>(kKindItems.find(range.kind)));
  int total = 0;
  if (range.kind == 'P') {
    Enter(window, kReadStartPageEdit, range.start);
    Enter(window, kReadPageCountEdit, range.pages);
    total = range.pages;
  } else if (range.kind == 'N') {
    Enter(window, kReadStartGroupEdit, range.first);
    Enter(window, kReadEndGroupEdit, range.last);
    total = range.last - range.first + 1;
  } else {
    const AreaInfo* area = AreaForKind(range.kind == 'E' ? 'I' : range.kind);
    total = area ? area->units : 0;
  }
  window.Click(kReadStartButton);
  RunTransfer(window, kReadExitButton, options.clock, [&] { progress.Update(dialog.step, total); });
  progress.Clear();
  ReportLinkTrouble(dialog, shared, err);
  ReportCalculatorLeft(dialog.left, options, err);

  AreaRead result;
  result.left = dialog.left;
  result.gotUnits = dialog.DataStarted() && dialog.step > 0;
  result.units = result.gotUnits ? dialog.step : 0;
  result.unitsAsked = total;
  if (result.gotUnits) result.image.assign(image->View());
  // Whole when its own log says so, also when a stop came after the last unit
  // (a log that failed at the end line): a stopped read ends otherwise.
  result.completed = dialog.log.ends_with("Считывание завершено\r\n"_cp);
  result.calculator = dialog.link.Text(0);
  return result;
}

int SendFile(FileKind kind, const std::string& path, std::string bytes, std::optional<int> start,
             framework::Profile& profile, SharedState& shared, const PortOpener& opener, Streams io,
             const TransferOptions& options) {
  // The document as the window would hold it: opened by name and rendered, which
  // loads the program cells and lays a text area out in lines; a source text is
  // compiled, as "Преобразовать файл" does before it can be sent.
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  auto doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  doc->SetTitle(path);
  doc->kind = kind;
  doc->image.Assign(bytes);
  bytes.clear();
  bytes.shrink_to_fit();
  doc->Render();
  if (doc->kind == kKindSource) {
    doc->CompileDocument();
    if (!doc->compileContext.succeeded)
      io.err << "zq: " << path << " does not compile (see zq compile " << path << ")\n";
  }
  if (doc->kind == kKindScreen) {  // what the menu command's box says, as zq says it
    io.err << "zq: cannot write " << path << ": a graphic screen is read only on the calculator\n";
    return kUsageError;
  }
  if (start && doc->kind != kKindProgram) {
    io.err << "zq: --start belongs to a program file (.zqp)\n";
    return kUsageError;
  }

  UnitRecorder sent;
  auto dialog = std::make_unique<CWriteDlg>(shared, doc->stores, opener);
  dialog->link.SetObserver([&sent, &options](const ExchangeRecord& r) {
    sent.Observe(r);
    if (options.observer) options.observer(r);
  });
  TakeWriteSnapshot(*doc, path, shared, *dialog);
  framework::HeadlessDialogHost host;
  framework::HeadlessWindow& window = host.Open(*dialog);
  if (start) {
    window.Paste(kWriteStartPageEdit, std::to_string(*start));
    window.Leave(kWriteStartPageEdit);
    if (dialog->startPage != *start) {
      io.err << "zq: a program of " << Counted(dialog->snapshot.cells.pageCount, "page") << " does not fit from page "
             << *start << "\n";
      return kUsageError;
    }
  }
  const AreaInfo* area = AreaForKind(static_cast<char>(doc->kind));
  ProgressBar progress(io.err, !options.quiet && StderrIsTerminal(), area ? area->unitBytes : 1);
  DiscardedLog nowhere;
  PrintLogAsItGrows(window, kWriteLog, options.quiet ? nowhere : io.out, options.raw, &progress);

  if (!window.Click(kWriteStartButton)) {  // refused: the log says why
    ReportLinkTrouble(*dialog, shared, io.err);
    return 1;
  }
  // The units the dialog will send: its progress range less the steps around them.
  const int total = doc->kind == kKindNotepad
                        ? std::max(doc->stores.notepad.lastGroup - doc->stores.notepad.firstGroup + 1, 0)
                    : (doc->kind == kKindProgram || doc->kind == kKindSource) ? dialog->snapshot.cells.pageCount
                                                                              : (area ? area->units : 0);
  const bool whole = RunTransfer(window, kWriteExitButton, options.clock,
                                 [&] { progress.Update(dialog->step, total); });
  progress.Clear();
  ReportLinkTrouble(*dialog, shared, io.err);
  ReportCalculatorLeft(dialog->left, options, io.err);
  if (dialog->left.Any()) return kCalculatorLeft;
  if (!(whole && dialog->log.ends_with("Передача завершена\r\n"_cp))) return 1;
  if (!options.verify) return 0;
  if (StopRequested()) return 1;  // a stop that came since: no read-back starts

  // Read back what went over the line, and compare unit by unit.
  TransferOptions back = options;
  back.verify = false;
  UnitRecorder got;
  back.observer = [&got, &options](const ExchangeRecord& r) {
    got.Observe(r);
    if (options.observer) options.observer(r);
  };
  const AreaRead readBack = ReadArea(ReadBackRange(sent), shared, opener, io.out, io.err, back);
  if (!readBack.completed) {
    io.err << "zq: verification failed: " << path << " could not be read back\n";
    return readBack.left.Any() ? kCalculatorLeft : 1;
  }
  if (std::string difference = DescribeDifference(FirstDifference(sent, got)); !difference.empty()) {
    io.err << "zq: verification failed: " << path << ": " << difference << "\n";
    return 1;
  }
  if (!options.quiet)
    io.err << "zq: verified: " << Counted(static_cast<long long>(sent.written.size()), "unit") << " of " << path
           << " read back as written\n";
  return 0;
}

}  // namespace zq::cli
