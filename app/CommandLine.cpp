/*
 * Reads the start-up arguments and derives a file kind from a name, working on strings alone
 * without touching the disk. ParseCommandLine separates flags from names first and picks the
 * action afterwards, so flags may stand anywhere among the names.
 */
#include "app/CommandLine.h"

#include <cctype>

#include "link/SharedState.h"

namespace zq {

namespace {

// The length test comes first: it makes the indexing below valid and keeps "/pt" from matching
// "p". `name` must be lower case, since only the argument is lowered.
bool IsFlag(std::string_view arg, std::string_view name) {
  if (arg.size() != name.size() + 1 || (arg[0] != '/' && arg[0] != '-')) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(arg[i + 1])) != name[i]) return false;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool print = false;
  bool printTo = false;
  std::vector<std::string_view> names;
  for (const std::string& arg : args) {
    if (IsFlag(arg, "p")) print = true;
    else if (IsFlag(arg, "pt")) printTo = true;
    else names.push_back(arg);
  }
  if (!names.empty()) {
    line.file = std::string(names[0]);
    line.action = CommandLine::Action::kOpen;
    // "/pt a.zqp" without a printer falls back to plain printing, and a flag without any file
    // leaves kNew.
    if (printTo && names.size() >= 2) {
      line.action = CommandLine::Action::kPrintTo;
      line.printer = std::string(names[1]);
    } else if (print || printTo) {
      line.action = CommandLine::Action::kPrint;
    }
  }
  return line;
}

FileKind CurrentKindFromName(std::string_view name) {
  // The dot is looked for in the file's own name: a dot in a folder name says nothing.
  std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() < 4) return kKindNone;
  // The last dot counts, so "a.zqp.bak" gives kKindNone.
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return kKindNone;
  std::string_view after = name.substr(dot + 1);
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  if (after.size() < 2 || lower(after[0]) != 'z' || lower(after[1]) != 'q') return kKindNone;
  if (after.size() < 3) return kKindUnknown;
  // Only the third letter is examined: "a.zqp" and "a.zqpx" are both programs, while "a.zq" has
  // already returned kKindUnknown.
  switch (lower(after[2])) {
    case 'p': return kKindProgram;
    case 'l': return kKindSource;
    case 'd': return kKindDecimal;
    case 'b': return kKindBinary;
    case 't': return kKindText;
    case 'n': return kKindNotepad;
    case 'i': return kKindScreen;
    default: return kKindUnknown;
  }
}

}  // namespace zq
