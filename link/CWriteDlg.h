// The write dialog "Передача файла в ZQ": sends the open document into the
// calculator unit by unit, one select and one write per timer tick, then asks
// the calculator to keep the area in its non-volatile memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/FileKind.h"
#include "core/Stores.h"
#include "link/TransferDialog.h"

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

class CWriteDlg : public TransferDialog {
 public:
  /// Sends from `snapshot` (P, L) or straight from `stores` (D, B, T, N).
  CWriteDlg(SharedState& shared, const Stores& stores, PortOpener opener = SystemPortOpener());

  bool OnInitDialog() override;
  void OnChanged(int id) override;
  void OnFocusLost(int id) override;

  /// "Передать": the identification, then the timer. "Остановить" (OnStop):
  /// unlock and speed back, nothing saved.
  void OnStart() override;

  WriteSnapshot snapshot;

  int identified = 0;
  int writable = 0;
  int startPage = 0;
  std::string startPageText;

 private:
  /// Every write locks the keyboard.
  bool LocksKeyboard() const override { return true; }
  void DataStep() override;
  void CloseTransfer() override;
  /// The start page edit, for a program only; off during a transfer.
  void EnableChoices(bool enable) override;
  void TakeStartPage();
  /// Units of the kind to send, and the bytes of unit k (nullptr past the store).
  int Units() const;
  const std::uint8_t* UnitBytes(int unit, int& size);

  const Stores& stores_;
  FileKind kind_ = kKindUnknown;  // the kind the dialog opened with
  std::array<std::uint8_t, kCellsPerPage> page_{};
};

}  // namespace zq
