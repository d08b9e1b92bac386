// The write dialog "Передача файла в ZQ": sends the open document into the
// calculator unit by unit, one select and one write per timer tick, then asks
// the calculator to keep the area in its non-volatile memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/FileKind.h"
#include "core/Stores.h"
#include "framework/Dialog.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/TransferSteps.h"

namespace zq {

/// What the write takes from the document before the dialog opens. The kind
/// itself travels in the shared current file kind.
struct WriteSnapshot {
  /// The framework's path of the document, for the first log line.
  std::string pathName;
  /// The last compilation of the source text ended without errors.
  bool compiled = false;
  /// The text area is laid out as 128 lines of 24 characters.
  bool textFormatted = false;
  /// The program sent for kinds P and L (for a source text: its last compilation).
  CellStore cells;
};

class CWriteDlg : public framework::Dialog {
 public:
  /// Sends from `snapshot` (P, L) or straight from `stores` (D, B, T, N).
  CWriteDlg(SharedState& shared, const Stores& stores, PortOpener opener = SystemPortOpener());

  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnChanged(int id) override;
  void OnFocusLost(int id) override;
  void OnTimer(int timerId) override;
  /// "Выход", Enter, Escape and the close box: a transfer still running is
  /// stopped first, so the calculator gets its keyboard and 9600 back.
  void OnOK() override;
  void OnCancel() override;

  /// "Передать": the identification, then the timer.
  void OnStart();
  /// "Остановить": unlock and speed back, nothing saved.
  void OnStop();

  /// From a started timer to the end of the closing procedure.
  bool Transferring() const { return transferring_; }

  WriteSnapshot snapshot;

  CSerialLink link;
  int identified = 0;
  int writable = 0;
  int outcome = kOutcomeOk;
  int busy = 0;
  int step = kStepSpeed;
  int progressMax = 100;
  int startPage = 0;
  std::string log;
  std::string startPageText;

 private:
  void DataStep();
  void CloseTransfer();
  void ShowLog();
  void TakeStartPage();
  /// Units of the kind to send, and the bytes of unit k (nullptr past the store).
  int Units() const;
  const std::uint8_t* UnitBytes(int unit, int& size);

  SharedState& shared_;
  const Stores& stores_;
  FileKind kind_ = kKindUnknown;  // the kind the dialog opened with
  bool transferring_ = false;
  std::array<std::uint8_t, kCellsPerPage> page_{};
};

}  // namespace zq
