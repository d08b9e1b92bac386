// The find and replace bar under the view: find, find next, replace and replace all.
#pragma once

#include <QTextDocument>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zq::qt {

/// A small bar of our own (the usual options: case, whole words, backwards), hidden until Find
/// or Replace opens it. Replacing goes through the text's cursor, not through typed keys, so the
/// view's typed-character guard never sees it; all replacements of "Заменить все" are one undo.
class FindBar final : public QWidget {
  Q_OBJECT

 public:
  explicit FindBar(QPlainTextEdit& view, QWidget* parent = nullptr);

  /// Opens the bar with the find field focused (and the replace row for Replace); a selection
  /// within one line becomes the text to find.
  void OpenFind();
  void OpenReplace();
  /// Finds the next match from the caret, wrapping at the end; opens the bar when there is
  /// nothing to find yet. False when the text holds no match.
  bool FindNext();
  bool FindPrevious();
  /// Replaces the match under the selection and finds the next one.
  bool ReplaceOne();
  /// Replaces every match; the count replaced.
  int ReplaceAll();

  QLineEdit& FindField() const { return *find_; }
  QLineEdit& ReplaceField() const { return *replace_; }
  QCheckBox& MatchCase() const { return *matchCase_; }
  QCheckBox& WholeWords() const { return *wholeWords_; }
  QString Status() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Open(bool withReplace);
  bool Find(bool backward);
  QTextDocument::FindFlags Flags(bool backward) const;
  bool SelectionMatches() const;
  void Close();

  QPlainTextEdit& view_;
  QLineEdit* find_;
  QLineEdit* replace_;
  QCheckBox* matchCase_;
  QCheckBox* wholeWords_;
  QLabel* replaceLabel_;
  QPushButton* replaceButton_;
  QPushButton* replaceAllButton_;
  QLabel* status_;
};

}  // namespace zq::qt
