// The character limit of a single-line edit as the user meets it: a keystroke
// past the limit is refused, a paste is cut to what still fits, and the
// program itself may still set a longer text.
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace zq::qt {

class EditLimit final : public QValidator {
  Q_OBJECT

 public:
  /// Follows `edit`'s text; a limit of 0 lets any length through.
  explicit EditLimit(QLineEdit* edit);

  void SetLimit(int limit) { limit_ = limit; }
  int Limit() const { return limit_; }

  State validate(QString& input, int& pos) const override;

 private:
  int limit_ = 0;
  QString previous_;  // the text before the change being validated
};

}  // namespace zq::qt
