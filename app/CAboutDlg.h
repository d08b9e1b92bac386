// The About command's dialog: a topic list and a read-only page of help text.
#pragma once

#include <string>

#include "core/FunctionRegisterReference.h"
#include "framework/Dialog.h"

namespace zq {

class CAboutDlg final : public framework::Dialog {
 public:
  /// The register page is made from `registers` (the document's reference).
  explicit CAboutDlg(const FunctionRegisterReference& registers);

  bool OnInitDialog() override;
  void OnSelectionChanged(int id) override;

  /// The text bound to the page edit.
  std::string pageText;

 private:
  void FillPage(int index);

  const FunctionRegisterReference& registers_;
};

}  // namespace zq
