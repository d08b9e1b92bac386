#include "platform/qt/ViewTextEdge.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>  // widening sixteen bytes at a time
#endif

#include "core/Cp1251.h"
#include "platform/qt/QtText.h"

namespace zq::qt {

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;

/// The high bit of every byte of `v` that is zero, and no other bit: no carry crosses a byte.
std::uint64_t ZeroBytes(std::uint64_t v) { return ~(((v & kLowBits) + kLowBits) | v | kLowBits); }

/// Eight bytes as eight characters, in memory order on a little-endian machine.
void WidenEight(std::uint64_t eight, QChar* to) {
  auto spread = [](std::uint64_t four) {
    four = (four | four << 16) & 0x0000FFFF0000FFFF;
    return (four | four << 8) & 0x00FF00FF00FF00FF;
  };
  const std::uint64_t chars[2] = {spread(eight & 0xFFFFFFFF), spread(eight >> 32)};
  std::memcpy(static_cast<void*>(to), chars, sizeof chars);
}

/// Widens the plain bytes from `from` on (ASCII other than CR and LF: each is its character) up
/// to the first other byte, into `to`; how many there were. Characters past them may be
/// written too, but never more than there are bytes before `end`.
std::size_t WidenPlain(const char* from, const char* end, QChar* to) {
  const char* const start = from;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - from >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
    const auto special = static_cast<unsigned>(_mm_movemask_epi8(bytes) | _mm_movemask_epi8(ends));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(bytes, zero));
    if (special) return static_cast<std::size_t>(from - start) + static_cast<std::size_t>(std::countr_zero(special));
    from += 16;
    to += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    while (end - from >= 8) {
      std::uint64_t eight;
      std::memcpy(&eight, from, sizeof eight);
      const std::uint64_t special = (eight & kHighBits) | ZeroBytes(eight ^ (kEveryByte * '\r')) |
                                    ZeroBytes(eight ^ (kEveryByte * '\n'));
      WidenEight(eight, to);
      if (special)
        return static_cast<std::size_t>(from - start) + static_cast<std::size_t>(std::countr_zero(special) / 8);
      from += 8;
      to += 8;
    }
  }
  return static_cast<std::size_t>(from - start);
}

}  // namespace

QString ViewTextFromDocument(std::string_view text) { return ViewTextWithLines(text).text; }

ViewText ViewTextWithLines(std::string_view text) {
  // One pass: each byte its character, CR LF and a lone CR as LF, so the widget makes one
  // block per line. A listing is mostly ASCII between its CR LFs: those runs are widened
  // many bytes at a time, the rest one by one.
  ViewText out;
  out.text = QString(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* to = out.text.data();
  const char* from = text.data();
  const char* const end = from + text.size();
  int lineEnds = 0;
  while (from < end) {
    const std::size_t plain = WidenPlain(from, end, to);  // the text only shrinks: room enough
    from += plain;
    to += plain;
    if (from == end) break;
    const auto byte = static_cast<unsigned char>(*from++);
    if (byte == '\r') {
      if (from < end && *from == '\n') ++from;
      *to++ = QChar(u'\n');
      ++lineEnds;
    } else {
      lineEnds += byte == '\n';
      *to++ = QChar(byte < 0x80 ? char16_t(byte) : kCp1251High[byte - 0x80]);
    }
  }
  out.text.truncate(to - out.text.data());
  out.lineEnds = lineEnds;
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
