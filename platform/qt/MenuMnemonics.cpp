/*
 * Gives menu captions their keyboard letters in two passes: WithMnemonics first collects the
 * letters that captions already carry, then hands out free ones, so that no caption is given a
 * letter that a later one brings itself.
 */
#include "platform/qt/MenuMnemonics.h"

#include <QSet>

namespace zq::qt {

QChar MnemonicOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toLower();
    ++i;
  }
  return {};
}

QStringList WithMnemonics(const QStringList& captions) {
  QSet<QChar> taken;
  for (const QString& caption : captions)
    if (QChar m = MnemonicOf(caption); !m.isNull()) taken.insert(m);
  QStringList out;
  out.reserve(captions.size());
  for (const QString& caption : captions) {
    if (!MnemonicOf(caption).isNull()) {
      out << caption;
      continue;
    }
    QString text = caption;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      // Steps over the character after the "&" too, so that "&&" is not split.
      if (c == u'&') {
        ++i;
        continue;
      }
      if (!c.isLetterOrNumber() || taken.contains(c.toLower())) continue;
      taken.insert(c.toLower());
      text.insert(i, u'&');
      break;
    }
    out << text;
  }
  return out;
}

}  // namespace zq::qt
