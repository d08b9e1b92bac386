/*
 * Registers the program and its file types with a freedesktop desktop by writing a desktop entry,
 * a MIME package and two icons under the user's data folder. The types live in mapped_, which
 * takes in those of the package on disk before each registration, so types from an earlier run are
 * kept. From that list MapExtension rebuilds the package, and both it and RegisterDocumentType
 * rebuild the desktop entry, adding the system's types. Files whose content is already right are
 * left alone. Refresh comes last, because the desktop tools read what the earlier calls wrote.
 */
#include "framework/XdgShellRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "framework/DesktopIcons.h"
#include "framework/FileIo.h"

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace zq::framework {

namespace {

constexpr std::size_t kMaxOwnFile = 1 << 20;

bool EnsureFolder(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return !ec;
}

bool WriteIfChanged(const std::string& path, const std::string& content) {
  // Registration runs at each start-up; returning here keeps the file and its modification time
  // untouched when nothing changed.
  if (auto old = ReadFilePrefix(path, kMaxOwnFile); old && *old == content) return true;
  if (!EnsureFolder(path)) return false;
  return WriteFileAtomically(path, content);
}

/// Text for XML character data and attribute values.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

/// Runs a program by name with its arguments, without a shell; its output is dropped. Nothing
/// happens when it is not installed.
void RunTool(const std::vector<std::string>& argv) {
#ifndef _WIN32
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which outlives the spawn; the null pushed after them
  // marks the end of the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    // Waiting leaves no zombie and finishes one tool before the next starts; a signal that
    // interrupts the wait only repeats it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
#else
  (void)argv;
#endif
}

/// The value of attribute `name` in each element that has it, in order.
std::vector<std::string> AttributeValues(std::string_view xml, std::string_view element, std::string_view name) {
  std::vector<std::string> values;
  // The trailing space stops a search for glob from matching a longer name such as glob-deleteall.
  std::string open = "<" + std::string(element) + " ";
  std::string key = std::string(name) + "=\"";
  for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
    std::size_t end = xml.find('>', at);
    std::size_t k = xml.find(key, at);
    if (k == std::string_view::npos || k > end) {
      // An element without the attribute still adds an empty string, so positions in the list
      // match the elements found.
      values.emplace_back();
      continue;
    }
    std::size_t v = k + key.size();
    std::size_t q = xml.find('"', v);
    values.emplace_back(xml.substr(v, q - v));
  }
  return values;
}

}  // namespace

// Works in two passes: the first rejects control characters and decides on quotes, the second
// escapes. For example /opt/my app/zq with %f gives "/opt/my app/zq" %f, while /opt/zq stays
// unquoted.
std::string DesktopExecLine(std::string_view program, std::string_view arguments) {
  bool needsQuotes = program.empty();
  for (char c : program) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    if (std::string_view(" \t\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) needsQuotes = true;
  }
  std::string quoted;
  for (char c : program) {
    // A single % would start a field code, so a literal one is doubled.
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    // Inside quotes ", `, $ and \ take a backslash; the value's own escaping then doubles
    // every backslash.
    if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += "\\\\";
    // With the prefix above, $ comes out as \\$ and a backslash as four backslashes: one level for
    // the quotes, one for the entry's string value.
    quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  std::string line = needsQuotes ? "\"" + quoted + "\"" : quoted;
  if (!arguments.empty()) line += " " + std::string(arguments);
  return line;
}

XdgShellRegistry::XdgShellRegistry(std::string dataHome, bool runTools, std::vector<std::string> systemDataDirs)
    : dataHome_(std::move(dataHome)), runTools_(runTools), systemDataDirs_(std::move(systemDataDirs)) {}

std::vector<std::string> XdgShellRegistry::DefaultSystemDataDirs() {
  std::vector<std::string> dirs;
  const char* xdg = std::getenv("XDG_DATA_DIRS");
  const std::string list = xdg && xdg[0] ? xdg : "/usr/local/share:/usr/share";
  // Empty and relative parts are skipped: /a::b:/c yields /a and /c. At the last part end is the
  // list's size, so start passes it and the loop ends.
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start && list[start] == '/') dirs.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

std::vector<std::string> XdgShellRegistry::EntryTypes() const {
  std::vector<std::string> types;
  auto add = [&types](const std::string& type) {
    if (!type.empty() && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  };
  for (const Mapped& m : mapped_) add(m.mimeType);
  for (const std::string& dir : systemDataDirs_)
    if (auto xml = ReadFilePrefix(dir + "/" + kMimePackage, kMaxOwnFile))
      for (const std::string& type : AttributeValues(*xml, "mime-type", "type")) add(type);
  return types;
}

std::string XdgShellRegistry::DefaultDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share";
  // The writing methods return false for an empty data folder, so nothing is written to a path
  // directly below the root.
  return {};
}

void XdgShellRegistry::ReadPackage() {
  auto xml = ReadFilePrefix(dataHome_ + "/" + kMimePackage, kMaxOwnFile);
  if (!xml) return;
  std::vector<std::string> types = AttributeValues(*xml, "mime-type", "type");
  std::vector<std::string> globs = AttributeValues(*xml, "glob", "pattern");
  for (std::size_t i = 0; i < types.size(); ++i) {
    // Types already in memory win, so a mapping made in this run is not overwritten by its older
    // copy on disk.
    bool known = false;
    for (const Mapped& m : mapped_) known = known || m.mimeType == types[i];
    if (!known && !types[i].empty()) mapped_.push_back({types[i], i < globs.size() ? globs[i] : "", ""});
  }
}

bool XdgShellRegistry::WriteDesktopEntry(const DocumentType& type, const std::vector<std::string>& mimeTypes) {
  std::string open = DesktopExecLine(type.executable, "%f");
  std::string print = DesktopExecLine(type.executable, "/p %f");
  if (open.empty() || dataHome_.empty()) return false;
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=ZQ\n"
      "GenericName=ZQ calculator companion\n"
      "Comment=Read, write, compile and view the files of ZQ programmable calculators\n"
      "Exec=" +
      open +
      "\n"
      "Icon=" +
      std::string(kAppIcon) +
      "\n"
      "Terminal=false\n"
      "Categories=Utility;Development;\n";
  if (!mimeTypes.empty()) {
    entry += "MimeType=";
    for (const std::string& t : mimeTypes) entry += t + ";";
    entry += "\n";
  }
  // The new group header ends the main group, so keys such as MimeType must be added before this
  // line.
  entry += "Actions=Print;\n\n[Desktop Action Print]\nName=Print\nExec=" + print + "\n";
  return WriteIfChanged(dataHome_ + "/" + kDesktopEntry, entry);
}

bool XdgShellRegistry::WriteIcons() {
  if (dataHome_.empty()) return false;
  // Storing each result first means the document icon is still tried when the application icon
  // fails.
  const bool app = WriteIfChanged(dataHome_ + "/" + kAppIconFile, std::string(AppIconSvg()));
  const bool document = WriteIfChanged(dataHome_ + "/" + kDocumentIconFile, std::string(DocumentIconSvg()));
  return app && document;
}

bool XdgShellRegistry::RegisterDocumentType(const DocumentType& type) {
  // Without this a fresh run would write an entry that lacks the types the user mapped earlier.
  ReadPackage();
  const bool icons = WriteIcons();
  return WriteDesktopEntry(type, EntryTypes()) && icons;
}

bool XdgShellRegistry::MapExtension(const DocumentType& type, const ExtensionType& extension) {
  if (dataHome_.empty()) return false;
  ReadPackage();
  std::string glob = "*" + std::string(extension.extension);
  bool known = false;
  // A MIME type holds one glob: mapping a second extension to it replaces the first.
  for (Mapped& m : mapped_) {
    if (m.mimeType != extension.mimeType) continue;
    m.glob = glob;
    m.comment = std::string(extension.comment);
    known = true;
  }
  if (!known) mapped_.push_back({std::string(extension.mimeType), glob, std::string(extension.comment)});

  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const Mapped& m : mapped_) {
    xml += "  <mime-type type=\"" + XmlEscaped(m.mimeType) + "\">\n";
    if (!m.comment.empty()) xml += "    <comment>" + XmlEscaped(m.comment) + "</comment>\n";
    xml += "    <icon name=\"" + std::string(kDocumentIcon) + "\"/>\n";
    if (!m.glob.empty()) xml += "    <glob pattern=\"" + XmlEscaped(m.glob) + "\" case-sensitive=\"false\"/>\n";
    xml += "  </mime-type>\n";
  }
  xml += "</mime-info>\n";
  bool written = WriteIfChanged(dataHome_ + "/" + kMimePackage, xml);
  const bool icons = WriteIcons();
  // The entry is written first in the expression, so an earlier failure does not skip it; a
  // failure of the package, the icons or the entry makes the result false.
  return WriteDesktopEntry(type, EntryTypes()) && written && icons;
}

void XdgShellRegistry::Refresh() {
  if (!runTools_ || dataHome_.empty()) return;
  // A tool's exit status is not looked at, so a failed cache update goes unreported.
  RunTool({"update-mime-database", dataHome_ + "/mime"});
  RunTool({"update-desktop-database", dataHome_ + "/applications"});
  // A cache of the theme folder hides icons added after it; none is made where there was none.
  const std::string theme = dataHome_ + "/icons/hicolor";
  std::error_code ec;
  if (std::filesystem::exists(theme + "/icon-theme.cache", ec))
    RunTool({"gtk-update-icon-cache", "--quiet", "--force", "--ignore-theme-index", theme});
}

}  // namespace zq::framework
