// The keys of the standard Russian layout (ЙЦУКЕН) against the Latin one (QWERTY): a menu whose
// mnemonic is a Cyrillic letter opens from the same key when the Latin layout is on, and the
// other way round. The key's scan code would say the same but is not portable; the letter is.
#pragma once

#include <QChar>

namespace zq::qt {

/// The letter or sign the same key gives in the other layout (lower case): "a" for "Ф" or "ф",
/// "я" for "Z"; a null character for a key the table lacks.
QChar SameKeyInOtherLayout(QChar c);

}  // namespace zq::qt
