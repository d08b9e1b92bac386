// Message boxes, the beep, the open and save dialogs and the font dialog in Qt.
// Every call may come from any thread: the box is shown on the window's
// thread and the caller waits for the answer.
#pragma once

#include <QString>
#include <QStringList>

#include "framework/Prompts.h"

class QWidget;

namespace zq::qt {

class QtPrompts final : public framework::Prompts {
 public:
  /// Boxes stand over `parent` (the main window), or alone.
  explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  framework::Answer Message(const framework::MessageRequest& request) override;
  void Beep(framework::Sound sound) override;
  std::optional<framework::FileChoice> OpenFile(const framework::FileRequest& request) override;
  std::optional<framework::FileChoice> SaveFile(const framework::FileRequest& request) override;
  /// Fixed-pitch faces only. A height below zero is a character height in
  /// pixels at 96 dpi; zero or above stands for 10 points.
  std::optional<framework::FontChoice> ChooseFont(const framework::FontChoice& initial) override;

 private:
  std::optional<framework::FileChoice> AskFile(const framework::FileRequest& request, bool save);
  QWidget* parent_;
};

/// The filters of a file dialog as Qt names them, in order: the label, and
/// its patterns in brackets unless the label ends with them already.
QStringList NameFilters(const std::vector<framework::FileFilter>& filters);

/// A font's logical height (negative: pixels at 96 dpi) in points; 10 for zero or above.
double PointsOfHeight(int height);
/// Points as a logical height: the negative pixel height at 96 dpi.
int HeightOfPoints(double points);

}  // namespace zq::qt
