// The widgets of one dialog's controls, built from its resource table, and the frame of its
// window: the caption, the font, the title bar's buttons and the size.
//
// Built once on the window's thread, before any handler runs. Which controls there are, their
// kinds and their widgets never change after, so the handlers' thread may look a control up;
// the widgets themselves and a log's text are touched on the window's thread only.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Dialog.h"
#include "platform/qt/QtDialogLayout.h"

class QDialog;
class QObject;
class QWidget;

namespace zq::qt {

/// A read-only multi-line edit: a log, a report or a help page, whose text the window keeps as
/// it was given.
bool IsLog(framework::ControlKind kind, unsigned style);

struct QtDialogControl {
  int id;
  framework::ControlKind kind;
  unsigned style;
  QWidget* widget;
  std::string log;  // a log: the cp1251 text it shows
};

class QtDialogControls {
 public:
  /// Builds one widget a control in `window`: placed in the font's units, named for screen
  /// readers, each label the buddy of the edit or list it names, group boxes behind the
  /// controls they hold, Tab in reading order.
  QtDialogControls(const framework::DialogResource& resource, const DialogFont& font, QDialog& window);

  /// The control of an id, nullptr for an unknown id (and for kStaticId).
  QtDialogControl* Find(int id);
  const QtDialogControl* Find(int id) const;
  /// The widget of a control, nullptr for an unknown id.
  QWidget* Widget(int id) const;
  /// The id of the control whose widget `object` is; nullopt when it is none of ours.
  std::optional<int> IdOf(const QObject* object) const;
  std::vector<QtDialogControl>& All() { return controls_; }
  const std::vector<QtDialogControl>& All() const { return controls_; }

 private:
  std::vector<QtDialogControl> controls_;
  std::unordered_map<int, std::size_t> index_;
  std::unordered_map<const QObject*, int> widgetIds_;
};

/// The window's caption, font and title bar, and its size: fixed unless the resource lets it be
/// resized. Returns the client area's size.
QSize SetUpDialogFrame(QDialog& window, const framework::DialogResource& resource, const DialogFont& font);

}  // namespace zq::qt
