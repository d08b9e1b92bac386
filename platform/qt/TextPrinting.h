// Printing the view's text: the margins of the page and the pages themselves.
#pragma once

#include <QString>

class QFont;
class QPrinter;
class QTextDocument;

namespace zq::qt {

/// The view's print margins: 720 twips (half an inch) on every side.
inline constexpr double kPrintMarginTwips = 720;
void SetPrintMargins(QPrinter& printer);

/// Prints the text in the font within the printer's margins (no margins of its own added),
/// long lines wrapped at the page width. False, with nothing printed, when the printer cannot
/// be painted on (no printer in the system, a file that cannot be written).
bool PrintText(QPrinter& printer, const QTextDocument& text, const QFont& font);

}  // namespace zq::qt
