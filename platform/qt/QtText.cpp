/*
 * Converts text between cp1251 bytes and Qt's UTF-16 strings one character at a time, keeping no
 * state. Decoding looks the upper half up in a table; encoding asks Cp1251Byte for each unit
 * outside a surrogate pair and writes "?" for its -1.
 */
#include "platform/qt/QtText.h"

#include "core/Cp1251.h"

namespace zq::qt {

QString FromCp1251(std::string_view text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* to = out.data();
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    *to++ = QChar(byte < 0x80 ? char16_t(byte) : kCp1251High[byte - 0x80]);
  }
  return out;
}

int Cp1251Byte(char16_t c) {
  if (c < 0x80) return c;
  // Both ranges run in the same order, so 0x0410 gives 0xC0 and 0x044F gives 0xFF.
  if (c >= 0x0410 && c <= 0x044F) return c - 0x0410 + 0xC0;  // the alphabet, the common case
  return Cp1251FromCodePoint(c);
}

std::string ToCp1251(QStringView text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out.push_back('?');  // outside the BMP, so outside cp1251
      ++i;
      continue;
    }
    const int byte = Cp1251Byte(text[i].unicode());
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return out;
}

QString WithoutMnemonic(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // Stepping over the mark takes the next character unread: "A&&B" gives "A&B", and a final "&"
    // is dropped.
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == u'&') continue;
    out.append(caption[i]);
  }
  return out;
}

}  // namespace zq::qt
