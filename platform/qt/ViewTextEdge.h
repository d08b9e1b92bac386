// Where the document's text (cp1251, CR LF) meets the text widget (Unicode, one block per line).
//
// Every text and every position that crosses between the two goes through these functions, so
// a byte offset into the document's text and a character position in the widget always index
// the same character. A line end is one block separator in the widget and CR LF in the text.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

class QTextDocument;

namespace zq::qt {

/// The document's text for the widget: CR LF (and a lone CR or LF) as LF.
QString ViewTextFromDocument(std::string_view text);

/// The widget's text for a document's text, and how many line ends it holds: the widget makes
/// one block more than that of it.
struct ViewText {
  QString text;
  int lineEnds = 0;
};
ViewText ViewTextWithLines(std::string_view text);

/// The widget's text as the document keeps it: each line end as CR LF, cp1251 bytes.
std::string DocumentTextFromView(const QTextDocument& document);

/// The byte offset in DocumentTextFromView(document) of a widget position.
std::size_t DocumentOffset(const QTextDocument& document, int position);

/// The widget position of a byte offset in DocumentTextFromView(document); an offset between
/// CR and LF is the end of its line, an offset past the text is the end of the text.
int ViewPosition(const QTextDocument& document, std::size_t offset);

}  // namespace zq::qt
