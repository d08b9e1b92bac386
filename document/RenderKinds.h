// The listing of each kind, one function per kind and form; Render picks one.
// Each appends to `out` and applies its kind's image and store effects, which are
// the same in both forms.
#pragma once

#include <string>

#include "document/Render.h"

namespace zq::render {

void ScreenListing(const RenderInput& in, std::string& out);
void TextAreaLines(const RenderInput& in, std::string& out);
void SourceText(const RenderInput& in, std::string& out);

void DecimalListing(const RenderInput& in, std::string& out, bool html);
void BinaryListing(const RenderInput& in, std::string& out, bool html);
void NotepadListing(const RenderInput& in, std::string& out, bool html);
void ProgramListing(const RenderInput& in, std::string& out, bool html);

/// The five head lines that every HTML page starts with.
void AppendHtmlHead(std::string& out);
/// The end of the decimal, binary and notepad pages.
inline constexpr std::string_view kHtmlDataTail = "</TBODY></TABLE>\r\n</BODY></HTML>";

}  // namespace zq::render
