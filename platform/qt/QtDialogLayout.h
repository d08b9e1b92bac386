// A dialog resource in the window's terms: its font, the pixels of a dialog
// unit in that font, the widget of each control and the name a screen reader
// says for it.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <span>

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

/// True for the controls whose losing the focus the dialog hears of.
bool TellsFocusLost(framework::ControlKind kind);

}  // namespace zq::qt
