#include "app/CDecompileDlg.h"

#include <algorithm>
#include <utility>

#include "app/DecompileDlgResource.h"
#include "core/ProgramCells.h"

namespace zq {

namespace {

using framework::Rect;

// The smallest client area the layout is made for, in pixels.
constexpr int kMinWidth = 450;
constexpr int kMinHeight = 100;

constexpr int kLastCell = kCellCount - 1;

int LineFeedsBefore(const std::string& text, int position) {
  auto end = text.begin() + std::clamp(position, 0, static_cast<int>(text.size()));
  return static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

CDecompileDlg::CDecompileDlg(CTarnDoc& doc, framework::TextView& mainView)
    : Dialog(DecompileDlgResource()), doc_(doc), mainView_(mainView) {}

void CDecompileDlg::Show(framework::DialogHost& host) {
  if (!IsOpen() && !host.CreateModeless(*this)) return;
  host.Show(*this, true);
}

bool CDecompileDlg::OnInitDialog() {
  // The listing the view showed when the program was first converted.
  text = doc_.text;
  SetItemText(kDecompileListing, text);
  return true;
}

void CDecompileDlg::OnClicked(int id) {
  switch (id) {
    case kDecompileCodeButton: MarkSelection(Mark::kCode); break;
    case kDecompileHexButton: MarkSelection(Mark::kHex); break;
    case kDecompileTextButton: MarkSelection(Mark::kText); break;
    default: break;
  }
}

void CDecompileDlg::MarkSelection(Mark mark) {
  // Decompiling again replaces the main view's text: edits the user made there since are
  // offered for saving first, and kept when the user cancels.
  if (mainView_.Modified() && !doc_.SaveModified() && mainView_.Modified()) return;

  text = ItemText(kDecompileListing);
  auto [start, end] = EditSelection(kDecompileListing);
  if (end < start) end = start;
  // A selection that ends right after a line feed includes the next line.
  const int a = LineFeedsBefore(text, start);
  const int b = LineFeedsBefore(text, end);

  CellStore& store = doc_.stores.cells;
  const int base = 100 * store.startPage;
  const int first = std::clamp(base + a, 0, kLastCell);
  const int last = std::min(std::max(base + b, first), kLastCell);
  for (int cell = first; cell <= last; ++cell) {
    std::int32_t& value = store.cells[static_cast<std::size_t>(cell)];
    switch (mark) {
      case Mark::kHex: value = (value & 0xFF) + 256; break;
      case Mark::kText: value = (value & 0xFF) + 512; break;
      case Mark::kCode:
        if (value >= 256) value &= 0xFF;
        break;
    }
  }

  Refresh();
  doc_.OnConvert();
}

void CDecompileDlg::Refresh() {
  doc_.kind = kKindProgram;
  // The marking counts one listing line per cell: the text listing, whatever the view mode.
  doc_.viewMode = kViewText;
  StoreProgramCells(doc_.stores.cells, doc_.image);
  doc_.Render();
  text = doc_.text;
  SetItemText(kDecompileListing, text);
}

std::vector<framework::Placement> CDecompileDlg::Layout(int width, int height) const {
  const int w = std::max(width, kMinWidth);
  const int h = std::max(height, kMinHeight);
  const Rect hex{140, 10, 120, 25};
  return {
      {kDecompileCodeButton, {10, 10, 120, 25}},
      {kDecompileHexButton, hex},
      {kDecompileTextButton, {hex.x + hex.width + 10, 10, 120, 25}},
      {kDecompileExitButton, {w - 130, 10, 120, 25}},
      {kDecompileListing, {10, 40, w - 20, h - 50}},
  };
}

void CDecompileDlg::OnSize(int width, int height) {
  for (const auto& [id, rect] : Layout(width, height)) {
    if (!IsItemVisible(id)) continue;
    MoveItem(id, rect);
    ShowItem(id, true);
  }
}

}  // namespace zq
