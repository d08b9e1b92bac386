#include "platform/qt/QtDialogWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "core/Cp1251.h"
#include "framework/ControlRules.h"
#include "platform/qt/QtEditLimit.h"
#include "platform/qt/QtGuiThread.h"
#include "platform/qt/QtMonoPicture.h"
#include "platform/qt/QtText.h"
#include "platform/qt/ViewTextEdge.h"

namespace zq::qt {

using framework::ControlKind;
using framework::Rect;

namespace {

bool IsEnterOrEscape(const QKeyEvent* key) {
  const auto mods = key->modifiers() & ~Qt::KeypadModifier;
  return mods == Qt::NoModifier &&
         (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape);
}

}  // namespace

QtDialogWindow::QtDialogWindow(framework::Dialog& dialog, bool modeless, Handlers handlers, QWidget* parent)
    : QDialog(parent),
      dialog_(&dialog),
      resource_(dialog.Resource()),
      modeless_(modeless),
      handlers_(handlers),
      font_(MakeDialogFont(dialog.Resource())),
      clientSize_(SetUpDialogFrame(*this, resource_, font_)),
      controls_(resource_, font_, *this),
      scheduler_({
          [this] { return !ended_ && dialog_; },
          [this](int timerId) { return TimerRuns(timerId); },
          [this](const Action& action) { return Start(action); },
      }),
      lastSize_(clientSize_) {
  ConnectUserActions();
  if (handlers_ == Handlers::kOnWorker) {
    worker_ = new QThread();
    workerContext_ = new QObject();
    workerContext_->moveToThread(worker_);
    worker_->start();
  }
  dialog.BindWindow(this);
}

QtDialogWindow::~QtDialogWindow() {
  framework::Dialog* d = dialog_.exchange(nullptr);  // no handler starts from here on
  WaitIdle();
  for (auto& [id, timer] : timers_) timer->stop();
  if (d && d->Window() == this) d->BindWindow(nullptr);
  if (worker_) {
    worker_->quit();
    worker_->wait();
    delete workerContext_;
    delete worker_;
  }
}

// ---- The window's thread.

void QtDialogWindow::Initialise() {
  bool focusFirst = false;
  scheduler_.RunAsHandler([&] { focusFirst = dialog_.load()->OnInitDialog(); });
  initialised_ = true;
  if ((resource_.style & framework::kDialogResizable) && dialog_) KeepControlsApart();
  if (focusFirst && !ended_ && dialog_) {
    for (const QtDialogControl& c : controls_.All()) {
      if (framework::IsTabStop(c.kind, c.id, c.style, c.widget->isEnabled(), !c.widget->isHidden())) {
        SetFocus(c.id);
        break;
      }
    }
  }
  scheduler_.DispatchNext();
}

void QtDialogWindow::KeepControlsApart() {
  // Runs on the window's thread right after OnInitDialog, before any other handler: the
  // dialog's layout reads only what it learnt in it.
  const framework::Dialog* d = dialog_.load();
  if (d->Layout(width(), height()).empty()) return;
  const QSize smallest = SmallestApartSize([this, d](int w, int h) {
    std::vector<Rect> rects;
    for (const framework::Placement& p : d->Layout(w, h)) {
      const QtDialogControl* c = controls_.Find(p.id);
      if (!c || c->widget->isHidden()) continue;
      Rect r = p.rect;
      // As MoveItem places it: a drop-down list closed.
      if (c->kind == ControlKind::kDropDownList) r.height = c->widget->sizeHint().height();
      rects.push_back(r);
    }
    return rects;
  });
  if (smallest.isValid()) setMinimumSize(smallest);
}

void QtDialogWindow::ConnectUserActions() {
  for (QtDialogControl& c : controls_.All()) {
    c.widget->installEventFilter(this);
    const int id = c.id;
    if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
      connect(button, &QPushButton::clicked, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kClick, id});
      });
    } else if (auto* line = qobject_cast<QLineEdit*>(c.widget)) {
      line->setValidator(new EditLimit(line));
      connect(line, &QLineEdit::textEdited, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kChange, id});
      });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(c.widget)) {
      if (text->isReadOnly()) text->setUndoRedoEnabled(false);
      connect(text, &QPlainTextEdit::textChanged, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kChange, id});
      });
    } else if (auto* list = qobject_cast<QComboBox*>(c.widget)) {
      connect(list, &QComboBox::activated, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kSelect, id});
      });
    }
  }
}

template <class Work>
void QtDialogWindow::AsProgram(Work&& work) const {
  RunOnGuiThread([&] {
    ++programDepth_;
    work();
    --programDepth_;
  });
}

void QtDialogWindow::Deliver(Action action) {
  if (initialised_) scheduler_.Deliver(action);
}

bool QtDialogWindow::Start(const Action& action) {
  if (!worker_) {
    Execute(action);
    return true;
  }
  QMetaObject::invokeMethod(
      workerContext_,
      [this, action] {
        Execute(action);
        QMetaObject::invokeMethod(
            this,
            [this] {
              scheduler_.Finished();
              if (waits_ > 0) QAbstractEventDispatcher::instance()->interrupt();
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  return false;
}

bool QtDialogWindow::TimerRuns(int timerId) const {
  auto it = timers_.find(timerId);
  return it != timers_.end() && it->second->isActive();
}

bool QtDialogWindow::FocusLeftControls() const {
  // A popup (a list's drop-down part, a context menu) takes the keys but leaves the focus where it was.
  return !QApplication::activePopupWidget() && !controls_.IdOf(QApplication::focusWidget());
}

void QtDialogWindow::Close() {
  for (auto& [id, timer] : timers_) timer->stop();
  scheduler_.Clear();
  hide();
}

template <class Done>
void QtDialogWindow::WaitForWorker(Done&& done) {
  // The worker's return comes as a posted event. Windows' event dispatcher (and Qt's own one on
  // Unix) sends the posted events first and then waits for whatever comes after them, so a wait
  // that has just been handed the return would sleep on: the return interrupts it instead.
  ++waits_;
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  --waits_;
}

void QtDialogWindow::WaitIdle() {
  if (!OnGuiThread()) return;
  WaitForWorker([this] { return !scheduler_.IsRunning(); });
}

void QtDialogWindow::WaitHandled() {
  if (!OnGuiThread()) return;
  // Handlers run one at a time, queued actions before ticks, so these are the next ones to finish;
  // actions dropped when the dialog ends leave nothing running or queued.
  const std::uint64_t goal = scheduler_.HandledGoal();
  WaitForWorker([this, goal] { return scheduler_.Handled(goal); });
}

// ---- The handlers' thread.

void QtDialogWindow::Execute(const Action& action) {
  framework::Dialog* d = dialog_;
  if (!d || ended_) return;
  switch (action.kind) {
    case ActionKind::kFocus: MoveFocus(action.id); break;
    case ActionKind::kClick:
      // A click that waited for a handler counts only if the button can still be clicked.
      if (!UsableNow(action.id)) break;
      if (focus_ != action.id) MoveFocus(action.id);
      if (ended_ || !dialog_) break;
      framework::DeliverClick(*d, action.id);
      break;
    case ActionKind::kChange: d->OnChanged(action.id); break;
    case ActionKind::kSelect: d->OnSelectionChanged(action.id); break;
    case ActionKind::kOk: d->OnOK(); break;
    case ActionKind::kCancel: d->OnCancel(); break;
    case ActionKind::kTimer:
      ++ticksDelivered_;
      d->OnTimer(action.id);
      break;
    case ActionKind::kSize: d->OnSize(action.width, action.height); break;
  }
}

void QtDialogWindow::MoveFocus(int id) {
  const int previous = focus_.exchange(id);
  if (previous == id) return;
  const QtDialogControl* lost = controls_.Find(previous);
  framework::Dialog* d = dialog_;
  if (lost && framework::TellsFocusLost(lost->kind) && d && !ended_) d->OnFocusLost(previous);
}

bool QtDialogWindow::UsableNow(int id) const {
  bool usable = false;
  AsProgram([&] {
    const QtDialogControl* c = controls_.Find(id);
    usable = c && c->widget->isEnabled() && !c->widget->isHidden();
  });
  return usable;
}

// ---- Qt's events: the window's thread.

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const std::optional<int> id = controls_.IdOf(watched);
  if (!id) return QDialog::eventFilter(watched, event);
  // Focus moves however it came: a key, a click, a screen reader's focus action, the window's
  // activation. Only the moves our own calls make are no user's (SetFocus has told the dialog).
  if (event->type() == QEvent::FocusIn && programDepth_ == 0 && *id != framework::kStaticId) {
    Deliver({ActionKind::kFocus, *id});
  } else if (event->type() == QEvent::FocusOut && programDepth_ == 0 &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && FocusLeftControls()) {
    // The focus left the dialog's controls (another window, or none has it): the control left
    // hears of it now, not when the next one of ours takes the focus. A window that loses and
    // regains the activation in one go (the desktop passing it through a popup) was not left.
    QTimer::singleShot(0, this, [this] {
      if (FocusLeftControls()) Deliver({ActionKind::kFocus, framework::kStaticId});
    });
  } else if (event->type() == QEvent::KeyPress && IsEnterOrEscape(static_cast<QKeyEvent*>(event))) {
    const bool escape = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    Deliver({escape ? ActionKind::kCancel : ActionKind::kOk});
    return true;
  } else if (event->type() == QEvent::ShortcutOverride && IsEnterOrEscape(static_cast<QKeyEvent*>(event))) {
    event->accept();  // the key comes to this filter as a key press, not to a shortcut
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
  if (IsEnterOrEscape(event)) {
    Deliver({event->key() == Qt::Key_Escape ? ActionKind::kCancel : ActionKind::kOk});
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void QtDialogWindow::closeEvent(QCloseEvent* event) {
  // The close box is Escape; the dialog decides whether it ends.
  event->ignore();
  Deliver({ActionKind::kCancel});
}

void QtDialogWindow::reject() { Deliver({ActionKind::kCancel}); }

void QtDialogWindow::accept() { Deliver({ActionKind::kOk}); }

void QtDialogWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (!initialised_ || size() == lastSize_) return;
  lastSize_ = size();
  Deliver({ActionKind::kSize, framework::kStaticId, width(), height()});
}

// ---- DialogWindow: any thread, each call's work on the window's thread.

std::string QtDialogWindow::ItemText(int id) const {
  std::string out;
  AsProgram([&] {
    const QtDialogControl* c = controls_.Find(id);
    if (!c) return;
    if (IsLog(c->kind, c->style)) {
      out = c->log;
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(c->widget)) {
      out = LfToCrLf(ToCp1251(text->toPlainText()));
    } else if (auto* line = qobject_cast<QLineEdit*>(c->widget)) {
      out = ToCp1251(line->text());
    } else if (auto* list = qobject_cast<QComboBox*>(c->widget)) {
      out = ToCp1251(list->currentText());
    } else if (auto* button = qobject_cast<QPushButton*>(c->widget)) {
      out = ToCp1251(button->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(c->widget)) {
      out = ToCp1251(group->title());
    } else if (auto* label = qobject_cast<QLabel*>(c->widget); label && c->kind == ControlKind::kLabel) {
      out = ToCp1251(label->text());
    }
  });
  return out;
}

void QtDialogWindow::SetItemText(int id, std::string_view text) {
  AsProgram([&] {
    QtDialogControl* c = controls_.Find(id);
    if (!c) return;
    if (IsLog(c->kind, c->style)) {
      auto* edit = static_cast<QPlainTextEdit*>(c->widget);
      QScrollBar* bar = edit->verticalScrollBar();
      const bool grows = text.size() > c->log.size() && text.starts_with(c->log) &&
                         !(c->log.ends_with('\r') && text[c->log.size()] == '\n');
      if (grows) {
        // A log that grows takes only its new lines, and stays at its end if it was there. A text
        // put into an empty control (a help page, a report) is read from its start.
        const bool atEnd = !c->log.empty() && bar->value() == bar->maximum();
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        end.insertText(FromCp1251(CrLfToLf(text.substr(c->log.size()))));
        if (atEnd) bar->setValue(bar->maximum());
      } else if (text != c->log) {
        edit->setPlainText(FromCp1251(CrLfToLf(text)));
      }
      c->log.assign(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c->widget)) {
      plain->setPlainText(FromCp1251(CrLfToLf(text)));
    } else if (auto* line = qobject_cast<QLineEdit*>(c->widget)) {
      line->setText(FromCp1251(text));
      line->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QPushButton*>(c->widget)) {
      button->setText(FromCp1251(text));
      button->setAccessibleName(WithoutMnemonic(button->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(c->widget)) {
      group->setTitle(FromCp1251(text));
    } else if (auto* label = qobject_cast<QLabel*>(c->widget); label && c->kind == ControlKind::kLabel) {
      label->setText(FromCp1251(text));
      label->setAccessibleName(WithoutMnemonic(label->text()));
    }
  });
}

void QtDialogWindow::EnableItem(int id, bool enable) {
  AsProgram([&] {
    if (QtDialogControl* c = controls_.Find(id)) c->widget->setEnabled(enable);
  });
}

bool QtDialogWindow::IsItemEnabled(int id) const {
  bool out = false;
  AsProgram([&] {
    const QtDialogControl* c = controls_.Find(id);
    out = c && c->widget->isEnabled();
  });
  return out;
}

void QtDialogWindow::ShowItem(int id, bool show) {
  AsProgram([&] {
    if (QtDialogControl* c = controls_.Find(id)) c->widget->setHidden(!show);
  });
}

bool QtDialogWindow::IsItemVisible(int id) const {
  bool out = false;
  AsProgram([&] {
    const QtDialogControl* c = controls_.Find(id);
    out = c && !c->widget->isHidden();
  });
  return out;
}

void QtDialogWindow::MoveItem(int id, Rect rect) {
  AsProgram([&] {
    QtDialogControl* c = controls_.Find(id);
    if (!c) return;
    // A drop-down list's height in a resource is its open list; closed, it is one line high.
    const int height = c->kind == ControlKind::kDropDownList ? c->widget->sizeHint().height() : rect.height;
    c->widget->setGeometry(rect.x, rect.y, std::max(0, rect.width), std::max(0, height));
  });
}

Rect QtDialogWindow::ItemRect(int id) const {
  Rect out;
  AsProgram([&] {
    if (const QtDialogControl* c = controls_.Find(id)) {
      const QRect g = c->widget->geometry();
      out = {g.x(), g.y(), g.width(), g.height()};
    }
  });
  return out;
}

void QtDialogWindow::SetFocus(int id) {
  bool focusable = id == framework::kStaticId;
  QWidget* widget = nullptr;
  AsProgram([&] {
    if (const QtDialogControl* c = controls_.Find(id);
        c && framework::CanFocus(c->kind, c->id, c->widget->isEnabled(), !c->widget->isHidden())) {
      focusable = true;
      widget = c->widget;
    }
  });
  if (!focusable || focus_ == id) return;
  MoveFocus(id);
  AsProgram([&] {
    if (widget) widget->setFocus(Qt::OtherFocusReason);
    else if (QWidget* f = focusWidget()) f->clearFocus();
  });
}

void QtDialogWindow::ResetList(int id) {
  AsProgram([&] {
    if (auto* list = qobject_cast<QComboBox*>(Widget(id))) list->clear();
  });
}

int QtDialogWindow::AddListItem(int id, std::string_view text) {
  int index = -1;
  AsProgram([&] {
    auto* list = qobject_cast<QComboBox*>(Widget(id));
    if (!list) return;
    const int selected = list->currentIndex();
    list->addItem(FromCp1251(text));
    list->setCurrentIndex(selected);  // a new item chooses nothing, even in an empty list
    index = list->count() - 1;
  });
  return index;
}

bool QtDialogWindow::SelectListItem(int id, int index) {
  bool out = false;
  AsProgram([&] {
    auto* list = qobject_cast<QComboBox*>(Widget(id));
    if (!list) return;
    if (!framework::IsListIndex(index, list->count())) {
      list->setCurrentIndex(-1);
      out = index == -1;
      return;
    }
    list->setCurrentIndex(index);
    out = true;
  });
  return out;
}

int QtDialogWindow::ListSelection(int id) const {
  int out = -1;
  AsProgram([&] {
    if (auto* list = qobject_cast<QComboBox*>(Widget(id))) out = list->currentIndex();
  });
  return out;
}

void QtDialogWindow::LimitText(int id, int limit) {
  AsProgram([&] {
    if (auto* line = qobject_cast<QLineEdit*>(Widget(id)))
      if (auto* v = qobject_cast<EditLimit*>(const_cast<QValidator*>(line->validator())))
        v->SetLimit(std::max(limit, 0));
  });
}

void QtDialogWindow::SetEditSelection(int id, int start, int end) {
  AsProgram([&] {
    QtDialogControl* c = controls_.Find(id);
    if (!c) return;
    if (auto* line = qobject_cast<QLineEdit*>(c->widget)) {
      const auto range = framework::EditSelectionRange(start, end, static_cast<int>(line->text().size()));
      if (range) line->setSelection(range->first, range->second - range->first);
      else line->deselect();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(c->widget)) {
      // An offset past the text is its end to ViewPosition, so the text's length is not needed.
      const auto range = framework::EditSelectionRange(start, end, std::numeric_limits<int>::max());
      const QTextDocument& document = *edit->document();
      QTextCursor cursor = edit->textCursor();
      if (range) {
        cursor.setPosition(ViewPosition(document, static_cast<std::size_t>(range->first)));
        cursor.setPosition(ViewPosition(document, static_cast<std::size_t>(range->second)), QTextCursor::KeepAnchor);
      } else {
        cursor.clearSelection();
      }
      edit->setTextCursor(cursor);
      edit->ensureCursorVisible();
    }
  });
}

std::pair<int, int> QtDialogWindow::EditSelection(int id) const {
  std::pair<int, int> out{0, 0};
  AsProgram([&] {
    const QtDialogControl* c = controls_.Find(id);
    if (!c) return;
    if (auto* line = qobject_cast<QLineEdit*>(c->widget)) {
      out = line->hasSelectedText() ? std::pair{line->selectionStart(), line->selectionEnd()}
                                    : std::pair{line->cursorPosition(), line->cursorPosition()};
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(c->widget)) {
      const QTextDocument& document = *edit->document();
      const QTextCursor cursor = edit->textCursor();
      out = {static_cast<int>(DocumentOffset(document, cursor.selectionStart())),
             static_cast<int>(DocumentOffset(document, cursor.selectionEnd()))};
    }
  });
  return out;
}

void QtDialogWindow::SetProgressRange(int id, int low, int high) {
  AsProgram([&] {
    if (auto* bar = qobject_cast<QProgressBar*>(Widget(id))) {
      const int value = bar->value();
      bar->setRange(low, framework::ProgressTop(low, high));
      bar->setValue(framework::ClampProgress(value, low, high));
    }
  });
}

void QtDialogWindow::SetProgressPosition(int id, int position) {
  AsProgram([&] {
    if (auto* bar = qobject_cast<QProgressBar*>(Widget(id)))
      bar->setValue(framework::ClampProgress(position, bar->minimum(), bar->maximum()));
  });
}

void QtDialogWindow::SetPicture(int id, int width, int height, std::span<const std::uint8_t> bits) {
  if (width <= 0 || height <= 0) return;
  AsProgram([&] {
    QtDialogControl* c = controls_.Find(id);
    if (!c || c->kind != ControlKind::kPicture) return;
    static_cast<QLabel*>(c->widget)->setPixmap(CrispPixmap(MonoImage(width, height, bits), devicePixelRatioF()));
  });
}

bool QtDialogWindow::SetTimer(int timerId, int periodMs) {
  bool out = false;
  AsProgram([&] {
    if (ended_) return;
    QTimer*& timer = timers_[timerId];
    if (!timer) {
      timer = new QTimer(this);
      connect(timer, &QTimer::timeout, this, [this, timerId] { Deliver({ActionKind::kTimer, timerId}); });
    }
    timer->start(std::max(periodMs, 1));
    out = true;
  });
  return out;
}

void QtDialogWindow::KillTimer(int timerId) {
  AsProgram([&] {
    if (auto it = timers_.find(timerId); it != timers_.end()) it->second->stop();
    scheduler_.DropTicks(timerId);
  });
}

bool QtDialogWindow::IsTimerSet(int timerId) const {
  bool out = false;
  AsProgram([&] {
    auto it = timers_.find(timerId);
    out = !ended_ && it != timers_.end() && it->second->isActive();
  });
  return out;
}

void QtDialogWindow::Refresh() {
  // Paints what the handler has changed so far; no event is processed, so no handler can run meanwhile.
  AsProgram([&] {
    ++refreshes_;
    if (isVisible()) repaint();
  });
}

void QtDialogWindow::EndDialog(int result) {
  AsProgram([&] {
    result_ = result;
    if (modeless_) {
      hide();
      return;
    }
    ended_ = true;
    Close();
    emit Ended();
  });
}

Rect QtDialogWindow::ClientRect() const {
  Rect out;
  AsProgram([&] { out = {0, 0, width(), height()}; });
  return out;
}

void QtDialogWindow::Detach() {
  dialog_ = nullptr;  // the dialog is being destroyed: no handler starts from here on
  if (OnGuiThread()) WaitIdle();
  AsProgram([&] {
    const bool wasEnded = ended_;
    ended_ = true;
    Close();
    if (!wasEnded) emit Ended();
  });
}

}  // namespace zq::qt
