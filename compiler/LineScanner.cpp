#include "compiler/LineScanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "compiler/MessageTable.h"

namespace zq {

namespace {

// The line's characters without its carriage returns, kept as the line
// buffer keeps them: the first 255 and, for a longer line, the last one.
void KeepWithoutReturns(const char* begin, std::size_t length, std::string& line) {
  line.clear();
  for (std::size_t i = 0; i < length; ++i) {
    char c = begin[i];
    if (c == '\r') continue;
    if (line.size() < kLineLength) line.push_back(c);
    else line.back() = c;  // every character beyond the 255th overwrites the last position
  }
}

// The bytes that need a look while a line is cut out: line feed, carriage
// return and zero.
constexpr std::array<bool, 256> kLineStops = [] {
  std::array<bool, 256> stops{};
  stops['\n'] = stops['\r'] = stops[0] = true;
  return stops;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// True when one of the eight bytes of `w` is zero.
constexpr bool HasZeroByte(std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; }

// True when one of the eight bytes of `w` is a line feed, a return or zero.
constexpr bool HasLineStop(std::uint64_t w) {
  return HasZeroByte(w) || HasZeroByte(w ^ (kOnes * '\n')) || HasZeroByte(w ^ (kOnes * '\r'));
}

// The first of the bytes [0, limit) that is a line stop, or limit. A call of
// memchr costs more than a short line does: the first bytes are looked at one
// by one, the rest eight at a time.
std::size_t CleanBytes(const char* begin, std::size_t limit) {
  constexpr std::size_t kByByte = 8;
  std::size_t i = 0;
  for (const std::size_t first = std::min(limit, kByByte); i < first; ++i)
    if (kLineStops[static_cast<unsigned char>(begin[i])]) return i;
  for (std::uint64_t w; i + 8 <= limit; i += 8) {
    std::memcpy(&w, begin + i, 8);
    if (HasLineStop(w)) break;
  }
  while (i < limit && !kLineStops[static_cast<unsigned char>(begin[i])]) ++i;
  return i;
}

std::size_t Find(const char* begin, std::size_t from, std::size_t end, char c) {
  if (from >= end) return end;
  const void* at = std::memchr(begin + from, c, end - from);
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - begin) : end;
}

}  // namespace

bool SourceLineReader::Next(std::string& line) {
  if (position_ >= text_.size()) {
    line.clear();
    return false;
  }
  const char* begin = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;

  // Most lines end in LF or CR LF with nothing to drop inside and no more
  // characters than a line keeps.
  const std::size_t limit = std::min(rest, kLineLength);
  const std::size_t clean = CleanBytes(begin, limit);  // no line feed, return or zero
  if (clean < limit) {
    std::size_t end = 0;
    if (begin[clean] == '\n') end = clean + 1;
    else if (begin[clean] == '\r' && clean + 1 < rest && begin[clean + 1] == '\n') end = clean + 2;
    if (end != 0) {
      line.assign(begin, clean);
      position_ += end;
      return true;
    }
  }

  const std::size_t length = Find(begin, clean, rest, '\n');
  const bool feed = length < rest;
  position_ += feed ? length + 1 : length;

  // The returns of a CR LF line end stand last; a line without other returns
  // is copied in one piece.
  std::size_t kept = length;
  while (kept > clean && begin[kept - 1] == '\r') --kept;
  if (Find(begin, clean, kept, '\r') == kept) {
    if (kept <= kLineLength) {
      line.assign(begin, kept);
    } else {
      line.assign(begin, kLineLength - 1);
      line.push_back(begin[kept - 1]);
    }
  } else {
    KeepWithoutReturns(begin, kept, line);
  }
  if (!feed && line.empty()) return false;
  // The line's first `clean` characters, up to the 255 kept from its start,
  // are those of the text.
  const std::size_t known = std::min({clean, kLineLength - 1, line.size()});
  line.resize(Find(line.data(), known, line.size(), '\0'));
  return true;
}

bool SourceLineReader::SkipCommentLine() {
  const char* begin = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;
  // The ";" must stand among the first 255 characters: in a longer line the
  // 256th place holds the line's last character instead.
  const std::size_t limit = std::min(rest, kLineLength - 1);
  std::size_t i = 0;
  while (i < limit && (begin[i] == ' ' || begin[i] == '\t')) ++i;
  if (i == limit || begin[i] != ';') return false;
  // The rest of the line is the comment: a bare ";" line ends at once, a
  // longer one at the line feed that memchr finds.
  std::size_t at = i + 1;
  if (at < rest && begin[at] == '\r') ++at;
  if (at < rest && begin[at] != '\n') at = Find(begin, at, rest, '\n');
  position_ += at < rest ? at + 1 : rest;
  return true;
}

void UpperCaseLine(std::string& line) {
  bool quoted = false;
  bool escaped = false;
  for (char& c : line) {
    if (quoted) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == ';') return;
    if (c == '"') quoted = true;
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

LineMarks ScanLine(std::string& line) {
  LineMarks marks;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ';') {
      line.resize(i);
      break;
    }
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == ':') marks.label = true;
    if (c == '.' && i + 3 < line.size() && line.compare(i, 4, ".EQU") == 0) marks.definition = true;
    if (c == '.' && i + 4 < line.size() && line.compare(i, 5, ".ENDP") == 0) marks.endOfSource = true;
  }
  return marks;
}

namespace {

// FoldBlanks' walk; with `Record` it also notes, for the editors, where the
// folded columns came from: a folded blank at the first blank of its run, a
// column past the folded line past the source's code. Only the runs
// of blanks that shift the columns are noted, not every character.
template <bool Record>
void Fold(CompileContext& context, std::string& line) {
  std::size_t out = 0;
  bool quoted = false;
  bool reported = false;
  bool blank = false;
  [[maybe_unused]] std::size_t runStart = 0;  // the first blank of the last run
  if constexpr (Record) context.foldRunCount = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      if constexpr (Record)
        if (!blank) runStart = i;
      blank = true;
      continue;
    }
    if (blank) {
      // The folded blank stands at the run's first, just behind the character
      // before it; the character after the run starts a new stretch unless the
      // run was one blank.
      if (out > 0) line[out++] = ' ';
      if constexpr (Record) {
        const int n = context.foldRunCount;
        const FoldRun last = n > 0 ? context.foldRuns[static_cast<std::size_t>(n - 1)] : FoldRun{};
        if (i != last.source + (out - last.folded)) {
          context.foldRuns[static_cast<std::size_t>(n)] = {static_cast<std::uint16_t>(out),
                                                           static_cast<std::uint16_t>(i)};
          context.foldRunCount = n + 1;
        }
      }
    }
    blank = false;
    if (c == '"') quoted = !quoted;
    if (!quoted && !reported && static_cast<unsigned char>(c) >= 128) {
      context.wordColumn = static_cast<std::int32_t>(out);
      Report(context, kE002, std::string_view(&c, 1));
      reported = true;
    }
    line[out++] = c;
  }
  const std::size_t end = line.size();
  if (blank && out > 0) line[out++] = ' ';
  if constexpr (Record) {
    context.foldedLength = static_cast<std::int32_t>(out);
    context.foldedPastEnd = static_cast<std::int32_t>(blank ? runStart : end);
  }
  line.resize(out);
}

}  // namespace

void FoldBlanks(CompileContext& context, std::string& line) {
  // The reader hands out lines of at most kLineLength characters; a longer
  // one would not fit the table of source columns and is only folded.
  if (context.recordPlaces && line.size() <= kLineLength) Fold<true>(context, line);
  else Fold<false>(context, line);
}

int FoldedSourceColumn(const CompileContext& context, int foldedColumn) {
  if (context.foldedLength < 0) return foldedColumn;
  if (foldedColumn >= context.foldedLength) return context.foldedPastEnd;
  // The last stretch that starts at or before the column; a line has few.
  for (int n = context.foldRunCount; n-- > 0;) {
    const FoldRun& run = context.foldRuns[static_cast<std::size_t>(n)];
    if (run.folded <= foldedColumn) return run.source + (foldedColumn - run.folded);
  }
  return foldedColumn;
}

}  // namespace zq
