#include "platform/qt/QtDialogWindow.h"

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
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "core/Cp1251.h"
#include "platform/qt/QtEditLimit.h"
#include "platform/qt/QtGuiThread.h"
#include "platform/qt/QtMonoPicture.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"

namespace zq::qt {

using framework::ControlKind;
using framework::Rect;

namespace {

bool IsButton(ControlKind k) { return k == ControlKind::kPushButton || k == ControlKind::kDefaultButton; }

bool IsFocusable(ControlKind k) { return IsButton(k) || k == ControlKind::kEdit || k == ControlKind::kDropDownList; }

bool IsLog(ControlKind kind, unsigned style) {
  return kind == ControlKind::kEdit && (style & framework::kStyleMultiLine) && (style & framework::kStyleReadOnly);
}

// A position in the cp1251 text (CR LF line ends) as a position in the widget's text (LF), and back.
int ToWidgetPosition(std::string_view text, int position) {
  const int end = std::clamp(position, 0, static_cast<int>(text.size()));
  int out = 0;
  for (int i = 0; i < end; ++i)
    if (!(text[static_cast<std::size_t>(i)] == '\r' && static_cast<std::size_t>(i) + 1 < text.size() &&
          text[static_cast<std::size_t>(i) + 1] == '\n'))
      ++out;
  return out;
}

int FromWidgetPosition(std::string_view text, int position) {
  int seen = 0;
  std::size_t i = 0;
  for (; i < text.size() && seen < position; ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++seen;
  return static_cast<int>(i);
}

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
      font_(MakeDialogFont(dialog.Resource())) {
  Build();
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

void QtDialogWindow::Build() {
  setWindowTitle(FromCp1251(resource_.caption));
  setAccessibleName(windowTitle());
  setFont(font_.font);
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (resource_.style & framework::kDialogMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (resource_.style & framework::kDialogMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  setSizeGripEnabled(false);

  const auto& table = resource_.controls;
  controls_.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const framework::ControlResource& c = table[i];
    QWidget* w = MakeControlWidget(c, this);
    if (c.style & framework::kStyleFixedPitch) w->setFont(ListingFont(parentWidget(), font_.font));
    const Rect px = ToPixels(c.rect, font_);
    w->setAccessibleName(AccessibleName(table, i));
    if (auto* list = qobject_cast<QComboBox*>(w)) {
      list->setMaxVisibleItems(std::max(1, px.height / font_.baseY - 1));
      w->setGeometry(px.x, px.y, px.width, list->sizeHint().height());
    } else {
      w->setGeometry(px.x, px.y, px.width, px.height);
    }
    if (c.kind == ControlKind::kIcon) {
      QIcon icon = QApplication::windowIcon();
      if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
      static_cast<QLabel*>(w)->setPixmap(icon.pixmap(QSize(32, 32), devicePixelRatioF()));
    }
    controls_.push_back({c.id, c.kind, c.style, w, IsLog(c.kind, c.style) ? std::string(c.text) : std::string()});
    if (c.id != framework::kStaticId) index_.emplace(c.id, controls_.size() - 1);
    widgetIds_.emplace(w, c.id);
    w->installEventFilter(this);

    const int id = c.id;
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      connect(button, &QPushButton::clicked, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kClick, id});
      });
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
      line->setValidator(new EditLimit(line));
      connect(line, &QLineEdit::textEdited, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kChange, id});
      });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
      if (text->isReadOnly()) text->setUndoRedoEnabled(false);
      connect(text, &QPlainTextEdit::textChanged, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kChange, id});
      });
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      connect(list, &QComboBox::activated, this, [this, id] {
        if (programDepth_ == 0) Deliver({ActionKind::kSelect, id});
      });
    }
  }
  // A label names the edit or list it stands beside; its mnemonic moves the focus there.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].kind != ControlKind::kEdit && table[i].kind != ControlKind::kDropDownList) continue;
    const int label = LabelFor(table, i);
    if (label >= 0)
      static_cast<QLabel*>(controls_[static_cast<std::size_t>(label)].widget)->setBuddy(controls_[i].widget);
  }
  for (Control& c : controls_)
    if (c.kind == ControlKind::kGroupBox) c.widget->lower();
  // Tab follows the layout, not the table: top to bottom, each row from left to right.
  QWidget* previous = nullptr;
  for (std::size_t i : ReadingOrder(table)) {
    if (!IsFocusable(controls_[i].kind)) continue;
    if (previous) setTabOrder(previous, controls_[i].widget);
    previous = controls_[i].widget;
  }

  const Rect client = ToPixels({0, 0, resource_.width, resource_.height}, font_);
  if (resource_.style & framework::kDialogResizable) resize(client.width, client.height);
  else setFixedSize(client.width, client.height);
  lastSize_ = QSize(client.width, client.height);
}

void QtDialogWindow::Initialise() {
  running_ = true;
  const bool focusFirst = dialog_.load()->OnInitDialog();
  running_ = false;
  initialised_ = true;
  if ((resource_.style & framework::kDialogResizable) && dialog_) KeepControlsApart();
  if (focusFirst && !ended_ && dialog_) {
    for (const Control& c : controls_) {
      if (IsFocusable(c.kind) && c.id != framework::kStaticId && !(c.style & framework::kStyleNoTabStop) &&
          c.widget->isEnabled() && !c.widget->isHidden()) {
        SetFocus(c.id);
        break;
      }
    }
  }
  DispatchNext();
}

void QtDialogWindow::KeepControlsApart() {
  // Runs on the window's thread right after OnInitDialog, before any other handler: the
  // dialog's layout reads only what it learnt in it.
  const framework::Dialog* d = dialog_.load();
  if (d->Layout(width(), height()).empty()) return;
  const QSize smallest = SmallestApartSize([this, d](int w, int h) {
    std::vector<Rect> rects;
    for (const framework::Placement& p : d->Layout(w, h)) {
      const Control* c = Find(p.id);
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

QtDialogWindow::Control* QtDialogWindow::Find(int id) {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

const QtDialogWindow::Control* QtDialogWindow::Find(int id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &controls_[it->second];
}

QWidget* QtDialogWindow::Widget(int id) const {
  const Control* c = Find(id);
  return c ? c->widget : nullptr;
}

template <class Work>
void QtDialogWindow::AsProgram(Work&& work) const {
  RunOnGuiThread([&] {
    ++programDepth_;
    work();
    --programDepth_;
  });
}

// ---- The user's actions and the timers, one handler at a time.

void QtDialogWindow::Deliver(Action action) {
  if (ended_ || !dialog_ || !initialised_) return;
  if (action.kind == ActionKind::kTimer) {
    // A tick that finds a handler running waits, but ticks of one timer never pile up.
    if (std::find(pendingTicks_.begin(), pendingTicks_.end(), action.id) == pendingTicks_.end())
      pendingTicks_.push_back(action.id);
  } else if (action.kind == ActionKind::kSize && !queue_.empty() && queue_.back().kind == ActionKind::kSize) {
    queue_.back() = action;
  } else {
    queue_.push_back(action);
  }
  DispatchNext();
}

void QtDialogWindow::DispatchNext() {
  while (!running_ && !ended_ && dialog_) {
    Action next;
    if (!queue_.empty()) {
      next = queue_.front();
      queue_.pop_front();
    } else if (!pendingTicks_.empty()) {
      next = {ActionKind::kTimer, pendingTicks_.front()};
      pendingTicks_.erase(pendingTicks_.begin());
      if (!timers_.contains(next.id) || !timers_.at(next.id)->isActive()) continue;
    } else {
      return;
    }
    Run(next);
  }
  if (ended_ || !dialog_) {
    queue_.clear();
    pendingTicks_.clear();
  }
}

void QtDialogWindow::Run(const Action& action) {
  running_ = true;
  ++handlersStarted_;
  if (!worker_) {
    Execute(action);
    running_ = false;
    ++handlersDone_;
    return;
  }
  QMetaObject::invokeMethod(
      workerContext_,
      [this, action] {
        Execute(action);
        QMetaObject::invokeMethod(
            this,
            [this] {
              running_ = false;
              ++handlersDone_;
              DispatchNext();
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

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
      if (action.id == framework::kIdOk) d->OnOK();
      else if (action.id == framework::kIdCancel) d->OnCancel();
      else d->OnClicked(action.id);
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
  const Control* lost = Find(previous);
  framework::Dialog* d = dialog_;
  if (lost && TellsFocusLost(lost->kind) && d && !ended_) d->OnFocusLost(previous);
}

bool QtDialogWindow::FocusLeftControls() const {
  // A popup (a list's drop-down part, a context menu) takes the keys but leaves the focus where it was.
  return !QApplication::activePopupWidget() && !widgetIds_.contains(QApplication::focusWidget());
}

bool QtDialogWindow::UsableNow(int id) const {
  bool usable = false;
  AsProgram([&] {
    const Control* c = Find(id);
    usable = c && c->widget->isEnabled() && !c->widget->isHidden();
  });
  return usable;
}

void QtDialogWindow::WaitIdle() {
  if (!OnGuiThread()) return;
  while (running_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtDialogWindow::WaitHandled() {
  if (!OnGuiThread()) return;
  // Handlers run one at a time, queued actions before ticks, so these are the next ones to finish;
  // actions dropped when the dialog ends leave nothing running or queued.
  const std::uint64_t goal = handlersStarted_ + queue_.size();
  while (handlersDone_ < goal && (running_ || !queue_.empty()))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// ---- Qt's events.

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  auto it = widgetIds_.find(watched);
  if (it == widgetIds_.end()) return QDialog::eventFilter(watched, event);
  // Focus moves however it came: a key, a click, a screen reader's focus action, the window's
  // activation. Only the moves our own calls make are no user's (SetFocus has told the dialog).
  if (event->type() == QEvent::FocusIn && programDepth_ == 0 && it->second != framework::kStaticId) {
    Deliver({ActionKind::kFocus, it->second});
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

// ---- DialogWindow.

std::string QtDialogWindow::ItemText(int id) const {
  std::string out;
  AsProgram([&] {
    const Control* c = Find(id);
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
    Control* c = Find(id);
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
    if (Control* c = Find(id)) c->widget->setEnabled(enable);
  });
}

bool QtDialogWindow::IsItemEnabled(int id) const {
  bool out = false;
  AsProgram([&] {
    const Control* c = Find(id);
    out = c && c->widget->isEnabled();
  });
  return out;
}

void QtDialogWindow::ShowItem(int id, bool show) {
  AsProgram([&] {
    if (Control* c = Find(id)) c->widget->setHidden(!show);
  });
}

bool QtDialogWindow::IsItemVisible(int id) const {
  bool out = false;
  AsProgram([&] {
    const Control* c = Find(id);
    out = c && !c->widget->isHidden();
  });
  return out;
}

void QtDialogWindow::MoveItem(int id, Rect rect) {
  AsProgram([&] {
    Control* c = Find(id);
    if (!c) return;
    // A drop-down list's height in a resource is its open list; closed, it is one line high.
    const int height = c->kind == ControlKind::kDropDownList ? c->widget->sizeHint().height() : rect.height;
    c->widget->setGeometry(rect.x, rect.y, std::max(0, rect.width), std::max(0, height));
  });
}

Rect QtDialogWindow::ItemRect(int id) const {
  Rect out;
  AsProgram([&] {
    if (const Control* c = Find(id)) {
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
    if (const Control* c = Find(id); c && IsFocusable(c->kind) && c->widget->isEnabled() && !c->widget->isHidden()) {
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
    if (index < 0 || index >= list->count()) {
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
    Control* c = Find(id);
    if (!c) return;
    if (auto* line = qobject_cast<QLineEdit*>(c->widget)) {
      const int size = static_cast<int>(line->text().size());
      if (start < 0) {
        line->deselect();
        return;
      }
      if (end < 0) end = size;
      const int from = std::clamp(std::min(start, end), 0, size);
      const int to = std::clamp(std::max(start, end), 0, size);
      line->setSelection(from, to - from);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(c->widget)) {
      const std::string text = IsLog(c->kind, c->style) ? c->log : LfToCrLf(ToCp1251(edit->toPlainText()));
      QTextCursor cursor = edit->textCursor();
      if (start < 0) {
        cursor.clearSelection();
      } else {
        if (end < 0) end = static_cast<int>(text.size());
        cursor.setPosition(ToWidgetPosition(text, std::min(start, end)));
        cursor.setPosition(ToWidgetPosition(text, std::max(start, end)), QTextCursor::KeepAnchor);
      }
      edit->setTextCursor(cursor);
      edit->ensureCursorVisible();
    }
  });
}

std::pair<int, int> QtDialogWindow::EditSelection(int id) const {
  std::pair<int, int> out{0, 0};
  AsProgram([&] {
    const Control* c = Find(id);
    if (!c) return;
    if (auto* line = qobject_cast<QLineEdit*>(c->widget)) {
      out = line->hasSelectedText() ? std::pair{line->selectionStart(), line->selectionEnd()}
                                    : std::pair{line->cursorPosition(), line->cursorPosition()};
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(c->widget)) {
      const std::string text = IsLog(c->kind, c->style) ? c->log : LfToCrLf(ToCp1251(edit->toPlainText()));
      const QTextCursor cursor = edit->textCursor();
      out = {FromWidgetPosition(text, cursor.selectionStart()), FromWidgetPosition(text, cursor.selectionEnd())};
    }
  });
  return out;
}

void QtDialogWindow::SetProgressRange(int id, int low, int high) {
  AsProgram([&] {
    if (auto* bar = qobject_cast<QProgressBar*>(Widget(id))) {
      const int value = bar->value();
      bar->setRange(low, std::max(low, high));
      bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    }
  });
}

void QtDialogWindow::SetProgressPosition(int id, int position) {
  AsProgram([&] {
    // A progress bar keeps its position inside its range.
    if (auto* bar = qobject_cast<QProgressBar*>(Widget(id)))
      bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
  });
}

void QtDialogWindow::SetPicture(int id, int width, int height, std::span<const std::uint8_t> bits) {
  if (width <= 0 || height <= 0) return;
  AsProgram([&] {
    Control* c = Find(id);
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
    std::erase(pendingTicks_, timerId);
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
    for (auto& [id, timer] : timers_) timer->stop();
    queue_.clear();
    pendingTicks_.clear();
    hide();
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
    for (auto& [id, timer] : timers_) timer->stop();
    queue_.clear();
    pendingTicks_.clear();
    hide();
    if (!wasEnded) emit Ended();
  });
}

}  // namespace zq::qt
