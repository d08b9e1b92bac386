// The read dialog run after a checked write: it reads back the pages, groups or
// area just written, starting by itself as the window opens, into an image of
// its own (the document stays as it is). It closes by itself when the read
// ends with its end line; a failed or stopped read stays open with its log.
#pragma once

#include <memory>

#include "core/FileImage.h"
#include "core/Stores.h"
#include "link/CReadDlg.h"
#include "link/WriteCheck.h"

namespace zq {

/// The one-shot timer that starts the read once the window is up, so that the
/// identification runs where the window runs its exchanges.
inline constexpr int kReadBackStartTimerId = 4;

namespace detail {
/// The image and notepad bounds a read-back fills, made before the read dialog on them.
struct ReadBackBuffers {
  std::unique_ptr<FileImage> image = std::make_unique<FileImage>();
  std::unique_ptr<NotepadStore> notepad = std::make_unique<NotepadStore>();
};
}  // namespace detail

class CReadBackDlg : private detail::ReadBackBuffers, public CReadDlg {
 public:
  explicit CReadBackDlg(SharedState& shared, PortOpener opener = SystemPortOpener());

  /// The kind and range chosen, then the start timer.
  bool OnInitDialog() override;
  /// The start timer runs "Считать"; after the read's last step the dialog ends.
  void OnTimer(int timerId) override;

  /// The read ended with its end line.
  bool Completed() const;

  /// What the next run reads.
  ReadRange range;

 private:
  bool started_ = false;
};

}  // namespace zq
