#include "platform/qt/QtText.h"

#include "core/Cp1251.h"

namespace zq::qt {

QString FromCp1251(std::string_view text) {
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* to = out.data();
  for (char ch : text) {
    auto b = static_cast<unsigned char>(ch);
    *to++ = QChar(b < 0x80 ? char16_t(b) : kCp1251High[b - 0x80]);
  }
  return out;
}

int Cp1251Byte(char16_t c) {
  if (c < 0x80) return c;
  if (c >= 0x0410 && c <= 0x044F) return c - 0x0410 + 0xC0;  // the alphabet, the common case
  return Cp1251FromCodePoint(c);
}

std::string ToCp1251(QStringView text) {
  std::string out(static_cast<std::size_t>(text.size()), '\0');
  char* to = out.data();
  for (QChar c : text) {
    int b = Cp1251Byte(c.unicode());
    *to++ = b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace zq::qt
