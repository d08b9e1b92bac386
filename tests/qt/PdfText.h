// The characters a PDF written by Qt shows, in drawing order, for tests of printing: glyphs of
// the page streams mapped back through the fonts' ToUnicode tables. Blanks are not drawn, so
// they do not appear (or come as tabs, which is how Qt maps its blank glyph).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

namespace zq::qt::test {

/// The characters of a text that printing draws: neither blanks nor control characters.
inline QString Drawn(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c.isPrint() && !c.isSpace()) out += c;
  return out;
}

// PDF streams are bare zlib data, while qUncompress wants a 4-byte big-endian length in front, so
// one is estimated: 100 compressed bytes announce 464. The figure is only a size hint. Data that
// does not inflate gives an empty array, which PdfText takes as the cue to keep the raw bytes.
inline QByteArray Inflate(const QByteArray& data) {
  QByteArray sized(4, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(data.size() * 4 + 64), sized.data());
  return qUncompress(sized + data);
}

inline QString PdfText(const QByteArray& pdf) {
  QList<QByteArray> streams;
  for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 1)) {
    // The search also hits the tail of each "endstream"; the three bytes before the hit tell the
    // two keywords apart.
    if (at >= 3 && pdf.mid(at - 3, 3) == "end") continue;
    qsizetype start = at + 6;
    // The line end after the keyword is not stream data, and leaving it in would hide the zlib
    // header byte tested below.
    if (pdf.mid(start, 2) == "\r\n") start += 2;
    else if (pdf.mid(start, 1) == "\n") start += 1;
    const qsizetype end = pdf.indexOf("endstream", start);
    if (end < 0) break;
    const QByteArray raw = pdf.mid(start, end - start);
    const QByteArray inflated = raw.startsWith('\x78') ? Inflate(raw) : QByteArray();
    streams << (inflated.isEmpty() ? raw : inflated);
  }
  auto hex = [](const QByteArray& h) { return h.toUInt(nullptr, 16); };
  // Filled from all streams before any text is decoded, because a font's table may stand later in
  // the file than the page using it.
  QHash<uint, QChar> glyphs;
  const QRegularExpression rangeLine(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*(\[[^\]]*\]|<[0-9A-Fa-f]+>))");
  const QRegularExpression charLine(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)");
  const QRegularExpression item("<([0-9A-Fa-f]+)>");
  for (const QByteArray& s : streams) {
    const QString text = QString::fromLatin1(s);
    for (qsizetype b = text.indexOf("beginbfrange"); b >= 0; b = text.indexOf("beginbfrange", b + 1)) {
      const QString body = text.mid(b, text.indexOf("endbfrange", b) - b);
      for (auto m = rangeLine.globalMatch(body); m.hasNext();) {
        const auto r = m.next();
        uint low = hex(r.captured(1).toLatin1()), high = hex(r.captured(2).toLatin1());
        const QString target = r.captured(3);
        if (target.startsWith('[')) {
          uint g = low;
          // An array names one character per glyph; whichever ends first, the array or the range,
          // ends the loop.
          for (auto t = item.globalMatch(target); t.hasNext() && g <= high; ++g)
            glyphs[g] = QChar(char16_t(hex(t.next().captured(1).toLatin1())));
        } else {
          // A single target counts up with the glyph: <0010> <0012> <0061> maps 0x10, 0x11 and
          // 0x12 to a, b and c.
          const uint first = hex(target.mid(1, target.size() - 2).toLatin1());
          for (uint g = low; g <= high; ++g) glyphs[g] = QChar(char16_t(first + g - low));
        }
      }
    }
    for (qsizetype b = text.indexOf("beginbfchar"); b >= 0; b = text.indexOf("beginbfchar", b + 1)) {
      const QString body = text.mid(b, text.indexOf("endbfchar", b) - b);
      for (auto m = charLine.globalMatch(body); m.hasNext();) {
        const auto r = m.next();
        glyphs[hex(r.captured(1).toLatin1())] = QChar(char16_t(hex(r.captured(2).toLatin1())));
      }
    }
  }
  QString shown;
  const QRegularExpression show(R"(<([0-9A-Fa-f]+)>\s*Tj)");
  for (const QByteArray& s : streams) {
    if (s.contains("beginbfrange") || s.contains("beginbfchar")) continue;
    for (auto m = show.globalMatch(QString::fromLatin1(s)); m.hasNext();) {
      const QString ids = m.next().captured(1);
      // Each glyph id is four hex digits, so "00030004" is glyphs 3 and 4; an id without a mapping
      // shows as '?'.
      for (qsizetype i = 0; i + 4 <= ids.size(); i += 4)
        shown += glyphs.value(hex(ids.mid(i, 4).toLatin1()), QChar(u'?'));
    }
  }
  return shown;
}

}  // namespace zq::qt::test
