// The title that the desktop platforms (xcb, Wayland, Windows) give a window with a given caption.
// Qt applies the rule in those plugins, not on the offscreen platform of the tests, so the tests
// call the rule itself: Qt's own function, exported but declared only in its private headers.
#pragma once

#include <QString>

class QPlatformWindow {
 public:
  static QString formatWindowTitle(const QString& title, const QString& separator);
};

namespace zq::qt::testing {

/// The caption the desktop shows for a window titled `title`, with the separator of xcb.
inline QString PlatformTitle(const QString& title) {
  return QPlatformWindow::formatWindowTitle(title, QStringLiteral(" \u2014 "));
}

}  // namespace zq::qt::testing
