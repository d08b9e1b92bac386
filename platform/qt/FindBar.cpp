/*
 * Builds the search bar and carries out its searches and replacements on the text view it was
 * given. Buttons, Enter in the fields and the public methods lead to the same few functions, and
 * one shared search reads the term and the two check boxes afresh on each call. The view's own
 * selection is the only memory of the current match: a search leaves its match selected, and a
 * single replacement first tests that selection. An empty term opens the bar instead of searching.
 */
#include "platform/qt/FindBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

namespace zq::qt {

namespace {

// Auto-default is turned off because inside a QDialog an auto-default button would also react to
// Enter, which the two text fields use themselves.
QPushButton* MakeButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The view is held by reference and must outlive the bar; the child widgets belong to the bar
// through their parent.
FindBar::FindBar(QPlainTextEdit& view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName(QStringLiteral("findBar"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);

  auto* findLabel = new QLabel(QStringLiteral("&Найти:"), this);
  find_ = new QLineEdit(this);
  find_->setAccessibleName(QStringLiteral("Найти"));
  findLabel->setBuddy(find_);
  auto* next = MakeButton(QStringLiteral("&Далее"), this);
  next->setToolTip(QStringLiteral("Найти следующий (F3)"));
  auto* previous = MakeButton(QStringLiteral("Наз&ад"), this);
  previous->setToolTip(QStringLiteral("Найти предыдущий (Shift+F3)"));
  matchCase_ = new QCheckBox(QStringLiteral("&Учитывать регистр"), this);
  wholeWords_ = new QCheckBox(QStringLiteral("&Слово целиком"), this);
  status_ = new QLabel(this);
  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("✕"));
  close->setAutoRaise(true);
  close->setToolTip(QStringLiteral("Закрыть (Esc)"));
  close->setAccessibleName(QStringLiteral("Закрыть панель поиска"));

  replaceLabel_ = new QLabel(QStringLiteral("&Заменить на:"), this);
  replace_ = new QLineEdit(this);
  replace_->setAccessibleName(QStringLiteral("Заменить на"));
  replaceLabel_->setBuddy(replace_);
  replaceButton_ = MakeButton(QStringLiteral("За&менить"), this);
  replaceAllButton_ = MakeButton(QStringLiteral("Заменить &все"), this);

  grid->addWidget(findLabel, 0, 0);
  grid->addWidget(find_, 0, 1);
  grid->addWidget(next, 0, 2);
  grid->addWidget(previous, 0, 3);
  grid->addWidget(matchCase_, 0, 4);
  grid->addWidget(wholeWords_, 0, 5);
  grid->addWidget(status_, 0, 6);
  grid->addWidget(close, 0, 7);
  grid->addWidget(replaceLabel_, 1, 0);
  grid->addWidget(replace_, 1, 1);
  grid->addWidget(replaceButton_, 1, 2);
  grid->addWidget(replaceAllButton_, 1, 3);
  grid->setColumnStretch(1, 1);
  // The text fields and the status label share the spare width, so the buttons keep their size.
  grid->setColumnStretch(6, 1);

  connect(find_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  // An earlier result says nothing about the new term, so it goes as soon as the text changes.
  connect(find_, &QLineEdit::textChanged, this, [this] { status_->clear(); });
  connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(previous, &QPushButton::clicked, this, [this] { FindPrevious(); });
  connect(replace_, &QLineEdit::returnPressed, this, [this] { ReplaceOne(); });
  connect(replaceButton_, &QPushButton::clicked, this, [this] { ReplaceOne(); });
  connect(replaceAllButton_, &QPushButton::clicked, this, [this] { ReplaceAll(); });
  connect(close, &QToolButton::clicked, this, [this] { Close(); });
  hide();
}

QString FindBar::Status() const { return status_->text(); }

void FindBar::Open(bool withReplace) {
  const QTextCursor cursor = view_.textCursor();
  // Both ends must lie in the caret's own block. A selection over several lines would bring
  // paragraph separators into the one-line field, so the previous term is kept instead.
  if (cursor.hasSelection() && cursor.block().contains(cursor.selectionStart()) &&
      cursor.block().contains(cursor.selectionEnd()))
    find_->setText(cursor.selectedText());
  replaceLabel_->setVisible(withReplace);
  replace_->setVisible(withReplace);
  replaceButton_->setVisible(withReplace);
  replaceAllButton_->setVisible(withReplace);
  status_->clear();
  show();
  find_->setFocus();
  // With the whole term selected, typing replaces it at once.
  find_->selectAll();
}

void FindBar::OpenFind() { Open(false); }
void FindBar::OpenReplace() { Open(true); }

QTextDocument::FindFlags FindBar::Flags(bool backward) const {
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  if (matchCase_->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  if (wholeWords_->isChecked()) flags |= QTextDocument::FindWholeWords;
  return flags;
}

bool FindBar::Find(bool backward) {
  const QString term = find_->text();
  if (term.isEmpty()) {
    OpenFind();
    return false;
  }
  QTextDocument& document = *view_.document();
  const QTextDocument::FindFlags flags = Flags(backward);
  // When the view has a selection, Qt searches on from its far end (forward) or its near end
  // (backward), so repeated calls step from match to match instead of finding the same one again.
  QTextCursor found = document.find(term, view_.textCursor(), flags);
  bool wrapped = false;
  if (found.isNull()) {  // once round from the other end
    QTextCursor from(&document);
    from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    // The second pass may reach the starting point again, so a lone match that is already selected
    // is found once more and counts as wrapped.
    found = document.find(term, from, flags);
    wrapped = true;
  }
  if (found.isNull()) {
    status_->setText(QStringLiteral("Не найдено"));
    QApplication::beep();
    return false;
  }
  status_->setText(wrapped ? QStringLiteral("Поиск с начала") : QString());
  view_.setTextCursor(found);
  view_.ensureCursorVisible();
  return true;
}

bool FindBar::FindNext() { return Find(false); }
bool FindBar::FindPrevious() { return Find(true); }

bool FindBar::SelectionMatches() const {
  const QTextCursor cursor = view_.textCursor();
  if (!cursor.hasSelection()) return false;
  // The selection matches when a search from its start finds exactly it.
  QTextCursor from(view_.document());
  // Searching with the current options makes them count too: with case on, a selected "Abc" is no
  // match for "abc".
  from.setPosition(cursor.selectionStart());
  const QTextCursor found = view_.document()->find(find_->text(), from, Flags(false));
  return !found.isNull() && found.selectionStart() == cursor.selectionStart() &&
         found.selectionEnd() == cursor.selectionEnd();
}

bool FindBar::ReplaceOne() {
  if (find_->text().isEmpty()) {
    OpenReplace();
    return false;
  }
  // A selection that is not a match stays untouched and the call merely moves to the next match,
  // so the first press may select and the second replace. The result tells whether another match
  // was found, not whether something was replaced.
  if (SelectionMatches()) {
    QTextCursor cursor = view_.textCursor();
    cursor.insertText(replace_->text());
    view_.setTextCursor(cursor);
  }
  return FindNext();
}

int FindBar::ReplaceAll() {
  const QString term = find_->text();
  if (term.isEmpty()) {
    OpenReplace();
    return 0;
  }
  QTextDocument& document = *view_.document();
  const QTextDocument::FindFlags flags = Flags(false);
  QTextCursor edit(&document);
  // Everything up to endEditBlock becomes one undo step, so no path may leave the loop without
  // reaching that call.
  edit.beginEditBlock();
  int count = 0;
  // The search starts at position 0 whatever the caret, and does not wrap. Replacing "a" with "aa"
  // in "aba" gives "aaba", then "aabaa", and a count of 2.
  QTextCursor found = document.find(term, 0, flags);
  while (!found.isNull()) {
    found.insertText(replace_->text());
    ++count;
    found = document.find(term, found, flags);  // after the replacement, so it never repeats
  }
  edit.endEditBlock();
  status_->setText(QStringLiteral("Заменено: %1").arg(count));
  if (count == 0) QApplication::beep();
  return count;
}

void FindBar::Close() {
  hide();
  view_.setFocus();
}

// Qt passes on to the parent the keys a focused child ignores, so Escape can close the bar from
// its fields and buttons.
void FindBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zq::qt
