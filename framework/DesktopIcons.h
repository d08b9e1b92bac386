// The program's and its documents' icons, data/zq-gui.svg and data/zq-gui-document.svg, compiled
// into the program (cmake/EmbedBytes.cmake): a registration writes them wherever it writes the
// desktop entry and the file types that name them, with no installed copy to look for.
#pragma once

#include <string_view>

namespace zq::framework {

/// The bytes of the program's icon (the theme name "zq-gui").
std::string_view AppIconSvg();
/// The bytes of the documents' icon (the theme name "zq-gui-document").
std::string_view DocumentIconSvg();

}  // namespace zq::framework
