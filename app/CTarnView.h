// The view's logic over the text control: the initial update with the font, the edit and print
// commands, the font command, the typed-character guard and go-to-line.
#pragma once

#include <optional>

#include "app/CommandState.h"
#include "app/FrameWindow.h"
#include "app/WindowState.h"
#include "document/CTarnDoc.h"
#include "framework/Profile.h"
#include "framework/Prompts.h"
#include "framework/TextView.h"

namespace zq {

/// The profile's font section and its defaults.
inline constexpr std::string_view kFontSection = "Font";
inline constexpr std::string_view kFontFaceKey = "FaceName";
inline constexpr std::string_view kFontHeightKey = "Height";
inline constexpr std::string_view kDefaultFontFace = "Courier";
inline constexpr int kDefaultFontHeight = 140;

/// The character size in twips that the view shows for a stored "Height": a negative height −h
/// is a character height of h pixels at 96 dpi (15 twips a pixel); zero or positive, the
/// default 140 among them, shows the face at 10 pt.
int FontSizeTwips(int height);

class CTarnView {
 public:
  CTarnView(framework::TextView& text, framework::Prompts& prompts, framework::Profile& profile, FrameWindow& frame,
            CTarnDoc& document, WindowState& window);

  /// Once per document load: the font from the profile on the whole text, and the shared
  /// document pointer.
  void OnInitialUpdate();
  /// The edit commands, printing and the font command; false for other commands.
  bool OnCommand(int id);
  std::optional<CommandState> OnUpdate(int id) const;
  /// "Выбор шрифта".
  void OnFont();
  /// A character typed into the view: true when it may go in (the text-modified flag is then
  /// set); a program, a screen or an unrecognised file refuses it with its message.
  bool OnChar();
  /// Line n (from 1) becomes the first visible line and the caret goes to its start.
  void GoToLine(int line) { document_.GoToLine(line); }

 private:
  void ApplyFont(const std::string& face, int height);

  framework::TextView& text_;
  framework::Prompts& prompts_;
  framework::Profile& profile_;
  FrameWindow& frame_;
  CTarnDoc& document_;
  WindowState& window_;
};

}  // namespace zq
