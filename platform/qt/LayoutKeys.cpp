#include "platform/qt/LayoutKeys.h"

namespace zq::qt {

namespace {

struct KeyPair {
  char16_t cyrillic;  // lower case
  char latin;         // lower case, or the sign the key gives unshifted
};

// Row by row as the keys lie, the Russian letter first.
constexpr KeyPair kKeys[] = {
    {u'ё', '`'}, {u'й', 'q'}, {u'ц', 'w'},  {u'у', 'e'}, {u'к', 'r'}, {u'е', 't'}, {u'н', 'y'},
    {u'г', 'u'}, {u'ш', 'i'}, {u'щ', 'o'},  {u'з', 'p'}, {u'х', '['}, {u'ъ', ']'}, {u'ф', 'a'},
    {u'ы', 's'}, {u'в', 'd'}, {u'а', 'f'},  {u'п', 'g'}, {u'р', 'h'}, {u'о', 'j'}, {u'л', 'k'},
    {u'д', 'l'}, {u'ж', ';'}, {u'э', '\''}, {u'я', 'z'}, {u'ч', 'x'}, {u'с', 'c'}, {u'м', 'v'},
    {u'и', 'b'}, {u'т', 'n'}, {u'ь', 'm'},  {u'б', ','}, {u'ю', '.'},
};

}  // namespace

QChar SameKeyInOtherLayout(QChar c) {
  const QChar lower = c.toLower();
  for (const KeyPair& k : kKeys) {
    if (lower == QChar(k.cyrillic)) return QChar(k.latin);
    if (lower == QChar(k.latin)) return QChar(k.cyrillic);
  }
  return {};
}

}  // namespace zq::qt
