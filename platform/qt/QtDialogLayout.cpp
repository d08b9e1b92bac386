/*
 * Turns a dialog's resource table into what Qt needs: a font with its base units, pixel
 * rectangles, widgets, names for screen readers and the Tab order. MakeDialogFont has to come
 * first, since ToPixels scales by its baseX and baseY. LabelFor and ReadingOrder compare
 * rectangles in dialog units and answer with indices into the table they were given;
 * AccessibleName builds on LabelFor. SmallestApartSize works apart from the table, trying window
 * sizes against a layout function.
 */
#include "platform/qt/QtDialogLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <numeric>

#include "platform/qt/QtPictureControl.h"
#include "platform/qt/QtText.h"

namespace zq::qt {

using framework::ControlKind;
using framework::ControlResource;
using framework::Rect;

namespace {

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The kinds for which AccessibleName looks for a label on the screen.
bool NeedsLabel(ControlKind kind) {
  return kind == ControlKind::kEdit || kind == ControlKind::kDropDownList || kind == ControlKind::kProgress ||
         kind == ControlKind::kPicture || kind == ControlKind::kIcon;
}

QWidget* MakeEdit(const ControlResource& c, QWidget* parent) {
  const bool readOnly = (c.style & framework::kStyleReadOnly) != 0;
  if (c.style & framework::kStyleMultiLine) {
    auto* edit = new QPlainTextEdit(parent);
    // Has to come before the interaction flags, because setReadOnly() resets them.
    edit->setReadOnly(readOnly);
    // A page the user only reads still has a caret the keys move and select with: the dialogs
    // go to the caret's line and mark the selected lines.
    if (readOnly) edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Without this a Tab would go to the edit itself and the focus could not leave by that key.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode((c.style & framework::kStyleHScroll) ? QPlainTextEdit::NoWrap
                                                               : QPlainTextEdit::WidgetWidth);
    edit->setVerticalScrollBarPolicy((c.style & framework::kStyleVScroll) ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy((c.style & framework::kStyleHScroll) ? Qt::ScrollBarAsNeeded
                                                                            : Qt::ScrollBarAlwaysOff);
    if (!(c.style & framework::kStyleBorder)) edit->setFrameShape(QFrame::NoFrame);
    edit->setPlainText(FromCp1251(c.text));
    return edit;
  }
  auto* edit = new QLineEdit(FromCp1251(c.text), parent);
  edit->setReadOnly(readOnly);
  edit->setFrame((c.style & framework::kStyleBorder) != 0);
  return edit;
}

QWidget* MakeWidget(const ControlResource& c, QWidget* parent) {
  const QString text = FromCp1251(c.text);
  switch (c.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefaultButton: {
      auto* button = new QPushButton(text, parent);
      // Enter belongs to the dialog's OK handler, not to whichever button has the focus.
      button->setAutoDefault(false);
      button->setDefault(c.kind == ControlKind::kDefaultButton);
      return button;
    }
    case ControlKind::kEdit: return MakeEdit(c, parent);
    case ControlKind::kLabel: return new QLabel(text, parent);
    case ControlKind::kGroupBox: return new QGroupBox(text, parent);
    case ControlKind::kDropDownList: {
      auto* list = new QComboBox(parent);
      list->setEditable(false);
      return list;
    }
    case ControlKind::kProgress: {
      auto* bar = new QProgressBar(parent);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::kPicture: return new QtPictureControl(parent);
    case ControlKind::kIcon: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      picture->setScaledContents(false);
      return picture;
    }
  }
  // A kind the switch does not name still gets a widget, so that widgets and table entries keep
  // the same indices.
  return new QWidget(parent);
}

}  // namespace

DialogFont MakeDialogFont(const framework::DialogResource& resource) {
  DialogFont out;
  QFont wanted(FromCp1251(resource.fontFace));
  if (resource.fontSize > 0) wanted.setPointSize(resource.fontSize);
  // QFontInfo reports the face that would really be used; another family than the wanted one means
  // that Qt has substituted it, and the dialog font of the desktop is taken instead.
  if (QFontInfo(wanted).family().compare(wanted.family(), Qt::CaseInsensitive) == 0) {
    out.font = wanted;
  } else {
    out.font = QApplication::font("QDialog");
    // The fallback is only ever enlarged. A font sized in pixels reports a point size of -1 and so
    // takes the resource's size as well.
    if (resource.fontSize > 0 && out.font.pointSize() < resource.fontSize) out.font.setPointSize(resource.fontSize);
  }
  const QFontMetrics metrics(out.font);
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The average letter width, rounded to the nearest pixel: 390 pixels for the 52 letters give 390
  // / 26 = 15, twice the average, and (15 + 1) / 2 = 8.
  out.baseX = std::max(1, (letters / 26 + 1) / 2);
  out.baseY = std::max(1, metrics.height());
  // Only the horizontal base grows; baseY stays the height of the font.
  out.baseX = WidestCaptionBase(resource, metrics, out.baseX);
  return out;
}

int WidestCaptionBase(const framework::DialogResource& resource, const QFontMetrics& metrics, int baseX) {
  // The resources were laid out for a narrow Windows face; a desktop face with wider letters would
  // cut captions off. The whole dialog grows instead (every control keeps its place relative to the
  // others), by at most half, so that each caption fits its control.
  int needed = baseX;
  for (const ControlResource& c : resource.controls) {
    // Pixels to leave beside the text, by kind of control; kinds without a caption to fit are
    // passed over.
    int margin = 0;
    switch (c.kind) {
      case ControlKind::kLabel: margin = 1; break;
      case ControlKind::kPushButton:
      case ControlKind::kDefaultButton: margin = 10; break;
      case ControlKind::kGroupBox: margin = 14; break;
      default: continue;
    }
    // A width of zero would divide by zero below.
    if (c.text.empty() || c.rect.width <= 0) continue;
    const int text = metrics.horizontalAdvance(WithoutMnemonic(FromCp1251(c.text))) + margin;
    // A horizontal dialog unit is a quarter of baseX, so the base needed is text * 4 / width,
    // rounded up. For 75 pixels in a control 40 units wide that is (300 + 39) / 40 = 8, which
    // makes the control 80 pixels wide; a base of 7 would give 70.
    needed = std::max(needed, (text * 4 + c.rect.width - 1) / c.rect.width);
  }
  // The cap is in whole pixels: a base of 7 may grow to 7 + 3 = 10.
  return std::min(needed, baseX + baseX / 2);
}

Rect ToPixels(Rect units, const DialogFont& font) {
  return framework::DialogUnitsToPixels(units, font.baseX, font.baseY);
}

QWidget* MakeControlWidget(const ControlResource& c, QWidget* parent) {
  QWidget* w = MakeWidget(c, parent);
  const bool focusable = c.kind == ControlKind::kPushButton || c.kind == ControlKind::kDefaultButton ||
                         c.kind == ControlKind::kEdit || c.kind == ControlKind::kDropDownList;
  // The other kinds take no focus even by a click. kStyleNoTabStop takes a control out of the Tab
  // chain but still lets a click focus it.
  if (!focusable) w->setFocusPolicy(Qt::NoFocus);
  else w->setFocusPolicy((c.style & framework::kStyleNoTabStop) ? Qt::ClickFocus : Qt::StrongFocus);
  if (c.style & framework::kStyleDisabled) w->setEnabled(false);
  // An explicit hide lasts when the parent is shown, whereas other children appear with it.
  if (c.style & framework::kStyleHidden) w->setHidden(true);
  return w;
}

// Gives the index of the label that names a control, or -1. A label to the left on the same row
// wins, the rightmost one if there are several; failing that, the entry just before the control in
// the table serves if it is a label with text, wherever it stands.
int LabelFor(std::span<const ControlResource> controls, std::size_t index) {
  if (index >= controls.size()) return -1;
  const Rect& r = controls[index].rect;
  // A drop-down list's height in the table is its open list; closed it is one line.
  const int height = controls[index].kind == ControlKind::kDropDownList ? 12 : r.height;
  constexpr int kOneLine = 24;  // taller controls (logs, pictures) are named by no row
  int best = -1;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ControlResource& l = controls[i];
    if (l.kind != ControlKind::kLabel || l.text.empty()) continue;
    const int middle = r.y + height / 2;
    // The control's middle must fall within the label's height, widened by 4 units each way. An
    // edit at y 20, 12 high, has its middle at 26 and matches a label at y 22, 8 high, which
    // reaches from 18 to 34.
    const bool sameRow = height <= kOneLine && middle >= l.rect.y - 4 && middle <= l.rect.y + l.rect.height + 4;
    // The label may run up to 2 units into the control and still count as left of it.
    const bool leftOf = l.rect.x + l.rect.width <= r.x + 2;
    if (sameRow && leftOf && (best < 0 || l.rect.x > controls[static_cast<std::size_t>(best)].rect.x))
      best = static_cast<int>(i);
  }
  if (best >= 0) return best;
  // Tall controls come here too, since they match no row above.
  if (index > 0 && controls[index - 1].kind == ControlKind::kLabel && !controls[index - 1].text.empty())
    return static_cast<int>(index - 1);
  return -1;
}

// The first source that yields a name wins: the resource's own name, the control's text, then its
// label and the group boxes around it, and last a general word for its kind.
QString AccessibleName(std::span<const ControlResource> controls, std::size_t index) {
  if (index >= controls.size()) return {};
  const ControlResource& c = controls[index];
  if (!c.name.empty()) return FromCp1251(c.name);
  // An edit's text is its contents and not its name, so an edit goes on to the label even when it
  // has text.
  if (!NeedsLabel(c.kind) || (!c.text.empty() && c.kind != ControlKind::kEdit && c.kind != ControlKind::kIcon))
    return WithoutMnemonic(FromCp1251(c.text));
  const int label = LabelFor(controls, index);
  QString name = label >= 0 ? WithoutMnemonic(FromCp1251(controls[static_cast<std::size_t>(label)].text)) : QString();
  for (const ControlResource& g : controls) {
    if (g.kind != ControlKind::kGroupBox || g.text.empty() || !Inside(c.rect, g.rect)) continue;
    // A group box that holds the label as well adds nothing. One that holds only the control is
    // appended in brackets, so a label "A" and a group "B" give "A (B)"; without a label the first
    // group found becomes the name and later ones follow in brackets.
    if (label >= 0 && Inside(controls[static_cast<std::size_t>(label)].rect, g.rect)) continue;
    const QString group = WithoutMnemonic(FromCp1251(g.text));
    name = name.isEmpty() ? group : name + QStringLiteral(" (") + group + u')';
  }
  if (name.isEmpty()) {
    // Nothing on the screen names it: what it is, in the dialog's own language.
    if (c.kind == ControlKind::kEdit && (c.style & framework::kStyleReadOnly) &&
        (c.style & framework::kStyleMultiLine))
      name = QStringLiteral("Журнал");
    else if (c.kind == ControlKind::kProgress) name = QStringLiteral("Ход выполнения");
    else if (c.kind == ControlKind::kPicture) name = QStringLiteral("Изображение");
    else if (c.kind == ControlKind::kIcon) name = QStringLiteral("Значок");
    else name = QStringLiteral("Поле");
  }
  return name;
}

// Sorts by top edge, cuts the result into rows and sorts each row by left edge. Controls at (100,
// 10), 14 high, and (10, 12) share the row that ends at 24, so the one at x 10 comes first
// although it starts lower. The result holds every index once.
std::vector<std::size_t> ReadingOrder(std::span<const ControlResource> controls) {
  // A drop-down list's table height is its open list; anything taller than a button counts its
  // first line only, so that a log or a group box does not swallow the rows beside it.
  auto lineHeight = [](const ControlResource& c) {
    constexpr int kClosedList = 12;
    constexpr int kButtonLine = 14;
    return c.kind == ControlKind::kDropDownList ? kClosedList : std::min(std::max(c.rect.height, 1), kButtonLine);
  };
  std::vector<std::size_t> byTop(controls.size());
  std::iota(byTop.begin(), byTop.end(), std::size_t{0});
  std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
    const Rect& ra = controls[a].rect;
    const Rect& rb = controls[b].rect;
    return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
  });
  std::vector<std::size_t> out;
  out.reserve(controls.size());
  for (std::size_t first = 0; first < byTop.size();) {
    const ControlResource& head = controls[byTop[first]];
    // The row's end comes from its topmost control alone; if each member could extend it, a
    // staircase of controls would run together into one row. A control that starts exactly at
    // rowEnd opens the next row.
    const int rowEnd = head.rect.y + lineHeight(head);
    std::size_t end = first + 1;
    while (end < byTop.size() && controls[byTop[end]].rect.y < rowEnd) ++end;
    const std::size_t from = out.size();
    out.insert(out.end(), byTop.begin() + static_cast<std::ptrdiff_t>(first),
               byTop.begin() + static_cast<std::ptrdiff_t>(end));
    // Being stable, the sort leaves controls with the same x in order from top to bottom.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].rect.x < controls[b].rect.x; });
    first = end;
  }
  return out;
}

namespace {

// True when each rectangle has a size, lies within width by height and overlaps no other. Touching
// edges are allowed: one from x 0, 10 wide, and one at x 10 are apart.
bool Apart(const std::vector<Rect>& rects, int width, int height) {
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& a = rects[i];
    if (a.width <= 0 || a.height <= 0 || a.x < 0 || a.y < 0 || a.x + a.width > width || a.y + a.height > height)
      return false;
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& b = rects[j];
      if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height) return false;
    }
  }
  return true;
}

}  // namespace

// Finds the narrowest width first, at the greatest height so that height is not what fails, and
// then the lowest height for that width. The result is therefore not the smallest area. `placed`
// may be called up to 8192 times and has to be cheap.
QSize SmallestApartSize(const PlacedRects& placed) {
  // A dialog has a handful of controls, and the layout is plain arithmetic on the size.
  constexpr int kLargest = 4096;
  int width = 1;
  while (width <= kLargest && !Apart(placed(width, kLargest), width, kLargest)) ++width;
  int height = 1;
  while (width <= kLargest && height <= kLargest && !Apart(placed(width, height), width, height)) ++height;
  // The default QSize is invalid (-1 by -1), which tells the caller that no size up to kLargest
  // worked.
  if (width > kLargest || height > kLargest) return {};
  return {width, height};
}

}  // namespace zq::qt
