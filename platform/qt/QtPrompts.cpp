/*
 * Turns the program's prompt requests into modal Qt dialogs and their results back into the
 * program's own values. Each call runs its dialog in a lambda on the window's thread and collects
 * the outcome in a local of the caller, captured by reference, so the lambda must have ended
 * before that local is returned. Request text is converted from cp1251 on the way in; paths go
 * back in the file system's encoding and face names in cp1251. A file or font dialog that is
 * dismissed leaves its optional empty.
 */
#include "platform/qt/QtPrompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>
#include <utility>
#include <vector>

#include "core/Cp1251.h"
#include "platform/qt/QtGuiThread.h"
#include "platform/qt/QtText.h"

namespace zq::qt {

using framework::Answer;
using framework::Buttons;

namespace {

// A point is 1/72 inch, so at this density one point is 96 / 72 = 4/3 pixels.
constexpr double kScreenDpi = 96.0;
constexpr double kDefaultPoints = 10.0;

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  Answer answer;
};

// The order here is the order that `defaultButton` counts in, so moving an entry changes which
// button Enter presses.
std::vector<ButtonAnswer> ButtonsOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::YesNoCancel:
      return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
  }
  // Reached only by a value outside the enumeration. The list must never be empty, as Message
  // clamps its default button to a range starting at 1.
  return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon IconOf(framework::Icon icon) {
  switch (icon) {
    case framework::Icon::Question: return QMessageBox::Question;
    case framework::Icon::Warning: return QMessageBox::Warning;
    case framework::Icon::Error: return QMessageBox::Critical;
    case framework::Icon::Information: return QMessageBox::Information;
    case framework::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Every box has a title: its caption, or the program's name.
QString TitleOf(std::string_view caption) {
  QString title = FromCp1251(caption);
  if (title.isEmpty()) title = QStringLiteral("ZQ");
  return title;
}

// Encoded by Qt's rule for file names, not as cp1251, so that the bytes name the same file when it
// is opened.
std::string FileSystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QStringList NameFilters(const std::vector<framework::FileFilter>& filters) {
  QStringList out;
  for (const framework::FileFilter& f : filters) {
    QString label = FromCp1251(f.label);
    QString patterns = FromCp1251(f.pattern);
    patterns.replace(u';', u' ');
    // Qt wants the patterns in brackets with blanks between them: label "Text" with "*.txt;*.asm"
    // becomes "Text (*.txt *.asm)". The label is compared after the semicolons are replaced.
    if (!label.trimmed().endsWith(u'(' + patterns + u')')) label += QStringLiteral(" (") + patterns + u')';
    out.push_back(label);
  }
  return out;
}

// A height of -13 gives 13 * 72 / 96 = 9.75 points.
double PointsOfHeight(int height) { return height < 0 ? -height * 72.0 / kScreenDpi : kDefaultPoints; }

// Rounded to the nearest pixel: 10 points are 13.33 pixels and give -13, and the 9.75 points made
// from -13 give -13 again.
int HeightOfPoints(double points) { return -static_cast<int>(std::lround(points * kScreenDpi / 72.0)); }

Answer QtPrompts::Message(const framework::MessageRequest& request) {
  // Stands when the box ends without any of the buttons added below having been clicked.
  Answer answer = Answer::Cancel;
  RunOnGuiThread([&] {
    QMessageBox box(IconOf(request.icon), TitleOf(request.caption), FromCp1251(CrLfToLf(request.text)),
                    QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);  // a file name in the text is never markup
    const std::vector<ButtonAnswer> buttons = ButtonsOf(request.buttons);
    // The box owns these buttons, so the pointers hold only inside this lambda and the answer is
    // looked up before it ends.
    std::vector<std::pair<QAbstractButton*, Answer>> made;
    for (const ButtonAnswer& b : buttons) made.emplace_back(box.addButton(b.button), b.answer);
    // The request counts buttons from 1. With three buttons, 0 picks the first (index 0) and 5 the
    // last (index 2).
    const std::size_t chosen =
        static_cast<std::size_t>(std::clamp(request.defaultButton, 1, static_cast<int>(made.size())) - 1);
    box.setDefaultButton(static_cast<QPushButton*>(made[chosen].first));
    // Window modality blocks the parent's window; without a parent there is none to block, so the
    // whole application is blocked instead.
    box.setWindowModality(request.taskModal || !parent_ ? Qt::ApplicationModal : Qt::WindowModal);
    box.exec();
    for (const auto& [button, value] : made)
      if (box.clickedButton() == button) answer = value;
  });
  return answer;
}

void QtPrompts::Beep(framework::Sound) {
  RunOnGuiThread([] { QApplication::beep(); });
}

std::optional<framework::FileChoice> QtPrompts::OpenFile(const framework::FileRequest& request) {
  return AskFile(request, false);
}

std::optional<framework::FileChoice> QtPrompts::SaveFile(const framework::FileRequest& request) {
  return AskFile(request, true);
}

std::optional<framework::FileChoice> QtPrompts::AskFile(const framework::FileRequest& request, bool save) {
  std::optional<framework::FileChoice> out;
  RunOnGuiThread([&] {
    QFileDialog dialog(parent_, save ? QStringLiteral("Сохранить как") : QStringLiteral("Открыть"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt's option is the negative one: it is switched off, and the question asked, only when
    // saving with `confirmOverwrite` set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && request.confirmOverwrite));
    const QStringList filters = NameFilters(request.filters);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      // `filterIndex` counts from 1 and is clamped to the list, which the check above keeps from
      // being empty.
      dialog.selectNameFilter(filters[std::clamp(request.filterIndex, 1, static_cast<int>(filters.size())) - 1]);
    }
    dialog.setDefaultSuffix(FromCp1251(request.defaultExtension));
    if (!request.fileName.empty()) dialog.selectFile(FromCp1251(request.fileName));
    // Refusing to create the file runs the same dialog again, so the user can pick another name;
    // cancelling ends the loop with `out` still empty.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      const QString path = dialog.selectedFiles().constFirst();
      if (request.confirmCreate && !QFileInfo::exists(path)) {
        QMessageBox ask(QMessageBox::Question, dialog.windowTitle(),
                        QStringLiteral("Файл %1 не существует.\nСоздать его?").arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, &dialog);
        ask.setTextFormat(Qt::PlainText);
        if (ask.exec() != QMessageBox::Yes) continue;
      }
      // Back to counting from 1. A filter not found in the list yields the request's own index,
      // and of two equal names the first is reported.
      const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
      out = framework::FileChoice{FileSystemPath(path), index >= 0 ? index + 1 : request.filterIndex};
      break;
    }
  });
  return out;
}

std::optional<framework::FontChoice> QtPrompts::ChooseFont(const framework::FontChoice& initial) {
  std::optional<framework::FontChoice> out;
  RunOnGuiThread([&] {
    QFont font(FromCp1251(initial.faceName));
    font.setPointSizeF(PointsOfHeight(initial.height));
    QFontDialog dialog(font, parent_);
    dialog.setWindowTitle(QStringLiteral("Шрифт"));
    dialog.setOption(QFontDialog::MonospacedFonts, true);
    if (dialog.exec() != QDialog::Accepted) return;
    const QFont chosen = dialog.selectedFont();
    // Qt gives a point size of -1 for a font sized in pixels; its pixel size is then already the
    // height and only needs the minus sign.
    const int height = chosen.pointSizeF() > 0 ? HeightOfPoints(chosen.pointSizeF()) : -chosen.pixelSize();
    out = framework::FontChoice{ToCp1251(chosen.family()), height};
  });
  return out;
}

}  // namespace zq::qt
