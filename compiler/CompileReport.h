// The six report pages of the last compilation, shown by the compile dialog
// and by `zq compile --report N`.
#pragma once

#include <functional>  // std::function: the listing comes from the document's renderer
#include <string>
#include <vector>

#include "compiler/CompileContext.h"
#include "core/FileImage.h"
#include "core/Stores.h"

namespace zq {

inline constexpr std::size_t kReportTextCapacity = 65535;
inline constexpr std::size_t kReportLineCapacity = 65535;

/// One page: its text (cp1251, CR LF, at most 65535 characters) and the source
/// line of each text line (pages 0..2; empty for the others).
struct CompileReport {
  std::string text;
  std::vector<int> lines;
};

/// Renders a program image as the text view shows a program file (the listing
/// page). The image holds the compiled pages; the renderer may pad it in place.
using ProgramListingRenderer = std::function<std::string(FileImage& image)>;

/// Page 0 messages, 1 labels, 2 identifiers, 3 memory, 4 program file cells,
/// 5 listing (through `renderListing`; empty text when it is not given); any
/// other number gives the text of an undefined page. The start page and page
/// count of `cells` are first limited to the program memory and stored back.
CompileReport BuildReport(const CompileContext& context, CellStore& cells, int page,
                          const ProgramListingRenderer& renderListing = {});

}  // namespace zq
