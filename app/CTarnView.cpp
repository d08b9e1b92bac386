/*
 * Sets the text control's font from the profile, carries out the edit, print and font commands,
 * and decides whether a typed character may go in. Edit ids pass through one table to the frame,
 * which also answers whether each action is possible now, so running and updating a command share
 * one mapping. An id not handled here comes back as false or nullopt. The font's face and raw
 * height are kept in the profile, where both the initial update and the font dialog read them.
 */
#include "app/CTarnView.h"

#include "app/CommandIds.h"
#include "core/Cp1251.h"

namespace zq {

namespace {

constexpr int kTwipsPerPixel = 15;      // 1440 twips an inch at 96 pixels an inch
constexpr int kDefaultSizeTwips = 200;  // 10 pt

/// The edit commands and the view's own action for each.
std::optional<EditAction> EditActionOf(int id) {
  // OnCommand and OnUpdate both ask this table first, so an edit command added here is run and
  // updated without further cases.
  switch (id) {
    case command::kEditUndo: return EditAction::kUndo;
    case command::kEditCut: return EditAction::kCut;
    case command::kEditCopy: return EditAction::kCopy;
    case command::kEditPaste: return EditAction::kPaste;
    case command::kEditSelectAll: return EditAction::kSelectAll;
    case command::kEditFind: return EditAction::kFind;
    case command::kEditFindNext: return EditAction::kFindNext;
    case command::kEditReplace: return EditAction::kReplace;
    case command::kEditNextMessage: return EditAction::kNextMessage;
    case command::kEditPreviousMessage: return EditAction::kPreviousMessage;
    case command::kEditGoToDefinition: return EditAction::kGoToDefinition;
    case command::kEditGoBack: return EditAction::kGoBack;
    default: return std::nullopt;
  }
}

/// The guard's message for a kind that may not be typed into; empty for the others.
std::string_view RefusalOf(FileKind kind) {
  // An empty result means typing is allowed. The default refuses any kind not named above it, so a
  // new kind stays read-only to typing until it gets a case.
  switch (kind) {
    case kKindProgram: return "Файл программы не может быть изменен"_cp;
    case kKindScreen: return "Файл изображения не может быть изменен"_cp;
    case kKindSource:
    case kKindDecimal:
    case kKindBinary:
    case kKindText:
    case kKindNotepad: return {};
    default: return "Файл не может быть изменен"_cp;
  }
}

}  // namespace

int FontSizeTwips(int height) {
  // A height of -13 gives 13 * 15 = 195 twips. The lower bound keeps the negation and the product
  // within int; -10000 and below get the default size.
  if (height < 0 && height > -10000) return -height * kTwipsPerPixel;
  return kDefaultSizeTwips;
}

CTarnView::CTarnView(framework::TextView& text, framework::Prompts& prompts, framework::Profile& profile,
                     FrameWindow& frame, CTarnDoc& document, WindowState& window)
    : text_(text), prompts_(prompts), profile_(profile), frame_(frame), document_(document), window_(window) {}

void CTarnView::ApplyFont(const std::string& face, int height) {
  // The control applies face and size to the whole text; the selection stays where it was.
  text_.SetFont(face, FontSizeTwips(height));
}

void CTarnView::OnInitialUpdate() {
  int height = profile_.ReadInt(kFontSection, kFontHeightKey, kDefaultFontHeight);
  std::string face = profile_.ReadString(kFontSection, kFontFaceKey, kDefaultFontFace);
  ApplyFont(face, height);
  window_.document = &document_;
}

void CTarnView::OnFont() {
  framework::FontChoice initial;
  initial.height = profile_.ReadInt(kFontSection, kFontHeightKey, kDefaultFontHeight);
  initial.faceName = profile_.ReadString(kFontSection, kFontFaceKey, kDefaultFontFace);
  auto chosen = prompts_.ChooseFont(initial);
  // A cancelled dialog leaves the shown font and the profile as they were.
  if (!chosen) return;
  ApplyFont(chosen->faceName, chosen->height);
  // Stored as chosen, not in twips, since ApplyFont converts the height again at the next initial
  // update.
  profile_.WriteInt(kFontSection, kFontHeightKey, chosen->height);
  profile_.WriteString(kFontSection, kFontFaceKey, chosen->faceName);
}

bool CTarnView::OnChar() {
  std::string_view refusal = RefusalOf(document_.kind);
  if (refusal.empty()) {
    // Set on permission alone, before the character reaches the text.
    document_.typedChange = true;
    return true;
  }
  framework::MessageRequest box;
  box.text = std::string(refusal);
  box.caption = "ZQ";
  box.buttons = framework::Buttons::Ok;
  box.icon = framework::Icon::Warning;
  prompts_.Message(box);
  return false;
}

bool CTarnView::OnCommand(int id) {
  if (auto action = EditActionOf(id)) {
    frame_.Edit(*action);
    return true;
  }
  switch (id) {
    case command::kFilePrint: frame_.PrintView(PrintTarget::kDialog, {}); return true;
    case command::kFilePrintPreview: frame_.PrintPreview(); return true;
    case command::kViewFont: OnFont(); return true;
    default: return false;
  }
}

std::optional<CommandState> CTarnView::OnUpdate(int id) const {
  if (auto action = EditActionOf(id)) return CommandState{frame_.CanEdit(*action), false};
  // These ids must match the switch in OnCommand. A default CommandState is enabled and unchecked.
  switch (id) {
    case command::kFilePrint:
    case command::kFilePrintPreview:
    case command::kViewFont: return CommandState{};
    default: return std::nullopt;
  }
}

}  // namespace zq
