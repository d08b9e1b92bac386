// The colours of the view's lines: a source's words by the compiler's own reading of each line,
// a program listing's columns. Made per line, when the line is about to be shown.
#pragma once

#include <QList>
#include <QPalette>
#include <QTextLayout>
#include <string>
#include <vector>

#include "compiler/SourceWords.h"

namespace zq::qt {

/// What the view's lines are coloured as.
enum class Colouring { kNone, kSource, kListing };

/// The formats of one line of `colouring` (`line` in cp1251, one byte a character, as the view
/// shows it), in colours that read on `palette`'s base, light or dark. A source's line after the
/// one that ends it (`afterEnd`) is never compiled and reads as a comment. `words` is scratch
/// storage kept from line to line.
QList<QTextLayout::FormatRange> LineFormats(Colouring colouring, const std::string& line, bool afterEnd,
                                            const QPalette& palette, std::vector<SourceWord>& words);

/// The colour of a source word's kind on `palette`.
QColor WordColour(WordKind kind, const QPalette& palette);

}  // namespace zq::qt
