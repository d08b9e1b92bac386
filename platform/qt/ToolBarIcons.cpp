/*
 * Finds a picture for a toolbar button in the icon theme, then in the widget style, and at last
 * paints one. UseSystemIconTheme changes the search paths and theme name that QIcon keeps for the
 * whole process, and ToolBarIcon reads them through QIcon::fromTheme, so the theme is to be set
 * before icons are asked for. Both the style and the pixmaps need a running QApplication.
 */
#include "platform/qt/ToolBarIcons.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <array>

namespace zq::qt {

namespace {

struct StyleIcon {
  std::string_view name;
  QStyle::StandardPixmap pixmap;
};

// The style's own icons for the actions it has one for.
constexpr std::array kStyleIcons{
    StyleIcon{"document-new", QStyle::SP_FileIcon},
    StyleIcon{"document-open", QStyle::SP_DialogOpenButton},
    StyleIcon{"document-save", QStyle::SP_DialogSaveButton},
    StyleIcon{"help-about", QStyle::SP_MessageBoxInformation},
};

QIcon Badge(const QString& label) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 2));
  painter.setBrush(QColor(235, 235, 235));
  painter.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
  QFont font = painter.font();
  font.setPixelSize(18);
  font.setBold(true);
  painter.setFont(font);
  // An empty label leaves the badge without a letter, but still a valid icon.
  painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, label.left(1).toUpper());
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

void UseSystemIconTheme() {
  // hicolor is the freedesktop fallback theme, so having just that counts as having none; another
  // theme already named is left alone.
  if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")) return;
  // Without a platform theme Qt may not even look in the system's icon folders.
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                         QStandardPaths::LocateDirectory))
    if (!paths.contains(folder) && !paths.contains(QDir::cleanPath(folder))) paths << QDir::cleanPath(folder);
  QIcon::setThemeSearchPaths(paths);
  for (const QString& folder : QIcon::themeSearchPaths()) {
    const QString index = QDir(folder).filePath(QStringLiteral("default/index.theme"));
    if (!QFile::exists(index)) continue;
    const QString inherits =
        QSettings(index, QSettings::IniFormat).value(QStringLiteral("Icon Theme/Inherits")).toString();
    // Inherits may be a comma-separated list, of which the first entry is taken: "Adwaita,hicolor"
    // gives "Adwaita".
    const QString theme = inherits.section(u',', 0, 0).trimmed();
    // The theme must lie in the same folder as the index that names it; otherwise the search goes
    // on with the next folder.
    if (!theme.isEmpty() && QDir(folder).exists(theme)) {
      QIcon::setThemeName(theme);
      return;
    }
  }
}

QIcon ToolBarIcon(std::string_view iconName, const QString& label) {
  // The length is passed along because a string_view need not end in a zero byte.
  const QString name = QString::fromLatin1(iconName.data(), static_cast<qsizetype>(iconName.size()));
  QIcon icon = QIcon::fromTheme(name);
  if (!icon.isNull()) return icon;
  for (const StyleIcon& s : kStyleIcons)
    if (s.name == iconName) return QApplication::style()->standardIcon(s.pixmap);
  return Badge(label);
}

}  // namespace zq::qt
