// A dialog's logic, and the window it sees only through control ids.
//
// A dialog class (CConnectDlg, CReadDlg, ...) derives from Dialog, carries its
// resource as a constant table and reacts to its handlers. While it is open a
// host binds a DialogWindow to it; the dialog then reads and changes its
// controls by id. Programmatic changes (SetItemText, SelectListItem, ...) fire
// no handler: only what the user does (typing, choosing, leaving an edit,
// clicking, Enter, Escape, a timer) calls the dialog back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq::framework {

/// The id of a control that is never addressed (labels, group boxes).
inline constexpr int kStaticId = -1;
/// The ids of the confirm and cancel buttons; clicking them calls OnOK / OnCancel.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class ControlKind : std::uint8_t {
  kPushButton,
  kDefaultButton,  // the button Enter stands for
  kEdit,           // single- or multi-line (see the styles)
  kLabel,          // static text
  kGroupBox,
  kDropDownList,  // a list the user chooses from but cannot type into
  kProgress,
  kPicture,  // shows a monochrome bitmap
  kIcon,     // shows an icon resource (its number in the text)
};

/// Control style flags.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleMultiLine = 1u << 0,
  kStyleReadOnly = 1u << 1,
  kStyleVScroll = 1u << 2,
  kStyleHScroll = 1u << 3,
  kStyleBorder = 1u << 4,
  kStyleDisabled = 1u << 5,    // created disabled
  kStyleHidden = 1u << 6,      // created hidden
  kStyleNoTabStop = 1u << 7,   // focusable controls are tab stops unless this is set
  kStyleFixedPitch = 1u << 8,  // columns padded with blanks: shown in the main view's fixed-pitch font
};

/// Dialog style flags.
enum DialogStyle : unsigned {
  kDialogModalFrame = 0,       // fixed size
  kDialogResizable = 1u << 0,  // sizing border
  kDialogMinimizeBox = 1u << 1,
  kDialogMaximizeBox = 1u << 2,
};

/// A rectangle: in dialog units in a resource, in pixels in a window.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// One control of a dialog resource; text in cp1251.
struct ControlResource {
  int id;
  ControlKind kind;
  std::string_view text;
  unsigned style;
  Rect rect;  // dialog units
  /// What a screen reader calls a control whose role no caption or label on the screen tells
  /// (a page of text); cp1251. Empty: the host names it from its caption or label.
  std::string_view name{};
};

/// A dialog resource: number, caption (cp1251), style, size in dialog units,
/// font, and the controls in tab order.
struct DialogResource {
  int id;
  std::string_view caption;
  unsigned style;
  int width;
  int height;
  std::string_view fontFace;
  int fontSize;  // points
  std::span<const ControlResource> controls;

  /// The control with this id, or nullptr.
  const ControlResource* Find(int controlId) const {
    for (const auto& c : controls)
      if (c.id == controlId && c.id != kStaticId) return &c;
    return nullptr;
  }
};

/// The window of an open dialog as its logic sees it. Calls on an id the
/// window lacks do nothing and read as empty / -1 / false.
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  virtual std::string ItemText(int id) const = 0;
  virtual void SetItemText(int id, std::string_view text) = 0;
  virtual void EnableItem(int id, bool enable) = 0;
  virtual bool IsItemEnabled(int id) const = 0;
  virtual void ShowItem(int id, bool show) = 0;
  virtual bool IsItemVisible(int id) const = 0;
  /// Position and size in pixels of the client area.
  virtual void MoveItem(int id, Rect rect) = 0;
  virtual Rect ItemRect(int id) const = 0;

  /// Moves the focus; the control that loses it gets OnFocusLost, as on Windows.
  virtual void SetFocus(int id) = 0;
  /// The focused control, or kStaticId when none has the focus.
  virtual int Focus() const = 0;

  // Drop-down lists.
  virtual void ResetList(int id) = 0;
  /// Appends an item; its index, or -1.
  virtual int AddListItem(int id, std::string_view text) = 0;
  /// Selects an item (-1: none); false for an index outside the list.
  virtual bool SelectListItem(int id, int index) = 0;
  /// The selected index, -1 when none.
  virtual int ListSelection(int id) const = 0;

  // Edits.
  /// The most characters the user can type (0: the system's maximum).
  virtual void LimitText(int id, int limit) = 0;
  virtual void SetEditSelection(int id, int start, int end) = 0;
  /// Start and end of the selection (the caret when they are equal), in characters.
  virtual std::pair<int, int> EditSelection(int id) const = 0;

  // Progress bars.
  virtual void SetProgressRange(int id, int low, int high) = 0;
  virtual void SetProgressPosition(int id, int position) = 0;

  // Pictures: a 1-bit bitmap, rows top first, each padded to whole bytes, bit 1 white.
  virtual void SetPicture(int id, int width, int height, std::span<const std::uint8_t> bits) = 0;

  /// Starts (or restarts) timer `timerId` with a period in milliseconds; false
  /// when the timer could not be created.
  virtual bool SetTimer(int timerId, int periodMs) = 0;
  virtual void KillTimer(int timerId) = 0;

  /// Repaints now, while a handler still runs (a long exchange follows).
  virtual void Refresh() = 0;
  /// Closes a modal dialog with this result; hides a modeless one.
  virtual void EndDialog(int result) = 0;
  /// The client area's size in pixels.
  virtual Rect ClientRect() const = 0;
  /// The dialog object is going away while its window is open: the window
  /// closes and calls it no more.
  virtual void Detach() = 0;
};

/// Where a control stands in a client area, in pixels.
struct Placement {
  int id;
  Rect rect;
};

/// The logic of one dialog. The handlers have the framework's defaults:
/// OnOK and OnCancel end the dialog with kIdOk / kIdCancel.
class Dialog {
 public:
  explicit Dialog(const DialogResource& resource) : resource_(&resource) {}
  virtual ~Dialog() {
    if (window_) window_->Detach();
  }
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  const DialogResource& Resource() const { return *resource_; }

  /// For hosts: binds the window while the dialog is open (nullptr when it closes).
  void BindWindow(DialogWindow* window) { window_ = window; }
  DialogWindow* Window() const { return window_; }
  bool IsOpen() const { return window_ != nullptr; }

  // Handlers.
  /// After the window and its controls exist. True lets the host focus the
  /// first tab stop; false means the dialog has set the focus itself.
  virtual bool OnInitDialog() { return true; }
  /// A button other than kIdOk / kIdCancel.
  virtual void OnClicked(int /*id*/) {}
  /// The user changed an edit's text.
  virtual void OnChanged(int /*id*/) {}
  /// An edit or list lost the focus.
  virtual void OnFocusLost(int /*id*/) {}
  /// The user chose another item of a list.
  virtual void OnSelectionChanged(int /*id*/) {}
  virtual void OnTimer(int /*timerId*/) {}
  /// The "Выход"/OK button or Enter.
  virtual void OnOK() { EndDialog(kIdOk); }
  /// Escape or the close box.
  virtual void OnCancel() { EndDialog(kIdCancel); }
  /// The client area's new size in pixels.
  virtual void OnSize(int /*width*/, int /*height*/) {}
  /// For a dialog that places its controls itself on every size change: where they stand in a
  /// client area of this size, from nothing but the size and what the dialog learnt when it
  /// opened. The window finds from it the smallest size at which they stand apart.
  virtual std::vector<Placement> Layout(int /*width*/, int /*height*/) const { return {}; }

 protected:
  // The window's calls, safe while no window is bound (they then do nothing).
  std::string ItemText(int id) const { return window_ ? window_->ItemText(id) : std::string(); }
  void SetItemText(int id, std::string_view text) {
    if (window_) window_->SetItemText(id, text);
  }
  void EnableItem(int id, bool enable) {
    if (window_) window_->EnableItem(id, enable);
  }
  void ShowItem(int id, bool show) {
    if (window_) window_->ShowItem(id, show);
  }
  bool IsItemVisible(int id) const { return window_ && window_->IsItemVisible(id); }
  void MoveItem(int id, Rect rect) {
    if (window_) window_->MoveItem(id, rect);
  }
  Rect ItemRect(int id) const { return window_ ? window_->ItemRect(id) : Rect{}; }
  void SetFocus(int id) {
    if (window_) window_->SetFocus(id);
  }
  int Focus() const { return window_ ? window_->Focus() : kStaticId; }
  void ResetList(int id) {
    if (window_) window_->ResetList(id);
  }
  int AddListItem(int id, std::string_view text) { return window_ ? window_->AddListItem(id, text) : -1; }
  bool SelectListItem(int id, int index) { return window_ && window_->SelectListItem(id, index); }
  int ListSelection(int id) const { return window_ ? window_->ListSelection(id) : -1; }
  void LimitText(int id, int limit) {
    if (window_) window_->LimitText(id, limit);
  }
  void SetEditSelection(int id, int start, int end) {
    if (window_) window_->SetEditSelection(id, start, end);
  }
  std::pair<int, int> EditSelection(int id) const {
    return window_ ? window_->EditSelection(id) : std::pair<int, int>{0, 0};
  }
  void SetProgressRange(int id, int low, int high) {
    if (window_) window_->SetProgressRange(id, low, high);
  }
  void SetProgressPosition(int id, int position) {
    if (window_) window_->SetProgressPosition(id, position);
  }
  void SetPicture(int id, int width, int height, std::span<const std::uint8_t> bits) {
    if (window_) window_->SetPicture(id, width, height, bits);
  }
  bool SetTimer(int timerId, int periodMs) { return window_ && window_->SetTimer(timerId, periodMs); }
  void KillTimer(int timerId) {
    if (window_) window_->KillTimer(timerId);
  }
  void Refresh() {
    if (window_) window_->Refresh();
  }
  void EndDialog(int result) {
    if (window_) window_->EndDialog(result);
  }
  Rect ClientRect() const { return window_ ? window_->ClientRect() : Rect{}; }

 private:
  const DialogResource* resource_;
  DialogWindow* window_ = nullptr;
};

/// The decimal number at the start of an edit's text, as the C library reads
/// it (leading blanks, an optional sign, digits); 0 when there is none. Values
/// beyond the int range stop at its ends.
int LeadingDecimal(std::string_view text);

/// Pixels of a rectangle in dialog units, for a font whose average character
/// is `baseX` pixels wide and `baseY` pixels high (a dialog unit is a quarter
/// of the width and an eighth of the height).
constexpr Rect DialogUnitsToPixels(Rect units, int baseX, int baseY) {
  return {units.x * baseX / 4, units.y * baseY / 8, units.width * baseX / 4, units.height * baseY / 8};
}

}  // namespace zq::framework
