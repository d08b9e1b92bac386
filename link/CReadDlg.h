// The read dialog "Считать с ZQ": the user picks a memory area of the
// calculator (a range of program pages, the data registers, the text, a range
// of notepad groups, a screen), and a timer reads it unit by unit into the
// file image, one or two exchanges per tick, with a log and a progress bar.
#pragma once

#include <cstddef>
#include <string>

#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/Stores.h"
#include "link/TransferDialog.h"

namespace zq {

/// The list item of the main screen: read into a graphic-screen image.
inline constexpr FileKind kKindMainScreen = 'E';

class CReadDlg : public TransferDialog {
 public:
  /// Reads into `image` and sets `shared.currentKind`; the group edits set the
  /// first and last group of `notepad` directly. `opener` reaches the ports.
  CReadDlg(SharedState& shared, FileImage& image, NotepadStore& notepad, PortOpener opener = SystemPortOpener());

  bool OnInitDialog() override;
  void OnFocusLost(int id) override;
  void OnSelectionChanged(int id) override;

  /// "Считать": the checks, the identification, then the timer. "Останов"
  /// (OnStop) runs the closing procedure without the end line.
  void OnStart() override;
  /// A data step has prepared the image since the dialog opened: the image
  /// (and the shared current kind) hold the new read, as far as it went.
  bool DataStarted() const { return dataStarted_; }
  /// The most bytes a read of `kind` puts into its image (all of the area);
  /// 0 for a kind that is not read.
  static std::size_t ImageBytes(FileKind kind);

  FileKind kind = kKindProgram;
  int startPage = -1;
  int pageCount = -1;
  std::string startPageText;
  std::string pageCountText;
  std::string startGroupText;
  std::string endGroupText;

 private:
  /// Only a notepad read locks the keyboard.
  bool LocksKeyboard() const override { return kind == kKindNotepad; }
  void DataStep() override;
  /// Writes the kind's header into the image; false when the image cannot hold it.
  bool PrepareImage();
  /// After a notepad read: its image's header, the store's last group and the
  /// end-group edit name the groups the image holds, so that a cut read is a
  /// smaller notepad file.
  void NameGroupsHeld();
  void CloseTransfer() override;
  /// The list, and the edits the chosen kind uses; all off during a transfer.
  void EnableChoices(bool enable) override;
  void LeaveEdit(int id);
  bool Valid() const;

  FileImage& image_;
  NotepadStore& notepad_;
  bool dataStarted_ = false;
  bool imagePrepared_ = false;  // by this transfer
};

}  // namespace zq
