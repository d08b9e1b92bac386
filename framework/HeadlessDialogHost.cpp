#include "framework/HeadlessDialogHost.h"

namespace zq::framework {

HeadlessWindow& HeadlessDialogHost::Make(Dialog& dialog, bool modeless) {
  Forget(dialog);
  windows_.push_back(std::make_unique<HeadlessWindow>(dialog, modeless));
  ++created_;
  HeadlessWindow& w = *windows_.back();
  // Already stored in windows_, so WindowOf finds it during OnInitDialog. The reference survives
  // growth of the list, which holds pointers.
  w.Initialise();
  return w;
}

void HeadlessDialogHost::Forget(const Dialog& dialog) {
  // Windows whose dialog object is gone go too.
  std::erase_if(windows_, [&dialog](const std::unique_ptr<HeadlessWindow>& w) {
    return w->Owner() == &dialog || w->Owner() == nullptr;
  });
}

// An ended window is returned too until it is forgotten, so callers also check IsOpen.
HeadlessWindow* HeadlessDialogHost::WindowOf(const Dialog& dialog) const {
  for (const auto& w : windows_)
    if (w->Owner() == &dialog) return w.get();
  return nullptr;
}

HeadlessWindow& HeadlessDialogHost::Open(Dialog& dialog) {
  if (HeadlessWindow* w = WindowOf(dialog); w && w->IsOpen()) return *w;
  return Make(dialog, false);
}

int HeadlessDialogHost::RunModal(Dialog& dialog) {
  HeadlessWindow& w = Make(dialog, false);
  if (script_ && w.IsOpen()) script_(w);
  if (w.IsOpen()) w.PressEscape();
  // OnCancel may leave the dialog open; this ends the run regardless.
  if (w.IsOpen()) w.EndDialog(kIdCancel);
  // Read before Forget deletes the window.
  const int result = w.Result();
  Forget(dialog);
  return result;
}

bool HeadlessDialogHost::CreateModeless(Dialog& dialog) {
  if (HeadlessWindow* w = WindowOf(dialog); w && w->IsOpen()) return true;
  Make(dialog, true);
  return true;
}

void HeadlessDialogHost::Show(Dialog& dialog, bool show) {
  if (HeadlessWindow* w = WindowOf(dialog)) w->SetShown(show);
}

bool HeadlessDialogHost::IsVisible(const Dialog& dialog) const {
  const HeadlessWindow* w = WindowOf(dialog);
  return w && w->IsShown();
}

void HeadlessDialogHost::Destroy(Dialog& dialog) { Forget(dialog); }

}  // namespace zq::framework
