// Turning a program's cells back into source text in the calculator's command language.
#pragma once

#include <string>
#include <string_view>

#include "core/Stores.h"

namespace zq {

class FunctionRegisterReference;

/// The source text (cp1251, every line ended by CR LF) of the program in the pages
/// startPage .. startPage + pageCount - 1 of `cells`, headed with the document
/// `title`: labels for every addressed cell, `.DB` lines for cells marked as data,
/// and a comment naming the function register of each long-register command that
/// refers to 9000..9999 (from `registers`). The cells are only read, so the marks
/// survive for the next run. The caller (the document) then takes the text and
/// becomes a source document.
std::string Decompile(const CellStore& cells, std::string_view title, const FunctionRegisterReference& registers);

}  // namespace zq
