// What the document asks of the application around it: the compile and decompile dialogs, the
// recent-file list and the shared current file kind of the exchanges.
#pragma once

#include <string_view>

#include "core/FileKind.h"

namespace zq {

/// The window application implements these; the command line and tests may leave them as they
/// are (each does nothing by default).
class DocumentShell {
 public:
  virtual ~DocumentShell() = default;

  /// The modeless decompile dialog: created on its first use, shown again afterwards.
  virtual void ShowDecompileDialog() {}
  /// The modeless compile dialog, created on first use, shown and filled with the results of the
  /// compilation just made (the document's compile context).
  virtual void ShowCompileDialog() {}
  /// The framework's recent-file list.
  virtual void AddToRecentFiles(std::string_view /*path*/) {}
  /// The shared current file kind that the read and write exchanges use.
  virtual void SetCurrentFileKind(FileKind /*kind*/) {}
};

}  // namespace zq
