#include "framework/IniProfile.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "framework/FileIo.h"
#include "framework/NativePath.h"

namespace zq::framework {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

/// One line of the file: its text without the line end, and the line end as it stood.
struct Line {
  std::string_view body;
  std::string_view end;
};

/// The end a line is written back with. Lines are split at LF alone, so an end without one (the
/// last line, or a lone CR closing the file) becomes `eol`: kept as it stood, it would join the
/// lines written after it onto this one. A line that still ends in a CR (the file closed with two)
/// takes CR LF, since that CR before a bare LF would read as part of the line end and the line as
/// another one (an unclosed "[Exchange" section header).
std::string_view EndOf(const Line& line, std::string_view eol) {
  if (line.end.find('\n') != std::string_view::npos) return line.end;
  if (!line.body.empty() && line.body.back() == '\r') return "\r\n";
  return eol;
}

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t lf = text.find('\n', pos);
    std::size_t stop = lf == std::string_view::npos ? text.size() : lf;
    std::size_t bodyEnd = (stop > pos && text[stop - 1] == '\r') ? stop - 1 : stop;
    std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
    lines.push_back({text.substr(pos, bodyEnd - pos), text.substr(bodyEnd, next - bodyEnd)});
    pos = next;
  }
  return lines;
}

/// The section named by a "[Section]" line, or nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view body) {
  std::string_view t = Trim(body);
  if (t.empty() || t.front() != '[') return std::nullopt;
  t.remove_prefix(1);
  std::size_t close = t.find(']');
  return Trim(t.substr(0, close));
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

/// The key and value of a "key=value" line; nothing for comments and other lines.
std::optional<KeyValue> KeyValueOf(std::string_view body) {
  std::string_view t = Trim(body);
  if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[') return std::nullopt;
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(t.substr(0, eq));
  if (key.empty()) return std::nullopt;
  std::string_view value = Trim(t.substr(eq + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return KeyValue{key, value};
}

/// Where a key stands: the line of its section header and of the key itself (npos when absent),
/// and the line after which a new key of the section goes.
struct Location {
  std::size_t sectionLine = std::string_view::npos;
  std::size_t keyLine = std::string_view::npos;
  std::size_t lastContentLine = std::string_view::npos;
  std::string_view value;
};

Location Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Location at;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionOf(lines[i].body)) {
      if (inSection) break;  // the first section of that name is the one used
      inSection = SameName(*name, section);
      if (inSection) at.sectionLine = at.lastContentLine = i;
      continue;
    }
    if (!inSection) continue;
    if (!Trim(lines[i].body).empty()) at.lastContentLine = i;
    auto kv = KeyValueOf(lines[i].body);
    if (kv && SameName(kv->key, key)) {
      at.keyLine = i;
      at.value = kv->value;
      break;
    }
  }
  return at;
}

std::optional<std::string> ReadProfileFile(const std::string& path) {
  auto bytes = ReadFilePrefix(path, IniProfile::kMaxFileBytes + 1);
  if (bytes && bytes->size() > IniProfile::kMaxFileBytes) return std::nullopt;
  return bytes;
}

bool ValidName(std::string_view name, std::string_view forbidden) {
  if (Trim(name).size() != name.size() || name.empty()) return false;
  if (name.front() == ';' || name.front() == '#' || name.front() == '[') return false;
  return name.find_first_of(forbidden) == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string IniProfile::DefaultPath() {
  namespace fs = std::filesystem;
#ifdef _WIN32
  if (const char* appData = std::getenv("APPDATA"); appData && *appData)
    return PathBytes(NativePath(appData) / "zq" / "zq.ini");
#else
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
    return PathBytes(NativePath(xdg) / "zq" / "zq.ini");
  if (const char* home = std::getenv("HOME"); home && *home)
    return PathBytes(NativePath(home) / ".config" / "zq" / "zq.ini");
#endif
  return "zq.ini";
}

std::string IniProfile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  auto text = ReadProfileFile(path_);
  if (!text) return std::string(defaultValue);
  auto lines = SplitLines(*text);
  Location at = Find(lines, section, key);
  if (at.keyLine == std::string_view::npos) return std::string(defaultValue);
  return std::string(at.value);
}

int IniProfile::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::string text = ReadString(section, key, {});
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end == first) return defaultValue;
  return value;  // trailing text after the digits is ignored, as hand-written files expect
}

bool IniProfile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool IniProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidName(section, "]\r\n") || !ValidName(key, "=\r\n")) return false;
  // A line break in a value would start a line of its own: keep the first line only.
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
  std::string stored(value);
  if (!value.empty() && (Trim(value).size() != value.size() || value.front() == '"')) stored = "\"" + stored + "\"";

  std::string old;
  std::error_code ec;
  if (std::filesystem::exists(NativePath(path_), ec)) {
    auto text = ReadProfileFile(path_);
    if (!text) return false;  // unreadable or not ours: never overwrite it
    old = std::move(*text);
  }
  auto lines = SplitLines(old);
  std::string_view eol = "\n";
  for (const Line& line : lines)
    if (line.end.find('\n') != std::string_view::npos) {
      eol = line.end;
      break;
    }
  std::string entry = std::string(key) + "=" + stored;

  Location at = Find(lines, section, key);
  std::string out;
  out.reserve(old.size() + entry.size() + section.size() + 8);
  auto append = [&](std::size_t i) {
    out += lines[i].body;
    out += EndOf(lines[i], eol);
  };
  if (at.sectionLine == std::string_view::npos) {
    for (std::size_t i = 0; i < lines.size(); ++i) append(i);
    if (!out.empty()) out += eol;
    out += '[';
    out += section;
    out += ']';
    out += eol;
    out += entry;
    out += eol;
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == at.keyLine) {
        out += entry;
        out += EndOf(lines[i], eol);
        continue;
      }
      append(i);
      if (at.keyLine == std::string_view::npos && i == at.lastContentLine) {
        out += entry;
        out += eol;
      }
    }
  }

  std::filesystem::path folder = NativePath(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  return WriteFileAtomically(path_, out);
}

}  // namespace zq::framework
