#include "platform/qt/QtApplicationSetup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/qt/ToolBarIcons.h"

namespace zq::qt {

void SetUpApplication(QCoreApplication& app) {
  QApplication::setApplicationName(QStringLiteral("zq-gui"));
  QApplication::setDesktopFileName(QStringLiteral("zq-gui"));
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("zq-gui"), QIcon(QStringLiteral(":/icons/zq-gui.svg"))));
  UseSystemIconTheme();
  InstallQtRussianTexts(app);
}

bool InstallQtRussianTexts(QCoreApplication& app) {
  const QString folders[] = {
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
  };
  for (const QString& folder : folders) {
    auto* texts = new QTranslator(&app);
    if (texts->load(QStringLiteral("qtbase_ru"), folder) && QCoreApplication::installTranslator(texts)) return true;
    delete texts;
  }
  return false;
}

}  // namespace zq::qt
