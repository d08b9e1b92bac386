// The write dialog "Передать в ZQ" driven by a user and a calculator from the
// fuzz bytes (DialogScript.h): the start page edit, start and stop, and every
// reply of the identification and the transfer, tick by tick. The first bytes
// of the user's part are the port, the network number, the kind sent, whether
// the source compiled and the text is laid out, and the program's pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/HeadlessDialogHost.h"
#include "fuzz/DialogScript.h"
#include "link/CWriteDlg.h"
#include "link/SharedState.h"
#include "link/WriteDlgResource.h"
#include "sim/SimScript.h"

namespace {

// Stores with something in every byte, made once.
const zq::Stores& FilledStores() {
  static const zq::Stores* stores = [] {
    auto* s = new zq::Stores;
    for (std::size_t i = 0; i < s->cells.cells.size(); ++i)
      s->cells.cells[i] = static_cast<std::int32_t>((i % 251) + 256 * (i % 3));
    for (std::size_t i = 0; i < s->decimal.bytes.size(); ++i) s->decimal.bytes[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < s->binary.bytes.size(); ++i) s->binary.bytes[i] = static_cast<std::uint8_t>(i * 3);
    for (std::size_t i = 0; i < s->text.bytes.size(); ++i) s->text.bytes[i] = static_cast<std::uint8_t>('A' + i % 26);
    for (std::size_t i = 0; i < s->notepad.bytes.size(); ++i) s->notepad.bytes[i] = static_cast<std::uint8_t>(i * 13);
    return s;
  }();
  return *stores;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr zq::FileKind kKinds[] = {'P', 'L', 'D', 'B', 'T', 'N', 'I', '\0'};
  static const zq::fuzz::DialogControls kControls{
      {zq::kWriteStartButton, zq::kWriteStopButton, zq::kWriteExitButton, zq::framework::kIdCancel},
      {},
      {zq::kWriteStartPageEdit},
      zq::kWriteTimerId};
  static auto* stores = new zq::Stores(FilledStores());

  zq::fuzz::DialogInput parts = zq::fuzz::SplitDialogInput(data, size);
  zq::fuzz::FuzzInput setup(parts.actions.substr(0, 7));
  zq::SharedState shared;
  shared.exchange.port = setup.Byte() % 22;
  shared.exchange.network = setup.Byte();
  const int flags = setup.Byte();
  shared.currentKind = kKinds[flags & 7];
  // The notepad's groups in use, as a notepad file leaves them.
  stores->notepad.firstGroup = setup.Word() % zq::NotepadStore::kGroups;
  stores->notepad.lastGroup = std::max(stores->notepad.firstGroup, setup.Word() % zq::NotepadStore::kGroups);
  zq::sim::SimScript script(parts.replies);
  {
    zq::framework::HeadlessDialogHost host;
    zq::CWriteDlg dialog(shared, *stores, script.Opener());
    dialog.snapshot.pathName = "/home/u/prog.zqp";
    dialog.snapshot.compiled = (flags & 8) != 0;
    dialog.snapshot.textFormatted = (flags & 16) != 0;
    dialog.snapshot.cells = stores->cells;
    // Bits 5-7: the program's pages, all 100 of them for 0.
    dialog.snapshot.cells.startPage = (flags >> 5) * 13 % zq::kPageCount;
    dialog.snapshot.cells.pageCount =
        (flags >> 5) == 0 ? zq::kPageCount : std::min(flags >> 5, zq::kPageCount - dialog.snapshot.cells.startPage);
    zq::framework::HeadlessWindow& w = host.Open(dialog);
    zq::fuzz::PlayDialog(w, kControls, parts.actions.substr(std::min<std::size_t>(7, parts.actions.size())), 40000);
  }
  return 0;
}
