// The view's left margin: line numbers, and the compile's messages as marks at their lines.
#pragma once

#include <QString>
#include <QTextBlockUserData>
#include <QWidget>

namespace zq::qt {

class QtTextView;

/// What a compile said about one line of the source: shown as a mark in the margin, its text as
/// the mark's tool tip. It rides on the line's block, so it moves with the line as lines are put
/// in or taken out above it, and the view drops it when the line's own text changes.
class MessageMark final : public QTextBlockUserData {
 public:
  MessageMark(bool error, QString text, int message) : error_(error), text_(std::move(text)), message_(message) {}

  /// An error (else only warnings) on the line.
  bool Error() const { return error_; }
  const QString& Text() const { return text_; }
  /// The first of the line's messages, counted from 0 in the compile's order.
  int Message() const { return message_; }

  /// A further message on the same line.
  void Add(bool error, const QString& text) {
    error_ = error_ || error;
    text_ += u'\n' + text;
  }

 private:
  bool error_;
  QString text_;
  int message_;
};

/// The margin widget beside the view's text (the shape of Qt's Code Editor example): it asks
/// the view for its width and has the view paint it, since only the view knows where its lines
/// lie on the screen.
class ViewMargin final : public QWidget {
 public:
  explicit ViewMargin(QtTextView& view);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QtTextView& view_;
};

}  // namespace zq::qt
