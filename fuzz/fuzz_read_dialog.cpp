// The read dialog "Считать с ZQ" driven by a user and a calculator from the
// fuzz bytes (DialogScript.h): the area, the page and group edits, start and
// stop, and every reply of the identification and the transfer, tick by tick.
// The first two bytes of the user's part are the port and the network number.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/HeadlessDialogHost.h"
#include "fuzz/DialogScript.h"
#include "link/CReadDlg.h"
#include "link/ReadDlgResource.h"
#include "link/SharedState.h"
#include "sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The read writes into a full image at the offsets of its kind; the image is
  // reused and its written part cleared after each input.
  static auto* image = new zq::FileImage;
  static auto* notepad = new zq::NotepadStore;
  static const zq::fuzz::DialogControls kControls{
      {zq::kReadStartButton, zq::kReadStopButton, zq::kReadExitButton, zq::framework::kIdCancel},
      {zq::kReadKindList},
      {zq::kReadStartPageEdit, zq::kReadPageCountEdit, zq::kReadStartGroupEdit, zq::kReadEndGroupEdit},
      zq::kReadTimerId};

  zq::fuzz::DialogInput parts = zq::fuzz::SplitDialogInput(data, size);
  zq::fuzz::FuzzInput setup(parts.actions.substr(0, 2));
  zq::SharedState shared;
  shared.exchange.port = setup.Byte() % 22;
  shared.exchange.network = setup.Byte();
  zq::sim::SimScript script(parts.replies);
  {
    zq::framework::HeadlessDialogHost host;
    zq::CReadDlg dialog(shared, *image, *notepad, script.Opener());
    zq::framework::HeadlessWindow& w = host.Open(dialog);
    zq::fuzz::PlayDialog(w, kControls, parts.actions.substr(std::min<std::size_t>(2, parts.actions.size())), 40000);
    if (image->Length() > zq::FileImage::kCapacity) __builtin_trap();
  }
  image->Fill(0, image->Length(), 0);
  image->SetLength(0);
  notepad->firstGroup = 0;
  notepad->lastGroup = zq::NotepadStore::kGroups - 1;
  return 0;
}
