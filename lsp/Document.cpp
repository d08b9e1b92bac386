#include "lsp/Document.h"

#include <cstring>

#include "compiler/CompileDocument.h"

namespace zq::lsp {

Document::Document(std::string text) { SetText(std::move(text)); }

void Document::SetText(std::string text) {
  text_ = std::move(text);
  SplitLines();
  dirty_ = true;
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
  text_.replace(from, to - from, text);
  SplitLines();
  dirty_ = true;
  return true;
}

Cp1251Line Document::Line(int line) const { return ToCp1251Line(Utf8Line(line)); }

const CompileContext& Document::Compiled() {
  if (!dirty_) return *context_;
  // The cp1251 text `zq compile` would read: ASCII lines are copied as they
  // are, the others converted character by character.
  cp1251_.clear();
  cp1251_.reserve(text_.size());
  missing_.clear();
  for (int i = 0; i < LineCount(); ++i) {
    const std::string_view utf8 = Utf8Line(i);
    if (!HasHighBytes(utf8)) {
      cp1251_ += utf8;
    } else {
      Cp1251Line converted = ToCp1251Line(utf8);
      for (int column : converted.missing) missing_.emplace_back(i, column);
      cp1251_ += converted.bytes;
    }
    cp1251_ += '\n';
  }
  context_->recordPlaces = true;
  CompileDocument(*context_, cp1251_, *cells_);
  dirty_ = false;
  return *context_;
}

}  // namespace zq::lsp
