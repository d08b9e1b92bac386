// The headless host against the hosts' common contract.
#include "tests/support/DialogHostContract.h"

#include <vector>

#include "framework/HeadlessDialogHost.h"

namespace zq::framework {
namespace {

// The test as the user of a headless window; a click that arrives while a
// handler runs is made once the action in progress has returned.
class HeadlessAdapter {
 public:
  DialogWindow& Open(Dialog& d) {
    window_ = &host_.Open(d);
    return *window_;
  }
  bool Click(int id) { return After(window_->Click(id)); }
  bool Type(int id, std::string_view text) { return After(window_->Type(id, text)); }
  bool Paste(int id, std::string_view text) { return After(window_->Paste(id, text)); }
  bool FocusOn(int id) { return After(window_->FocusOn(id)); }
  bool Leave(int id) { return After(window_->Leave(id)); }
  bool Choose(int id, int index) { return After(window_->Choose(id, index)); }
  bool Tick(int timerId) { return After(window_->Tick(timerId)); }
  void PressEnter() { After((window_->PressEnter(), true)); }
  void PressEscape() { After((window_->PressEscape(), true)); }
  void Resize(int width, int height) { After((window_->Resize(width, height), true)); }
  void ClickLater(int id) { later_.push_back(id); }
  bool IsOpen() const { return window_->IsOpen(); }
  int Result() const { return window_->Result(); }
  int ProgressPosition(int id) const { return window_->ProgressPosition(id); }
  int BaseX() const { return HeadlessWindow::kBaseX; }
  int BaseY() const { return HeadlessWindow::kBaseY; }

 private:
  bool After(bool done) {
    std::vector<int> clicks;
    clicks.swap(later_);
    for (int id : clicks) window_->Click(id);
    return done;
  }

  HeadlessDialogHost host_;
  HeadlessWindow* window_ = nullptr;
  std::vector<int> later_;
};

}  // namespace
}  // namespace zq::framework

namespace zq::contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, DialogHostContract, framework::HeadlessAdapter);
}  // namespace zq::contract
