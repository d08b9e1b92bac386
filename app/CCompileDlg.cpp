#include "app/CCompileDlg.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "app/CompileDlgResource.h"
#include "compiler/CompileReport.h"
#include "core/Cp1251.h"
#include "document/Render.h"
#include "framework/LineFeeds.h"

namespace zq {

namespace {

using framework::Rect;

// The selector's entries; an entry's index is its report page.
constexpr std::array<std::string_view, 6> kPageNames = {
    "Сообщения"_cp, "Метки"_cp, "Идентификаторы"_cp, "Память"_cp, "Файл программы (.zqp)"_cp, "Листинг"_cp,
};

// Pages from the memory dump on have no source lines to go to.
constexpr int kFirstPageWithoutLines = 3;

// The smallest client area the layout is made for, in pixels.
constexpr int kMinWidth = 450;
constexpr int kMinHeight = 100;

// The listing page: the compiled pages as the text view shows a program file, rendered into
// stores of its own so that the document's stores, image, text and kind stay as they are.
std::string RenderListing(FileImage& image) {
  auto scratch = std::make_unique<Stores>();
  return Render(RenderInput{kKindProgram, kViewText, image, *scratch});
}

}  // namespace

CCompileDlg::CCompileDlg(CTarnDoc& doc, framework::TextView& mainView, framework::Prompts& prompts,
                         std::function<void()> activateMainWindow)
    : Dialog(CompileDlgResource()),
      doc_(doc),
      mainView_(mainView),
      prompts_(prompts),
      activateMainWindow_(std::move(activateMainWindow)) {}

void CCompileDlg::Show(framework::DialogHost& host) {
  if (!IsOpen()) {
    // Creating the window builds the first page already.
    if (host.CreateModeless(*this)) host.Show(*this, true);
    return;
  }
  host.Show(*this, true);
  RebuildPage(page_);
}

bool CCompileDlg::OnInitDialog() {
  ResetList(kCompilePageList);
  for (std::string_view name : kPageNames) AddListItem(kCompilePageList, name);
  SelectListItem(kCompilePageList, 0);
  SetItemText(kCompilePageText, "");
  RebuildPage(0);
  return true;
}

void CCompileDlg::RebuildPage(int page) {
  page_ = page;
  CompileReport report = BuildReport(doc_.compileContext, doc_.stores.cells, page, RenderListing);
  lines_ = std::move(report.lines);
  SetItemText(kCompilePageText, report.text);
}

void CCompileDlg::ShowMessage(int message) {
  if (!IsOpen() || page_ != 0 || message < 0) return;
  // The messages page has one line per message, in the compile's order.
  const std::string text = ItemText(kCompilePageText);
  const std::size_t start = framework::LineStart(text, static_cast<std::size_t>(message));
  if (start >= text.size()) return;
  SetEditSelection(kCompilePageText, static_cast<int>(start), static_cast<int>(start));
}

void CCompileDlg::OnSelectionChanged(int id) {
  if (id != kCompilePageList) return;
  int chosen = ListSelection(kCompilePageList);
  RebuildPage(chosen >= 0 && chosen < static_cast<int>(kPageNames.size()) ? chosen : kUndefinedPage);
}

void CCompileDlg::OnClicked(int id) {
  switch (id) {
    case kCompileButton:
      // The convert command compiles the view's text and shows this dialog again.
      doc_.OnConvert();
      break;
    case kCompileGoToButton:
      GoTo();
      if (activateMainWindow_) activateMainWindow_();
      EndDialog(framework::kIdOk);
      break;
    default: break;
  }
}

void CCompileDlg::GoTo() {
  if (page_ >= kFirstPageWithoutLines) return;
  const std::string text = ItemText(kCompilePageText);
  const auto caret = static_cast<std::size_t>(std::max(EditSelection(kCompilePageText).first, 0));
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(caret, text.size())),
                               '\n');
  if (line < static_cast<std::ptrdiff_t>(lines_.size())) {
    int source = lines_[static_cast<std::size_t>(line)];
    if (source >= 0) GoToSourceLine(source);
  } else {
    GoToSourceLine(0);
  }
}

void CCompileDlg::GoToSourceLine(int line) {
  if (line >= 1) {
    doc_.GoToLine(line);
    return;
  }
  // Line 0 (a summary line, or a line without an entry) scrolls to the top of the source
  // and leaves the caret where it was.
  mainView_.LineScroll(-mainView_.FirstVisibleLine() - 1);
}

void CCompileDlg::OnOK() {
  switch (Focus()) {
    case kCompileExitButton: EndDialog(framework::kIdOk); break;
    case kCompilePageText: {
      GoTo();
      framework::MessageRequest box;
      box.text = "Edit OK";
      box.caption = std::string(Resource().caption);
      prompts_.Message(box);
      SetFocus(kCompilePageText);
      break;
    }
    case kCompilePageList: SetFocus(kCompilePageText); break;
    case kCompileButton:
      doc_.OnConvert();
      SetFocus(kCompileExitButton);
      break;
    default: SetFocus(kCompileExitButton); break;
  }
}

std::vector<framework::Placement> CCompileDlg::Layout(int width, int height) const {
  const int w = std::max(width, kMinWidth);
  const int h = std::max(height, kMinHeight);
  return {
      {kCompilePageList, {10, 10, 220, 120}},       {kCompileExitButton, {w - 130, 10, 120, 25}},
      {kCompileButton, {w - 260, 10, 120, 25}},     {kCompileGoToButton, {w - 390, 10, 120, 25}},
      {kCompilePageText, {10, 40, w - 20, h - 50}},
  };
}

void CCompileDlg::OnSize(int width, int height) {
  for (const auto& [id, rect] : Layout(width, height))
    if (IsItemVisible(id)) MoveItem(id, rect);
}

}  // namespace zq
