/*
 * Builds a dialog's widgets from its resource table and sets up the window's frame. The
 * constructor makes one widget per table entry, in table order, so an index from LabelFor or
 * ReadingOrder is also an index into controls_. Buddies, stacking and Tab order are set in later
 * passes, when all the widgets exist.
 */
#include "platform/qt/QtDialogControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <algorithm>

#include "framework/ControlRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"

namespace zq::qt {

using framework::ControlKind;
using framework::Rect;

bool IsLog(ControlKind kind, unsigned style) {
  return kind == ControlKind::kEdit && (style & framework::kStyleMultiLine) && (style & framework::kStyleReadOnly);
}

namespace {

void Place(QWidget* w, const framework::ControlResource& c, const DialogFont& font) {
  const Rect px = ToPixels(c.rect, font);
  // The open list's height becomes a row count: 96 pixels at a baseY of 16 give 96 / 16 - 1 = 5
  // rows, and at least one is kept.
  if (auto* list = qobject_cast<QComboBox*>(w)) {
    // A drop-down list's height in a resource is its open list; closed, it is one line high.
    list->setMaxVisibleItems(std::max(1, px.height / font.baseY - 1));
    w->setGeometry(px.x, px.y, px.width, list->sizeHint().height());
  } else {
    w->setGeometry(px.x, px.y, px.width, px.height);
  }
}

void ShowProgramIcon(QLabel* label, const QDialog& window) {
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = window.style()->standardIcon(QStyle::SP_MessageBoxInformation);
  label->setPixmap(icon.pixmap(QSize(32, 32), window.devicePixelRatioF()));
}

}  // namespace

QtDialogControls::QtDialogControls(const framework::DialogResource& resource, const DialogFont& font,
                                   QDialog& window) {
  const auto& table = resource.controls;
  controls_.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const framework::ControlResource& c = table[i];
    QWidget* w = MakeControlWidget(c, &window);
    // The font must be set before Place, which takes a drop-down list's height from its size hint.
    if (c.style & framework::kStyleFixedPitch) w->setFont(ListingFont(window.parentWidget(), font.font));
    w->setAccessibleName(AccessibleName(table, i));
    Place(w, c, font);
    // The cast holds because MakeControlWidget builds a QLabel for an icon.
    if (c.kind == ControlKind::kIcon) ShowProgramIcon(static_cast<QLabel*>(w), window);
    controls_.push_back({c.id, c.kind, c.style, w, IsLog(c.kind, c.style) ? std::string(c.text) : std::string()});
    // emplace keeps the first control when an id repeats. Positions are stored, not pointers.
    if (c.id != framework::kStaticId) index_.emplace(c.id, controls_.size() - 1);
    widgetIds_.emplace(w, c.id);
  }
  // A label names the edit or list it stands beside; its mnemonic moves the focus there.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].kind != ControlKind::kEdit && table[i].kind != ControlKind::kDropDownList) continue;
    // LabelFor returns only entries of kind kLabel, which are built as QLabel, so the cast below
    // holds.
    const int label = LabelFor(table, i);
    if (label >= 0)
      static_cast<QLabel*>(controls_[static_cast<std::size_t>(label)].widget)->setBuddy(controls_[i].widget);
  }
  // Later siblings lie on top of earlier ones, so a group box listed after its contents would
  // cover them.
  for (QtDialogControl& c : controls_)
    if (c.kind == ControlKind::kGroupBox) c.widget->lower();
  // Tab follows the layout, not the table: top to bottom, each row from left to right.
  QWidget* previous = nullptr;
  for (std::size_t i : ReadingOrder(table)) {
    if (!framework::CanHoldFocus(controls_[i].kind)) continue;
    // Each call links one pair, so the pairs have to be made in reading order to form one chain.
    if (previous) QWidget::setTabOrder(previous, controls_[i].widget);
    previous = controls_[i].widget;
  }
}

// The pointer goes into controls_ and would dangle if the vector grew after construction.
QtDialogControl* QtDialogControls::Find(int id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

const QtDialogControl* QtDialogControls::Find(int id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

QWidget* QtDialogControls::Widget(int id) const {
  const QtDialogControl* c = Find(id);
  return c ? c->widget : nullptr;
}

// The object serves only as a key and is not dereferenced.
std::optional<int> QtDialogControls::IdOf(const QObject* object) const {
  auto it = widgetIds_.find(object);
  if (it == widgetIds_.end()) return std::nullopt;
  return it->second;
}

QSize SetUpDialogFrame(QDialog& window, const framework::DialogResource& resource, const DialogFont& font) {
  window.setWindowTitle(FromCp1251(resource.caption));
  window.setAccessibleName(window.windowTitle());
  window.setFont(font.font);
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (resource.style & framework::kDialogMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (resource.style & framework::kDialogMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  // Changing the flags hides a window that is already shown, so this belongs before show().
  window.setWindowFlags(flags);
  window.setSizeGripEnabled(false);
  const Rect client = ToPixels({0, 0, resource.width, resource.height}, font);
  if (resource.style & framework::kDialogResizable) window.resize(client.width, client.height);
  else window.setFixedSize(client.width, client.height);
  return {client.width, client.height};
}

}  // namespace zq::qt
