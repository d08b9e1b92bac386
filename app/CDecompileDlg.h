// The decompile dialog: the program's text listing (one line per cell), where the user marks
// the cells behind a range of lines as hex data, text data or commands again; after each
// marking the program is decompiled anew into the main view. Modeless; closing only hides it.
#pragma once

#include <string>

#include "document/CTarnDoc.h"
#include "framework/Dialog.h"
#include "framework/DialogHost.h"
#include "framework/TextView.h"

namespace zq {

class CDecompileDlg final : public framework::Dialog {
 public:
  /// `doc` holds the program's cells; `mainView` is the view the decompiled source goes to.
  CDecompileDlg(CTarnDoc& doc, framework::TextView& mainView);

  /// Before the document decompiles a program (the document shell's ShowDecompileDialog):
  /// creates the window on first use (its listing is then the document's text) and shows it.
  void Show(framework::DialogHost& host);

  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnSize(int width, int height) override;
  std::vector<framework::Placement> Layout(int width, int height) const override;

  /// The listing as the dialog last took it from its edit control or put into it.
  std::string text;

 private:
  enum class Mark { kCode, kHex, kText };
  /// Marks the cells of the selected lines, refreshes the listing and decompiles again.
  void MarkSelection(Mark mark);
  /// The document renders the re-marked program as its text listing, into the dialog.
  void Refresh();

  CTarnDoc& doc_;
  framework::TextView& mainView_;
};

}  // namespace zq
