// File-type registration on a freedesktop desktop: a desktop entry for the program and a
// shared-mime-info package for its file kinds, under the user's data folder.
#pragma once

#include <string>
#include <vector>

#include "framework/ShellRegistry.h"

namespace zq::framework {

class XdgShellRegistry final : public ShellRegistry {
 public:
  /// The file names under the data folder.
  static constexpr const char* kDesktopEntry = "applications/zq-gui.desktop";
  static constexpr const char* kMimePackage = "mime/packages/zq-gui.xml";
  static constexpr const char* kAppIconFile = "icons/hicolor/scalable/apps/zq-gui.svg";
  static constexpr const char* kDocumentIconFile = "icons/hicolor/scalable/mimetypes/zq-gui-document.svg";
  /// The icon theme names of the program's and the documents' icons.
  static constexpr const char* kAppIcon = "zq-gui";
  static constexpr const char* kDocumentIcon = "zq-gui-document";

  /// `dataHome` is the user's data folder; `runTools` runs update-mime-database and
  /// update-desktop-database (where installed) after a registration. `systemDataDirs` are the
  /// system's data folders, where a package may have installed the program's own types.
  explicit XdgShellRegistry(std::string dataHome, bool runTools = true, std::vector<std::string> systemDataDirs = {});

  /// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share; empty when no home is known.
  static std::string DefaultDataHome();
  /// The absolute folders of $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
  static std::vector<std::string> DefaultSystemDataDirs();

  bool RegisterDocumentType(const DocumentType& type) override;
  bool MapExtension(const DocumentType& type, const ExtensionType& extension) override;
  void Refresh() override;

 private:
  bool WriteDesktopEntry(const DocumentType& type, const std::vector<std::string>& mimeTypes);
  /// The icons that the entry and the types name, in the data folder's own icon theme.
  bool WriteIcons();
  /// The types and globs of the package now on disk, so a later run adds to them.
  void ReadPackage();
  /// The types the entry names: the user's mapped ones, then those of a package of the same
  /// name in a system folder. The user's entry hides the system's entry of the same name from
  /// the desktop, so it must name the system's types too, or their files would no longer open.
  std::vector<std::string> EntryTypes() const;

  struct Mapped {
    std::string mimeType;
    std::string glob;  // "*.zql"
    std::string comment;
  };
  std::string dataHome_;
  bool runTools_;
  std::vector<Mapped> mapped_;
  std::vector<std::string> systemDataDirs_;
};

/// The Exec value of a desktop entry for `program` followed by `arguments` (field codes such
/// as "%f" as they are): the program quoted where it needs it. Empty when the path holds a
/// character no desktop entry can carry (a control character).
std::string DesktopExecLine(std::string_view program, std::string_view arguments);

}  // namespace zq::framework
