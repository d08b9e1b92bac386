// Text that people hand the program (a source, an edited listing), taken as the
// system's code page 1251 whether an editor saved it as UTF-8 or as cp1251.
//
// Valid UTF-8 that holds a byte of 80h or above is converted to cp1251 (a
// byte-order mark at the start is dropped); anything else (plain ASCII, or bytes
// that are no UTF-8) is taken as cp1251 bytes unchanged. Line ends stay as
// they are. No I/O: the command line and the window both use it.
#pragma once

#include <string>
#include <string_view>

namespace zq {

struct TextInput {
  std::string text;        // cp1251 bytes
  bool ok = true;          // false: a character cp1251 cannot hold, at line/column
  bool converted = false;  // the input was UTF-8 and was converted
  int line = 0;            // from 1; lines end at LF
  int column = 0;          // from 1, in characters
  char32_t character = 0;
};

/// The cp1251 text of `bytes`, or the first character that cp1251 lacks.
TextInput TakeTextInput(std::string_view bytes);
/// The same, taking over `bytes` as the text when they need no conversion.
TextInput TakeOwnedTextInput(std::string&& bytes);

/// True when TakeTextInput converts `bytes` (valid UTF-8 with a byte of 80h or
/// above); false when it takes them as they are.
bool NeedsTextConversion(std::string_view bytes);

/// "line L, column C: U+XXXX has no place in code page 1251", for an error line.
std::string DescribeTextInputError(const TextInput& input);

}  // namespace zq
