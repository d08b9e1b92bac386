// Message boxes, the beep and the file and font dialogs, as the document and the view ask for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zq::framework {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Question, Warning, Error, Information };
/// The button the user pressed (Cancel also when the box is closed without a button).
enum class Answer { Ok, Cancel, Yes, No };
enum class Sound { Asterisk, Exclamation, Default };

/// One message box: text and caption in cp1251; defaultButton counts from 1 in button order.
struct MessageRequest {
  std::string text;
  std::string caption;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultButton = 1;
  /// Modal to the whole program, not only to the window that asks.
  bool taskModal = false;
};

/// One filter of a file dialog: the label shown (cp1251) and its pattern ("*.zqp").
struct FileFilter {
  std::string label;
  std::string pattern;
};

/// An open or save file dialog. filterIndex counts from 1.
struct FileRequest {
  std::vector<FileFilter> filters;
  int filterIndex = 1;
  std::string defaultExtension;   // without the point: "zqp"; added to a name that has none
  std::string fileName;           // proposed name, as the system names files (not cp1251)
  bool fileMustExist = false;     // open
  bool confirmOverwrite = false;  // save: ask before replacing an existing file
  bool confirmCreate = false;     // save: ask before creating a new file
};

/// What the user chose: the path as the system names files, and the filter selected when the
/// dialog closed.
struct FileChoice {
  std::string path;
  int filterIndex = 1;
};

/// A font as the font dialog delivers it: face name and logical height.
struct FontChoice {
  std::string faceName;
  int height = 0;
};

/// The user-facing prompts. Each call blocks until the user answers.
class Prompts {
 public:
  virtual ~Prompts() = default;

  virtual Answer Message(const MessageRequest& request) = 0;
  virtual void Beep(Sound sound) = 0;
  /// Empty when the user cancels.
  virtual std::optional<FileChoice> OpenFile(const FileRequest& request) = 0;
  virtual std::optional<FileChoice> SaveFile(const FileRequest& request) = 0;
  virtual std::optional<FontChoice> ChooseFont(const FontChoice& initial) = 0;
};

/// The answer a box gives when its default button is taken.
Answer DefaultAnswer(const MessageRequest& request);

}  // namespace zq::framework
