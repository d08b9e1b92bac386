// The read dialog "Считать с ZQ": the user picks a memory area of the
// calculator (a range of program pages, the data registers, the text, a range
// of notepad groups, a screen), and a timer reads it unit by unit into the
// file image, one or two exchanges per tick, with a log and a progress bar.
#pragma once

#include <string>

#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/Stores.h"
#include "framework/Dialog.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/TransferSteps.h"

namespace zq {

/// The list item of the main screen: read into a graphic-screen image.
inline constexpr FileKind kKindMainScreen = 'E';

class CReadDlg : public framework::Dialog {
 public:
  /// Reads into `image` and sets `shared.currentKind`; the group edits set the
  /// first and last group of `notepad` directly. `opener` reaches the ports.
  CReadDlg(SharedState& shared, FileImage& image, NotepadStore& notepad,
           PortOpener opener = SystemPortOpener());

  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnFocusLost(int id) override;
  void OnSelectionChanged(int id) override;
  void OnTimer(int timerId) override;
  /// "Выход", Enter, Escape and the close box: a transfer still running is
  /// stopped first, so the calculator gets its keyboard and 9600 back.
  void OnOK() override;
  void OnCancel() override;

  /// "Считать": the checks, the identification, then the timer.
  void OnStart();
  /// "Останов": the closing procedure without the end line.
  void OnStop();

  /// From a started timer to the end of the closing procedure.
  bool Transferring() const { return transferring_; }
  /// A data step has prepared the image since the dialog opened: the image
  /// (and the shared current kind) hold the new read, as far as it went.
  bool DataStarted() const { return dataStarted_; }

  CSerialLink link;
  FileKind kind = kKindProgram;
  int startPage = -1;
  int pageCount = -1;
  int step = kStepSpeed;
  int progressMax = 100;
  int busy = 0;
  int outcome = kOutcomeOk;
  std::string log;
  std::string startPageText;
  std::string pageCountText;
  std::string startGroupText;
  std::string endGroupText;

 private:
  void DataStep();
  void PrepareImage();
  void CloseTransfer();
  /// The list, and the edits the chosen kind uses; all off during a transfer.
  void EnableChoices(bool enable);
  void ShowLog();
  void LeaveEdit(int id);
  bool Valid() const;

  SharedState& shared_;
  FileImage& image_;
  NotepadStore& notepad_;
  bool transferring_ = false;
  bool dataStarted_ = false;
};

}  // namespace zq
