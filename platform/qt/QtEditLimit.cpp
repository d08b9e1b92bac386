#include "platform/qt/QtEditLimit.h"

#include <algorithm>

namespace zq::qt {

EditLimit::EditLimit(QLineEdit* edit) : QValidator(edit), previous_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
}

QValidator::State EditLimit::validate(QString& input, int& pos) const {
  if (limit_ <= 0 || input.size() <= limit_ || input.size() <= previous_.size()) return Acceptable;
  // What the user put in: the new text less what it shares with the old one at both ends.
  qsizetype head = 0;
  const qsizetype shortest = std::min(input.size(), previous_.size());
  while (head < shortest && input[head] == previous_[head]) ++head;
  qsizetype tail = 0;
  while (tail < shortest - head && input[input.size() - 1 - tail] == previous_[previous_.size() - 1 - tail]) ++tail;
  const qsizetype inserted = input.size() - head - tail;
  const qsizetype fits = std::max<qsizetype>(0, std::min(inserted, limit_ - head - tail));
  if (fits == 0) return Invalid;
  input = input.left(head + fits) + input.right(tail);
  pos = static_cast<int>(head + fits);
  return Acceptable;
}

}  // namespace zq::qt
