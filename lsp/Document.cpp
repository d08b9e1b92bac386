#include "lsp/Document.h"

#include <algorithm>
#include <cstring>

#include "compiler/CompileDocument.h"

namespace zq::lsp {
namespace {

// Adds `by` to every offset of [from, to): those behind an edit.
void Shift(std::vector<std::size_t>::iterator from, std::vector<std::size_t>::iterator to, std::ptrdiff_t by) {
  if (by == 0) return;
  for (; from != to; ++from) *from = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*from) + by);
}

// Replaces [lo, hi) of `v` with `with`; in place when they are as many, as
// for an edit within one line, so that nothing behind moves.
template <class T>
void Splice(std::vector<T>& v, typename std::vector<T>::iterator lo, typename std::vector<T>::iterator hi,
            const std::vector<T>& with) {
  if (static_cast<std::size_t>(hi - lo) == with.size()) std::copy(with.begin(), with.end(), lo);
  else v.insert(v.erase(lo, hi), with.begin(), with.end());
}

}  // namespace

Document::Document(std::string text) { SetText(std::move(text)); }

void Document::SetText(std::string text) {
  text_ = std::move(text);
  SplitLines();
  missing_.clear();
  cp1251_ = ConvertLines(0, LineCount(), missing_);
  cpStarts_.assign(1, 0);
  for (std::size_t i = 0; i + 1 < cp1251_.size(); ++i)
    if (cp1251_[i] == '\n') cpStarts_.push_back(i + 1);
  dirty_ = true;
}

std::string Document::ConvertLines(int first, int count, std::vector<std::pair<int, int>>& missing) const {
  // ASCII lines are copied as they are, the others converted character by character.
  std::string out;
  for (int i = first; i < first + count; ++i) {
    const std::string_view utf8 = Utf8Line(i);
    if (!HasHighBytes(utf8)) {
      out += utf8;
    } else {
      const Cp1251Line converted = ToCp1251Line(utf8);
      out += converted.bytes;
      for (int column : converted.missing) missing.emplace_back(i, column);
    }
    out += '\n';
  }
  return out;
}

void Document::SplitLines() {
  // Lines end at a line feed, as the compiler reads them; the return of a
  // CR LF end stays out of the line's text.
  lineStarts_.assign(1, 0);
  for (const char* p = text_.data(); (p = static_cast<const char*>(std::memchr(
                                          p, '\n', static_cast<std::size_t>(text_.data() + text_.size() - p))));) {
    ++p;
    lineStarts_.push_back(static_cast<std::size_t>(p - text_.data()));
  }
}

std::string_view Document::Utf8Line(int line) const {
  if (line < 0 || line >= LineCount()) return {};
  const std::size_t from = lineStarts_[static_cast<std::size_t>(line)];
  std::size_t to = line + 1 < LineCount() ? lineStarts_[static_cast<std::size_t>(line) + 1] - 1 : text_.size();
  if (to > from && text_[to - 1] == '\r') --to;
  return std::string_view(text_).substr(from, to - from);
}

bool Document::Edit(const Range& range, std::string_view text) {
  const auto offset = [&](const Position& p, std::size_t& out) {
    if (p.line < 0 || p.character < 0) return false;
    if (p.line >= LineCount()) {
      out = text_.size();  // past the end: at the end, as editors send for an append
      return true;
    }
    const std::string_view line = Utf8Line(p.line);
    out = lineStarts_[static_cast<std::size_t>(p.line)] + Utf8Offset(line, p.character);
    return true;
  };
  std::size_t from = 0, to = 0;
  if (!offset(range.start, from) || !offset(range.end, to) || to < from) return false;
  const int oldCount = LineCount();
  const int first = std::min(range.start.line, oldCount - 1);
  const int last = std::min(range.end.line, oldCount - 1);
  text_.replace(from, to - from, text);
  // The line starts within the replaced bytes go, those of the new text come,
  // and those behind move by the change in length.
  const auto lo = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), from);
  const auto hi = std::upper_bound(lo, lineStarts_.end(), to);
  Shift(hi, lineStarts_.end(), static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(to - from));
  std::vector<std::size_t> added;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') added.push_back(from + i + 1);
  Splice(lineStarts_, lo, hi, added);

  // The lines first..last became `count` lines: only they are converted again.
  const int count = last - first + 1 + LineCount() - oldCount;
  std::vector<std::pair<int, int>> missing;
  const std::string piece = ConvertLines(first, count, missing);
  const auto line = [](int i) { return static_cast<std::size_t>(i); };
  const std::size_t cpFrom = cpStarts_[line(first)];
  const std::size_t cpTo = last + 1 < oldCount ? cpStarts_[line(last) + 1] : cp1251_.size();
  cp1251_.replace(cpFrom, cpTo - cpFrom, piece);
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(piece.size()) - static_cast<std::ptrdiff_t>(cpTo - cpFrom);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0, at = cpFrom; i < piece.size(); ++i)
    if (i == 0 || piece[i - 1] == '\n') starts.push_back(at + i);
  Shift(cpStarts_.begin() + last + 1, cpStarts_.end(), shift);
  Splice(cpStarts_, cpStarts_.begin() + first, cpStarts_.begin() + last + 1, starts);
  // The marks of the lines behind move by the lines gained or lost.
  const auto byLine = [](const std::pair<int, int>& m, int l) { return m.first < l; };
  const auto mlo = std::lower_bound(missing_.begin(), missing_.end(), first, byLine);
  const auto mhi = std::lower_bound(mlo, missing_.end(), last + 1, byLine);
  if (LineCount() != oldCount)
    for (auto it = mhi; it != missing_.end(); ++it) it->first += LineCount() - oldCount;
  Splice(missing_, mlo, mhi, missing);
  dirty_ = true;
  return true;
}

Cp1251Line Document::Line(int line) const { return ToCp1251Line(Utf8Line(line)); }

const CompileContext& Document::Compiled() {
  if (!dirty_) return *context_;
  context_->recordPlaces = true;
  CompileDocument(*context_, cp1251_, *cells_);
  dirty_ = false;
  return *context_;
}

}  // namespace zq::lsp
