// File-type registration on Windows: default values under the current user's classes
// (HKEY_CURRENT_USER\Software\Classes), which needs no administrator's rights.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/ShellRegistry.h"

namespace zq::framework {

/// The key and default value writes of the registration, for every system.
struct ClassesEntry {
  std::string key;    // below the classes root, "ZQ.Document\\shell\\open\\command"
  std::string value;  // UTF-8
};

/// The start-up entries of a document type for the program at `shortPath`: the type name, the
/// document icon (the program's second icon), the open, print and print-to commands.
std::vector<ClassesEntry> DocumentTypeEntries(const DocumentType& type, std::string_view shortPath);

#ifdef _WIN32
class Win32ShellRegistry final : public ShellRegistry {
 public:
  bool RegisterDocumentType(const DocumentType& type) override;
  bool MapExtension(const DocumentType& type, const ExtensionType& extension) override;
  void Refresh() override;
};
#endif

}  // namespace zq::framework
