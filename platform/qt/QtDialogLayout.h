// A dialog resource in the window's terms: its font, the pixels of a dialog
// unit in that font, the widget of each control and the name a screen reader
// says for it.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QSize>
#include <functional>
#include <span>
#include <vector>

#include "framework/Dialog.h"

class QWidget;

namespace zq::qt {

/// The dialog's font and its average character, as the Windows framework
/// measures it: the width of the 52 Latin letters / 26, halved with rounding
/// up, and the font's line height.
struct DialogFont {
  QFont font;
  int baseX = 6;
  int baseY = 13;
};

/// The resource's face and size when the system has that face; otherwise the
/// desktop's own dialog face at the resource's size, so that a missing
/// Windows face still gives a readable dialog.
DialogFont MakeDialogFont(const framework::DialogResource& resource);

/// The smallest average character width (at most half again `baseX`) at which every caption of
/// a label, button or group box fits its control in `metrics`' font.
int WidestCaptionBase(const framework::DialogResource& resource, const QFontMetrics& metrics, int baseX);

/// Pixels of a rectangle in dialog units.
framework::Rect ToPixels(framework::Rect units, const DialogFont& font);

/// The widget of one control, its caption converted from cp1251, its
/// enabling, visibility and tab stop from the styles. Not yet placed.
QWidget* MakeControlWidget(const framework::ControlResource& control, QWidget* parent);

/// The label that names control `index` (an edit, list, progress bar or
/// picture has no caption of its own): for a control one line high the label
/// on its row to its left, the nearest one; else the label just before it in
/// the table; -1 for none.
int LabelFor(std::span<const framework::ControlResource> controls, std::size_t index);

/// What a screen reader says for control `index`: the name its resource gives
/// it, if any; else its caption without the mnemonic mark, or the text of its
/// label; with the caption of the group box around it when the label lies
/// outside that box (a column of edits under one heading); a control that
/// nothing on the screen names is called what it is ("Журнал" for a log).
QString AccessibleName(std::span<const framework::ControlResource> controls, std::size_t index);

/// The controls' indices in reading order, the order Tab goes through them: rows from the top,
/// each from left to right. A row is the first control not yet taken (the topmost, leftmost)
/// with every control whose top lies within that control's first line; a label two units below
/// the edit beside it is on the edit's row, a log that starts beside a column is on the column's
/// first row.
std::vector<std::size_t> ReadingOrder(std::span<const framework::ControlResource> controls);

/// Where a dialog that places its controls itself puts them, as they stand on the screen, for a
/// client area of a size.
using PlacedRects = std::function<std::vector<framework::Rect>(int width, int height)>;

/// The smallest client area at which every control lies inside it and none on another: first
/// the narrowest width at which that holds however tall the area, then the lowest height at
/// that width. An empty size when no size up to a large screen's does.
QSize SmallestApartSize(const PlacedRects& placed);

}  // namespace zq::qt
