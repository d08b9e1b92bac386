// Mnemonics for the items of a menu, so that every command is reachable from the keyboard.
#pragma once

#include <QString>
#include <QStringList>

namespace zq::qt {

/// The mnemonic letter of a caption that has one ("&x", not "&&"), in lower case; else a null
/// character.
QChar MnemonicOf(const QString& caption);

/// Each caption (in Qt's form: "&x" a mnemonic, "&&" a plain "&") with a "&" before its first
/// letter or digit not yet taken in the same menu, in order; a caption that has a mnemonic of
/// its own keeps it, and one with no free letter stays without.
QStringList WithMnemonics(const QStringList& captions);

}  // namespace zq::qt
