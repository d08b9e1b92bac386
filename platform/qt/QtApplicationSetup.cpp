#include "platform/qt/QtApplicationSetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/qt/ToolBarIcons.h"

namespace zq::qt {

namespace {

// Texts of Qt's own dialogs that its Russian translation leaves in English: the
// file dialog's type of a folder.
struct MissingText {
  const char* context;
  const char* english;
  const char* russian;
};
constexpr MissingText kMissingTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File Folder", "Папка с файлами"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
};

class MissingRussianTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    for (const MissingText& t : kMissingTexts)
      if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.english) == 0)
        return QString::fromUtf8(t.russian);
    return {};
  }
};

}  // namespace

QIcon BuiltInProgramIcon() {
  // The SVG where Qt draws SVG; the Windows build, which has no SVG module, carries a PNG drawn from it.
  for (const QString& path : {QStringLiteral(":/icons/zq-gui.svg"), QStringLiteral(":/icons/zq-gui.png")})
    if (QFile::exists(path)) return QIcon(path);
  return {};
}

void SetUpApplication(QCoreApplication& app) {
  QApplication::setApplicationName(QStringLiteral("zq-gui"));
  QApplication::setDesktopFileName(QStringLiteral("zq-gui"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zq-gui"), BuiltInProgramIcon()));
  UseSystemIconTheme();
  // Qt's dialogs format sizes, dates and file types by the default locale: Russian, as
  // everything else in the window, whatever the system's language.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  InstallQtRussianTexts(app);
  QCoreApplication::installTranslator(new MissingRussianTexts(&app));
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
