// File-type registration with the desktop: the program's document type and the extensions that
// open with it. Linux writes a desktop entry and a shared-mime-info package under the user's
// data folder; Windows writes the user's classes in the registry.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zq::framework {

/// The document type as the desktop registers it.
struct DocumentType {
  std::string typeKey;   // "ZQ.Document"
  std::string typeName;  // "ZQ Document"
  /// The program to start with a file, as the system names files.
  std::string executable;
};

/// One file kind the registration command maps to the document type.
struct ExtensionType {
  std::string_view extension;  // ".zql"
  std::string_view mimeType;   // "application/x-zq-source"
  std::string_view comment;    // English description of the kind
};

class ShellRegistry {
 public:
  virtual ~ShellRegistry() = default;

  /// Registers the document type with its open and print commands (each start-up, silently).
  virtual bool RegisterDocumentType(const DocumentType& type) = 0;
  /// Maps one extension to the document type; false when the write failed.
  virtual bool MapExtension(const DocumentType& type, const ExtensionType& extension) = 0;
  /// After the extensions: lets the desktop take up the change (its caches, its notification).
  virtual void Refresh() = 0;
};

/// The registry of this system: under $XDG_DATA_HOME (default ~/.local/share) on Linux, the
/// current user's classes on Windows.
std::unique_ptr<ShellRegistry> MakeSystemShellRegistry();

/// The path of the running program (for the commands the desktop starts); `fallback` when the
/// system cannot tell.
std::string RunningExecutable(std::string_view fallback);

}  // namespace zq::framework
