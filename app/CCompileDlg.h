// The compile dialog: the report of the last compilation of the source document, page by page,
// with "Компилировать" (compile again) and "Перейти" (show the source line of a message, label
// or identifier in the main view). Modeless; closing only hides it, and it keeps its page.
#pragma once

#include <functional>
#include <vector>

#include "document/CTarnDoc.h"
#include "framework/Dialog.h"
#include "framework/DialogHost.h"
#include "framework/Prompts.h"
#include "framework/TextView.h"

namespace zq {

class CCompileDlg final : public framework::Dialog {
 public:
  /// The number of the undefined page, built for a selection outside the six pages.
  static constexpr int kUndefinedPage = 10;

  /// `doc` holds the compilation's results, `mainView` is the view that shows the source and
  /// `activateMainWindow` brings the main window to the front; all outlive the dialog.
  CCompileDlg(CTarnDoc& doc, framework::TextView& mainView, framework::Prompts& prompts,
              std::function<void()> activateMainWindow);

  /// After every compilation of a source document (the document shell's ShowCompileDialog):
  /// creates the window on first use, shows it, and rebuilds the current page.
  void Show(framework::DialogHost& host);

  /// Builds report page `page` (0..5, or kUndefinedPage) into the page text.
  void RebuildPage(int page);
  /// The caret of the messages page, when it is the page shown, on message `message`'s line.
  void ShowMessage(int message);
  /// The page last built.
  int Page() const { return page_; }

  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnSelectionChanged(int id) override;
  /// Enter acts on the control that has the focus; "Выход" closes.
  void OnOK() override;
  void OnSize(int width, int height) override;
  std::vector<framework::Placement> Layout(int width, int height) const override;

 private:
  /// The source line of the page line under the caret, in the main view.
  void GoTo();
  void GoToSourceLine(int line);

  CTarnDoc& doc_;
  framework::TextView& mainView_;
  framework::Prompts& prompts_;
  std::function<void()> activateMainWindow_;
  int page_ = 0;
  std::vector<int> lines_;  // the source line of each page line (pages 0..2)
};

}  // namespace zq
