// The Qt prompts as the user meets them: the box's buttons, default, icon and
// title; the file dialog's filters and a path outside cp1251 kept as the file
// system names it; the font dialog's fixed-pitch faces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/Cp1251.h"
#include "platform/qt/QtPrompts.h"
#include "tests/qt/WhenShown.h"

namespace zq::qt {
namespace {

using testing::WhenShown;

// The callback is set up before Message is called, because Message returns only once the box has
// been answered.
TEST(QtPrompts, AMessageBoxHasItsButtonsDefaultIconAndTitle) {
  QtPrompts prompts;
  framework::MessageRequest request;
  // The tags and the CR LF are there on purpose: the box must show the tags as typed, in plain
  // text format, and must turn CR LF into a single LF.
  request.text = "Файл <b>a.zqp</b>\r\nизменён"_cp;
  request.caption = "Сохранение"_cp;
  request.buttons = framework::Buttons::YesNoCancel;
  request.icon = framework::Icon::Warning;
  // Buttons count from 1 in the order Yes, No, Cancel, so 2 makes No the default, and the Return
  // key pressed below must come back as Answer::No.
  request.defaultButton = 2;
  WhenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Сохранение"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->text(), QStringLiteral("Файл <b>a.zqp</b>\nизменён"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    QTest::keyClick(box, Qt::Key_Return);  // the default button
  });
  EXPECT_EQ(prompts.Message(request), framework::Answer::No);

  // The same request goes round again with its text, icon and defaultButton of 2 unchanged; only
  // the caption and the buttons differ. An empty caption must fall back to a title, not leave the
  // box without one.
  request.caption.clear();
  request.buttons = framework::Buttons::Ok;
  WhenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle().toStdString(), "ZQ");  // the program's name
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(prompts.Message(request), framework::Answer::Ok);
}

TEST(QtPrompts, FiltersKeepTheirOrderAndLabelsGetTheirPatterns) {
  // The first label already names its pattern and must not get it twice. The second has none, so
  // its patterns are appended in brackets, with the semicolon turned into the space Qt separates
  // patterns by.
  const std::vector<framework::FileFilter> filters = {{std::string("Программа ZQ (*.zqp)"_cp), "*.zqp"},
                                                      {std::string("Все файлы"_cp), "*.zqp;*.zql"}};
  EXPECT_EQ(NameFilters(filters),
            (QStringList{QStringLiteral("Программа ZQ (*.zqp)"), QStringLiteral("Все файлы (*.zqp *.zql)")}));
}

TEST(QtPrompts, ASavedPathOutsideCp1251ComesBackAsTheFileSystemNamesIt) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  // The Greek letter has no code in cp1251, so a path converted through that code page on its way
  // back would no longer name this folder.
  const QString folder = scratch.path() + QStringLiteral("/Ω папка");
  ASSERT_TRUE(QDir().mkpath(folder));
  QtPrompts prompts;
  framework::FileRequest request;
  request.filters = {{std::string("Программа ZQ (*.zqp)"_cp), "*.zqp"},
                     {std::string("Десятичные данные (*.zqd)"_cp), "*.zqd"}};
  // filterIndex counts from 1, while nameFilters() counts from 0: index 1 preselects the program
  // filter, at(1) below picks the decimal data filter, and the choice reports that one as 2.
  request.filterIndex = 1;
  request.defaultExtension = "zqd";
  request.confirmOverwrite = true;
  WhenShown<QFileDialog>([folder](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Программа ZQ (*.zqp)"));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    dialog->selectFile(folder + QStringLiteral("/данные"));
    // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const auto choice = prompts.SaveFile(request);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->path, (folder + QStringLiteral("/данные.zqd")).toStdString());  // UTF-8, never through cp1251
  EXPECT_EQ(choice->filterIndex, 2);

  // A cancelled dialog gives an empty optional, not a choice with an empty path.
  WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(prompts.OpenFile(request).has_value());
}

TEST(QtPrompts, TheFontDialogOffersFixedPitchFacesAndGivesAPixelHeight) {
  QtPrompts prompts;
  WhenShown<QFontDialog>([](QFontDialog* dialog) {
    EXPECT_TRUE(dialog->testOption(QFontDialog::MonospacedFonts));
    QFont font = dialog->currentFont();
    font.setPointSize(12);
    dialog->setCurrentFont(font);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const auto chosen = prompts.ChooseFont({"Courier New", -13});
  ASSERT_TRUE(chosen.has_value());
  // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, and the height carries them as a negative
  // number, the same form as the -13 passed in.
  EXPECT_EQ(chosen->height, -16);
  EXPECT_FALSE(chosen->faceName.empty());
  EXPECT_DOUBLE_EQ(PointsOfHeight(-13), 9.75);  // 13 pixels high at 96 dpi
  EXPECT_DOUBLE_EQ(PointsOfHeight(140), 10.0);  // the stored default, and any height not below zero
}

}  // namespace
}  // namespace zq::qt
