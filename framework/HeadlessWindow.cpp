#include "framework/HeadlessWindow.h"

#include <algorithm>
#include <tuple>

#include "framework/ControlRules.h"

namespace zq::framework {

struct HeadlessWindow::Control {
  int id = kStaticId;
  ControlKind kind = ControlKind::kLabel;
  unsigned style = kStyleNone;
  std::string text;
  Rect rect;
  bool enabled = true;
  bool visible = true;
  int limit = 0;
  std::vector<std::string> items;
  int selection = -1;
  int selStart = 0;
  int selEnd = 0;
  int low = 0;
  int high = 100;
  int position = 0;
  std::vector<std::uint8_t> bits;
};

namespace {

const std::string kEmpty;

}  // namespace

HeadlessWindow::HeadlessWindow(Dialog& dialog, bool modeless) : dialog_(&dialog), modeless_(modeless) {
  const DialogResource& r = dialog.Resource();
  client_ = DialogUnitsToPixels({0, 0, r.width, r.height}, kBaseX, kBaseY);
  controls_.reserve(r.controls.size());
  for (const ControlResource& c : r.controls) {
    Control& control = controls_.emplace_back();
    control.id = c.id;
    control.kind = c.kind;
    control.style = c.style;
    control.text.assign(c.text);
    control.rect = DialogUnitsToPixels(c.rect, kBaseX, kBaseY);
    control.enabled = (c.style & kStyleDisabled) == 0;
    control.visible = (c.style & kStyleHidden) == 0;
  }
  dialog.BindWindow(this);
}

HeadlessWindow::~HeadlessWindow() { Destroy(); }

void HeadlessWindow::Initialise() {
  if (!dialog_->OnInitDialog() || !open_) return;
  for (const Control& c : controls_) {
    if (IsTabStop(c.kind, c.id, c.style, c.enabled, c.visible)) {
      SetFocus(c.id);
      break;
    }
  }
}

void HeadlessWindow::Destroy() {
  timers_.clear();
  open_ = false;
  if (dialog_ && dialog_->Window() == this) dialog_->BindWindow(nullptr);
}

void HeadlessWindow::Detach() {
  timers_.clear();
  open_ = false;
  dialog_ = nullptr;
}

HeadlessWindow::Control* HeadlessWindow::Find(int id) {
  if (id == kStaticId) return nullptr;
  // The control found last first: the ticks of a dialog touch the same one again and again.
  std::vector<Control>& controls = controls_;
  std::size_t& last = lastFound_;
  if (last < controls.size() && controls[last].id == id) return &controls[last];
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].id == id) {
      last = i;
      return &controls[i];
    }
  }
  return nullptr;
}

const HeadlessWindow::Control* HeadlessWindow::Find(int id) const {
  return const_cast<HeadlessWindow*>(this)->Find(id);
}

bool HeadlessWindow::Usable(const Control* c) const { return open_ && c && c->enabled && c->visible; }

bool HeadlessWindow::Typable(const Control* c) const {
  return Usable(c) && c->kind == ControlKind::kEdit && (c->style & kStyleReadOnly) == 0;
}

bool HeadlessWindow::Focusable(const Control& c) const { return CanFocus(c.kind, c.id, c.enabled, c.visible); }

bool HeadlessWindow::TakesFocus(int id) {
  if (focus_ != id) SetFocus(id);
  return open_;
}

// ---- The user's actions.

bool HeadlessWindow::Click(int id) {
  Control* c = Find(id);
  if (!Usable(c) || !IsButton(c->kind)) return false;
  if (!TakesFocus(id)) return true;
  DeliverClick(*dialog_, id);
  return true;
}

bool HeadlessWindow::Type(int id, std::string_view text) {
  Control* c = Find(id);
  if (!Typable(c)) return false;
  if (!TakesFocus(id)) return true;
  for (char ch : text) {
    c = Find(id);
    if (!Usable(c)) break;
    if (c->limit > 0 && static_cast<int>(c->text.size()) >= c->limit) continue;  // refused keystroke
    c->text.push_back(ch);
    c->selStart = c->selEnd = static_cast<int>(c->text.size());
    dialog_->OnChanged(id);
  }
  return true;
}

bool HeadlessWindow::Paste(int id, std::string_view text) {
  Control* c = Find(id);
  if (!Typable(c)) return false;
  if (!TakesFocus(id)) return true;
  c = Find(id);
  if (c->limit > 0 && static_cast<int>(text.size()) > c->limit) text = text.substr(0, c->limit);
  c->text.assign(text);
  c->selStart = c->selEnd = static_cast<int>(c->text.size());
  dialog_->OnChanged(id);
  return true;
}

bool HeadlessWindow::FocusOn(int id) {
  Control* c = Find(id);
  if (!Usable(c) || !Focusable(*c)) return false;
  TakesFocus(id);
  return true;
}

bool HeadlessWindow::Leave(int id) {
  if (!FocusOn(id)) return false;
  if (focus_ != id) return true;  // a handler moved it already
  auto here = std::find_if(controls_.begin(), controls_.end(), [id](const Control& c) { return c.id == id; });
  const std::size_t n = controls_.size();
  const std::size_t start = static_cast<std::size_t>(here - controls_.begin());
  for (std::size_t k = 1; k < n; ++k) {
    const Control& next = controls_[(start + k) % n];
    if (IsTabStop(next.kind, next.id, next.style, next.enabled, next.visible) && next.id != id) {
      SetFocus(next.id);
      return true;
    }
  }
  SetFocus(kStaticId);
  return true;
}

bool HeadlessWindow::Choose(int id, int index) {
  Control* c = Find(id);
  if (!Usable(c) || c->kind != ControlKind::kDropDownList) return false;
  if (index < 0 || index >= static_cast<int>(c->items.size())) return false;
  if (!TakesFocus(id)) return true;
  c = Find(id);
  c->selection = index;
  c->text = c->items[static_cast<std::size_t>(index)];
  dialog_->OnSelectionChanged(id);
  return true;
}

void HeadlessWindow::PressEnter() {
  if (open_) dialog_->OnOK();
}

void HeadlessWindow::PressEscape() {
  if (open_) dialog_->OnCancel();
}

bool HeadlessWindow::Tick(int timerId) {
  if (!IsTimerSet(timerId)) return false;
  dialog_->OnTimer(timerId);
  return true;
}

void HeadlessWindow::Resize(int width, int height) {
  if (!open_) return;
  client_ = {0, 0, width, height};
  dialog_->OnSize(width, height);
}

// ---- What the window shows.

const HeadlessWindow::Control& HeadlessWindow::Shown(int id) const {
  // What a window shows of a control it lacks: nothing, a progress bar with an empty range.
  static const Control kAbsent = [] {
    Control none;
    none.high = 0;
    return none;
  }();
  const Control* c = Find(id);
  return c ? *c : kAbsent;
}

const std::string& HeadlessWindow::Text(int id) const { return Shown(id).text; }

int HeadlessWindow::Limit(int id) const { return Shown(id).limit; }

std::vector<std::string> HeadlessWindow::ListItems(int id) const { return Shown(id).items; }

std::pair<int, int> HeadlessWindow::ProgressRange(int id) const { return {Shown(id).low, Shown(id).high}; }

int HeadlessWindow::ProgressPosition(int id) const { return Shown(id).position; }

std::vector<std::uint8_t> HeadlessWindow::Picture(int id) const { return Shown(id).bits; }

bool HeadlessWindow::IsTimerSet(int timerId) const { return TimerPeriod(timerId) > 0; }

int HeadlessWindow::TimerPeriod(int timerId) const {
  for (const Timer& t : timers_)
    if (t.id == timerId) return std::max(t.periodMs, 1);
  return 0;
}

// ---- DialogWindow.

std::string HeadlessWindow::ItemText(int id) const { return Text(id); }

void HeadlessWindow::SetItemText(int id, std::string_view text) {
  Control* c = Find(id);
  if (!c) return;
  c->text.assign(text);
  c->selStart = c->selEnd = 0;
  if (observer_) observer_(id, c->text);
}

void HeadlessWindow::EnableItem(int id, bool enable) {
  if (Control* c = Find(id)) c->enabled = enable;
}

bool HeadlessWindow::IsItemEnabled(int id) const {
  const Control* c = Find(id);
  return c && c->enabled;
}

void HeadlessWindow::ShowItem(int id, bool show) {
  if (Control* c = Find(id)) c->visible = show;
}

bool HeadlessWindow::IsItemVisible(int id) const {
  const Control* c = Find(id);
  return c && c->visible;
}

void HeadlessWindow::MoveItem(int id, Rect rect) {
  if (Control* c = Find(id)) c->rect = rect;
}

Rect HeadlessWindow::ItemRect(int id) const { return Shown(id).rect; }

void HeadlessWindow::SetFocus(int id) {
  if (id == focus_) return;
  if (id != kStaticId) {
    const Control* c = Find(id);
    if (!c || !Focusable(*c)) return;
  }
  const int previous = focus_;
  focus_ = id;
  const Control* lost = Find(previous);
  if (open_ && lost && TellsFocusLost(lost->kind)) dialog_->OnFocusLost(previous);
}

void HeadlessWindow::ResetList(int id) {
  if (Control* c = Find(id)) {
    c->items.clear();
    c->selection = -1;
    c->text.clear();
  }
}

int HeadlessWindow::AddListItem(int id, std::string_view text) {
  Control* c = Find(id);
  if (!c || c->kind != ControlKind::kDropDownList) return -1;
  c->items.emplace_back(text);
  return static_cast<int>(c->items.size()) - 1;
}

bool HeadlessWindow::SelectListItem(int id, int index) {
  Control* c = Find(id);
  if (!c || c->kind != ControlKind::kDropDownList) return false;
  if (!IsListIndex(index, static_cast<int>(c->items.size()))) {
    c->selection = -1;
    c->text.clear();
    return index == -1;
  }
  c->selection = index;
  c->text = c->items[static_cast<std::size_t>(index)];
  return true;
}

int HeadlessWindow::ListSelection(int id) const { return Shown(id).selection; }

void HeadlessWindow::LimitText(int id, int limit) {
  if (Control* c = Find(id)) c->limit = std::max(limit, 0);
}

void HeadlessWindow::SetEditSelection(int id, int start, int end) {
  Control* c = Find(id);
  if (!c) return;
  const int size = static_cast<int>(c->text.size());
  const auto range = EditSelectionRange(start, end, size);
  if (!range) {
    c->selStart = c->selEnd = std::clamp(c->selEnd, 0, size);  // the caret stays
    return;
  }
  std::tie(c->selStart, c->selEnd) = *range;
}

std::pair<int, int> HeadlessWindow::EditSelection(int id) const { return {Shown(id).selStart, Shown(id).selEnd}; }

void HeadlessWindow::SetProgressRange(int id, int low, int high) {
  if (Control* c = Find(id)) {
    c->low = low;
    c->high = high;
    c->position = ClampProgress(c->position, low, high);
  }
}

void HeadlessWindow::SetProgressPosition(int id, int position) {
  if (Control* c = Find(id)) c->position = ClampProgress(position, c->low, c->high);
}

void HeadlessWindow::SetPicture(int id, int width, int height, std::span<const std::uint8_t> bits) {
  Control* c = Find(id);
  if (!c || width <= 0 || height <= 0) return;
  const std::size_t need = static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height);
  c->bits.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(std::min(need, bits.size())));
}

bool HeadlessWindow::SetTimer(int timerId, int periodMs) {
  if (!open_ || !timersAvailable_) return false;
  for (Timer& t : timers_) {
    if (t.id == timerId) {
      t.periodMs = periodMs;
      t.generation = nextGeneration_++;
      return true;
    }
  }
  timers_.push_back({timerId, periodMs, nextGeneration_++});
  return true;
}

void HeadlessWindow::KillTimer(int timerId) {
  std::erase_if(timers_, [timerId](const Timer& t) { return t.id == timerId; });
}

void HeadlessWindow::Refresh() {
  ++refreshes_;
  if (observer_) observer_(kStaticId, kEmpty);
}

void HeadlessWindow::EndDialog(int result) {
  result_ = result;
  if (modeless_) {
    shown_ = false;
    return;
  }
  open_ = false;
  timers_.clear();
}

}  // namespace zq::framework
