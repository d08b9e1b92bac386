// What a calculator command does, in a few words, for the editor's hover.
#pragma once

#include <string>

namespace zq::lsp {

/// The note on command `code`; empty for a code without one.
std::string CommandNote(int code);

}  // namespace zq::lsp
