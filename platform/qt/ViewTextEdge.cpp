#include "platform/qt/ViewTextEdge.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "core/Cp1251.h"
#include "platform/qt/QtText.h"

namespace zq::qt {

QString ViewTextFromDocument(std::string_view text) {
  // One pass: each byte its character, CR LF and a lone CR as LF, so the widget makes one
  // block per line.
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* to = out.data();
  const std::size_t size = text.size();
  for (std::size_t from = 0; from < size; ++from) {
    const auto byte = static_cast<unsigned char>(text[from]);
    if (byte == '\r') {
      if (from + 1 < size && text[from + 1] == '\n') ++from;
      *to++ = QChar(u'\n');
    } else {
      *to++ = QChar(byte < 0x80 ? char16_t(byte) : kCp1251High[byte - 0x80]);
    }
  }
  out.truncate(to - out.data());
  return out;
}

std::string DocumentTextFromView(const QTextDocument& document) {
  // The raw text keeps every character as typed (the plain text would turn a no-break space,
  // cp1251 A0h, into a blank); lines are parted by the paragraph separator.
  const QString raw = document.toRawText();
  std::string out;
  out.reserve(static_cast<std::size_t>(raw.size()) + static_cast<std::size_t>(document.blockCount()));
  for (QChar c : raw) {
    char16_t u = c.unicode();
    if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == u'\n') {
      out += "\r\n";
      continue;
    }
    int b = Cp1251Byte(u);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::size_t DocumentOffset(const QTextDocument& document, int position) {
  const int last = document.characterCount() - 1;  // the final separator is no character
  position = std::clamp(position, 0, std::max(last, 0));
  // Each line end before the position is one character here and two bytes there.
  const int line = document.findBlock(position).blockNumber();
  return static_cast<std::size_t>(position) + static_cast<std::size_t>(std::max(line, 0));
}

int ViewPosition(const QTextDocument& document, std::size_t offset) {
  // The line whose first byte is the last one at or before the offset: line k starts at byte
  // position(k) + k, which grows with k.
  int low = 0;
  int high = document.blockCount() - 1;
  while (low < high) {
    const int mid = low + (high - low + 1) / 2;
    const auto start = static_cast<std::size_t>(document.findBlockByNumber(mid).position()) +
                       static_cast<std::size_t>(mid);
    if (start <= offset) low = mid;
    else high = mid - 1;
  }
  const QTextBlock block = document.findBlockByNumber(low);
  const auto start = static_cast<std::size_t>(block.position()) + static_cast<std::size_t>(low);
  const std::size_t column = std::min<std::size_t>(offset - start, static_cast<std::size_t>(block.length() - 1));
  return block.position() + static_cast<int>(column);
}

}  // namespace zq::qt
