#include "compiler/LineScanner.h"

#include <cstring>

#include "compiler/MessageTable.h"

namespace zq {

bool SourceLineReader::Next(std::string& line) {
  line.clear();
  if (position_ >= text_.size()) return false;
  const char* begin = text_.data() + position_;
  std::size_t rest = text_.size() - position_;
  const void* feed = std::memchr(begin, '\n', rest);
  std::size_t length = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : rest;
  position_ += feed ? length + 1 : length;

  for (std::size_t i = 0; i < length; ++i) {
    char c = begin[i];
    if (c == '\r') continue;
    if (line.size() < kLineLength) line.push_back(c);
    else line.back() = c;  // every character beyond the 255th overwrites the last position
  }
  if (!feed && line.empty()) return false;
  std::size_t zero = line.find('\0');
  if (zero != std::string::npos) line.resize(zero);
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

void FoldBlanks(CompileContext& context, std::string& line) {
  std::size_t out = 0;
  bool quoted = false;
  bool reported = false;
  bool blank = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && out > 0) line[out++] = ' ';
    blank = false;
    if (c == '"') quoted = !quoted;
    if (!quoted && !reported && static_cast<unsigned char>(c) >= 128) {
      Report(context, kE002, std::string_view(&c, 1));
      reported = true;
    }
    line[out++] = c;
  }
  if (blank && out > 0) line[out++] = ' ';
  line.resize(out);
}

}  // namespace zq
