// The application as zq-gui sets it up (QtTestMain.cpp does the same): Qt's own buttons and
// dialogs speak Russian under any system language, every dialog's caption is exactly its own, and
// the compile and decompile dialogs show their columns in the view's fixed-pitch font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/CAboutDlg.h"
#include "app/CCompileDlg.h"
#include "app/CDecompileDlg.h"
#include "app/CImageDlg.h"
#include "app/CommandIds.h"
#include "app/CompileDlgResource.h"
#include "app/DecompileDlgResource.h"
#include "core/Cp1251.h"
#include "core/FunctionRegisterReference.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "link/CConnectDlg.h"
#include "link/CExchangeParamsDlg.h"
#include "link/CReadBackDlg.h"
#include "link/CReadDlg.h"
#include "link/CWriteDlg.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtPrompts.h"
#include "tests/qt/WhenShown.h"
#include "platform/qt/QtText.h"
#include "tests/qt/MainWindowHarness.h"
#include "tests/qt/PlatformTitle.h"
#include "tests/qt/QtTestDriver.h"

namespace zq::qt {
namespace {

using testing::WhenShown;

QString Plain(QString text) { return text.remove(u'&'); }

TEST(QtApplication, QtsOwnButtonsAndFileDialogSpeakRussianUnderAnyLanguage) {
  // The tests run with LANG=C: nothing of this comes from the system's language.
  ASSERT_NE(QLocale::system().language(), QLocale::Russian);
  QtPrompts prompts;
  framework::MessageRequest request;
  request.text = "Сохранить изменения?"_cp;
  request.caption = "Сохранение"_cp;
  request.buttons = framework::Buttons::YesNoCancel;
  WhenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(Plain(box->button(QMessageBox::Yes)->text()).toStdString(), "Да");
    EXPECT_EQ(Plain(box->button(QMessageBox::No)->text()).toStdString(), "Нет");
    EXPECT_EQ(Plain(box->button(QMessageBox::Cancel)->text()).toStdString(), "Отмена");
    box->button(QMessageBox::Cancel)->click();
  });
  EXPECT_EQ(prompts.Message(request), framework::Answer::Cancel);

  framework::FileRequest save;
  save.filters = {{std::string("Программа ZQ (*.zqp)"_cp), "*.zqp"}};
  WhenShown<QFileDialog>([](QFileDialog* dialog) {
    EXPECT_EQ(Plain(dialog->labelText(QFileDialog::LookIn)).toStdString(), "Перейти к:");
    EXPECT_EQ(Plain(dialog->labelText(QFileDialog::FileName)).toStdString(), "Имя файла:");
    EXPECT_EQ(Plain(dialog->labelText(QFileDialog::Accept)).toStdString(), "Сохранить");
    EXPECT_EQ(Plain(dialog->labelText(QFileDialog::Reject)).toStdString(), "Отмена");
    dialog->reject();
  });
  EXPECT_FALSE(prompts.SaveFile(save).has_value());

  // The print preview's tool bar, as the window's preview shows it.
  QPrinter printer;
  QPrintPreviewDialog preview(&printer);
  QStringList tips;
  for (const QAction* action : preview.findChildren<QAction*>()) tips << action->toolTip();
  EXPECT_TRUE(tips.contains(QStringLiteral("Следующая страница"))) << tips.join(u'|').toStdString();
  EXPECT_FALSE(tips.contains(QStringLiteral("Next page")));

  // The file dialog's list: a folder's type, a file's size and date, an unknown file's type.
#ifdef _WIN32
  const char* folder = "Папка с файлами";  // Qt names a folder as Explorer does there ("File Folder")
#else
  const char* folder = "Папка";
#endif
  EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())).toStdString(), folder);
  EXPECT_NE(QLocale().formattedDataSize(401).indexOf(QStringLiteral("байт")), -1)
      << QLocale().formattedDataSize(401).toStdString();
  EXPECT_EQ(QLocale().monthName(1).toStdString(), "января");
  const QString unknown = QMimeDatabase().mimeTypeForName(QStringLiteral("application/octet-stream")).comment();
  EXPECT_NE(unknown, QStringLiteral("unknown"));
}

// Every dialog of the window, as the Qt host opens it: the desktop shows its caption as it is,
// with nothing appended (the main window's title names the program by itself).
TEST(QtApplication, EveryDialogsCaptionIsExactlyItsOwn) {
  SharedState shared;
  framework::IniProfile profile("/nonexistent/zq.ini");
  framework::HeadlessPrompts prompts;
  framework::HeadlessTextView view;
  auto image = std::make_unique<FileImage>();
  auto notepad = std::make_unique<NotepadStore>();
  auto stores = std::make_unique<Stores>();
  auto registers = std::make_unique<FunctionRegisterReference>();
  auto doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  CReadDlg read(shared, *image, *notepad, DevicePathOpener("/nonexistent"));
  CWriteDlg write(shared, *stores, DevicePathOpener("/nonexistent"));
  CReadBackDlg readBack(shared, DevicePathOpener("/nonexistent"));
  CConnectDlg connect(shared, profile, DevicePathOpener("/nonexistent"));
  CExchangeParamsDlg params(shared, profile, prompts);
  CAboutDlg about(*registers);
  CCompileDlg compile(*doc, view, prompts, [] {});
  CDecompileDlg decompile(*doc, view);
  CImageDlg picture(*doc);
  framework::Dialog* dialogs[] = {&read,  &write,   &readBack,  &connect, &params,
                                  &about, &compile, &decompile, &picture};
  for (framework::Dialog* d : dialogs) {
    const QString caption = FromCp1251(d->Resource().caption);
    SCOPED_TRACE(caption.toStdString());
    testing::QtDriver driver;
    driver.Open(*d);
    EXPECT_EQ(driver.Window()->windowTitle().toStdString(), caption.toStdString());
    EXPECT_EQ(testing::PlatformTitle(driver.Window()->windowTitle()).toStdString(), caption.toStdString());
  }
  // The main window's title keeps its own rule.
  testing::Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  EXPECT_EQ(testing::PlatformTitle(w.window.windowTitle()).toStdString(), w.window.windowTitle().toStdString());
  EXPECT_TRUE(w.window.windowTitle().endsWith(QStringLiteral("demo - ZQ"))) << w.window.windowTitle().toStdString();
}

// The main window with the Qt host, so that converting opens the real dialog over it.
struct ConvertingWindow : testing::Window {
  QtDialogHost qtHost{&window};
  StartResult StartWithDialogs(std::vector<std::string> args) {
    AppPlatform platform{window, window.View(), prompts, qtHost, profile, &registry};
    return app.InitInstance(args, platform);
  }
  QtDialogWindow* Dialog(const framework::DialogResource& resource) const {
    for (QtDialogWindow* d : window.findChildren<QtDialogWindow*>())
      if (d->windowTitle() == FromCp1251(resource.caption)) return d;
    return nullptr;
  }
};

TEST(QtApplication, TheCompileAndDecompileListingsStandInTheViewsFixedPitchFont) {
  struct Row {
    const char* file;
    const framework::DialogResource& dialog;
    int pane;
    int button;
  };
  const Row rows[] = {
      {"demo.zql", CompileDlgResource(), kCompilePageText, kCompileExitButton},
      {"demo.zqp", DecompileDlgResource(), kDecompileListing, kDecompileExitButton},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ConvertingWindow w;
    ASSERT_EQ(w.StartWithDialogs({w.Example(row.file)}), StartResult::kRun);
    w.Action(command::kConvert).trigger();
    QtDialogWindow* dialog = w.Dialog(row.dialog);
    ASSERT_NE(dialog, nullptr);
    auto* pane = qobject_cast<QPlainTextEdit*>(dialog->Widget(row.pane));
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->toPlainText().isEmpty());
    EXPECT_TRUE(QFontInfo(pane->font()).fixedPitch()) << QFontInfo(pane->font()).family().toStdString();
    EXPECT_EQ(pane->font().toString().toStdString(), w.window.View().font().toString().toStdString());
    // The rest of the dialog keeps the dialog font.
    EXPECT_EQ(dialog->Widget(row.button)->font().toString().toStdString(),
              dialog->Font().font.toString().toStdString());
  }
}

}  // namespace
}  // namespace zq::qt
