// The connect dialog (the search for calculators) driven by a user and the
// calculators from the fuzz bytes (DialogScript.h): the port list, the number
// edit, check, set, stop, and every reply of the scan and the identifications,
// tick by tick. The first two bytes of the user's part are the current port
// and network number.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/HeadlessDialogHost.h"
#include "fuzz/DialogScript.h"
#include "fuzz/MemoryProfile.h"
#include "link/CConnectDlg.h"
#include "link/ConnectDialogResource.h"
#include "link/SharedState.h"
#include "sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zq::fuzz::DialogControls kControls{
      {zq::kConnectCheckId, zq::kConnectSetId, zq::kConnectStopId, zq::framework::kIdOk, zq::framework::kIdCancel},
      {zq::kConnectPortListId},
      {zq::kConnectNumberId},
      zq::kSearchTimerId};

  zq::fuzz::DialogInput parts = zq::fuzz::SplitDialogInput(data, size);
  zq::fuzz::FuzzInput setup(parts.actions.substr(0, 2));
  zq::SharedState shared;
  shared.exchange.port = setup.Byte() % 22;
  shared.exchange.network = setup.Byte();
  zq::fuzz::MemoryProfile profile;
  zq::sim::SimScript script(parts.replies);
  {
    zq::framework::HeadlessDialogHost host;
    zq::CConnectDlg dialog(shared, profile, script.Opener());
    zq::framework::HeadlessWindow& w = host.Open(dialog);
    zq::fuzz::PlayDialog(w, kControls, parts.actions.substr(std::min<std::size_t>(2, parts.actions.size())), 20000);
  }
  return 0;
}
