/*
 * Works out the colours of one line of text as format ranges, without touching any document.
 * LineFormats chooses the way: source lines are split into words coloured by kind, listing lines
 * are cut at tabs into columns. Both take a light or dark shade according to the palette passed
 * in, so ranges made earlier do not follow a palette change and have to be asked for again.
 */
#include "platform/qt/SourceColours.h"

#include <array>

namespace zq::qt {

namespace {

struct KindColours {
  QRgb onLight;
  QRgb onDark;
};

// One row per WordKind, in its order: a darker shade for a light base, a lighter one for a dark.
constexpr std::array<KindColours, 10> kWordColours{{
    {0x00267a, 0x82aaff},  // command
    {0x64157a, 0xd7a0ff},  // pseudo-operator
    {0x64157a, 0xd7a0ff},  // macro
    {0x7a0c0c, 0xff9d8a},  // label
    {0x004a52, 0x6fd8d8},  // identifier
    {0x055232, 0xb5e0a0},  // number
    {0x703306, 0xe0a070},  // string
    {0x4a525a, 0x8b949e},  // comment
    {0x574115, 0xdcd08a},  // register
    {0xc00000, 0xff6060},  // rejected
}};
// WordColour indexes the table by kind unchecked, so a missing row would be read past the end.
// This compares sizes only; rows in the wrong order still compile.
static_assert(kWordColours.size() == static_cast<std::size_t>(WordKind::kRejected) + 1);

// A listing's columns, lightly: address, code, command, comment.
constexpr std::array<KindColours, 4> kListingColours{{
    {0x8a8a8a, 0x7d8590},
    {0x3a7a8a, 0x7fb8c8},
    {0x2850a0, 0x9ab8f0},
    {0x7a8a70, 0x8f9b86},
}};

// Lightness runs from 0 to 255, so the upper half counts as a light base.
bool DarkBase(const QPalette& palette) { return palette.color(QPalette::Base).lightness() < 128; }

QColor Pick(const KindColours& c, const QPalette& palette) {
  return QColor(DarkBase(palette) ? c.onDark : c.onLight);
}

// A rejected word is also underlined with a wave, so that it does not stand out by colour alone.
QTextCharFormat WordFormat(WordKind kind, const QPalette& palette) {
  QTextCharFormat format;
  format.setForeground(WordColour(kind, palette));
  if (kind == WordKind::kRejected) {
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(WordColour(kind, palette));
  }
  return format;
}

// `words` is the caller's scratch, so one vector can serve line after line; the ranges are added
// after any already in the list.
void SourceFormats(const std::string& line, const QPalette& palette, std::vector<SourceWord>& words,
                   QList<QTextLayout::FormatRange>& ranges) {
  ReadLineWords(line, words);
  for (const SourceWord& w : words) ranges.push_back({w.column, w.length, WordFormat(w.kind, palette)});
}

void ListingFormats(const std::string& line, const QPalette& palette, QList<QTextLayout::FormatRange>& ranges) {
  // The listing's writer puts its columns apart by tabs; the comment runs to the line's end.
  int start = 0;
  // For "A\tB\tC\tD\tE" the ranges start at 0, 2, 4 and 6; the last is 3 long, as no tab is looked
  // for in the final column. After a trailing tab `start` equals the line's size, which is still a
  // valid place to search from.
  for (std::size_t column = 0; column < kListingColours.size() && start <= static_cast<int>(line.size()); ++column) {
    const std::size_t tab = column + 1 < kListingColours.size() ? line.find('\t', start) : std::string::npos;
    const int end = tab == std::string::npos ? static_cast<int>(line.size()) : static_cast<int>(tab);
    // An empty column gets no range but still uses up its colour, so the columns after it keep
    // theirs.
    if (end > start) {
      QTextCharFormat format;
      format.setForeground(Pick(kListingColours[column], palette));
      ranges.push_back({start, end - start, format});
    }
    if (tab == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace

QColor WordColour(WordKind kind, const QPalette& palette) {
  return Pick(kWordColours[static_cast<std::size_t>(kind)], palette);
}

// `afterEnd` matters only for source: such a line is not read for words but coloured whole as a
// comment, and an empty one gets no range.
QList<QTextLayout::FormatRange> LineFormats(Colouring colouring, const std::string& line, bool afterEnd,
                                            const QPalette& palette, std::vector<SourceWord>& words) {
  QList<QTextLayout::FormatRange> ranges;
  switch (colouring) {
    case Colouring::kNone: break;
    case Colouring::kSource:
      if (!afterEnd) SourceFormats(line, palette, words, ranges);
      else if (!line.empty())
        ranges.push_back({0, static_cast<int>(line.size()), WordFormat(WordKind::kComment, palette)});
      break;
    case Colouring::kListing: ListingFormats(line, palette, ranges); break;
  }
  return ranges;
}

}  // namespace zq::qt
