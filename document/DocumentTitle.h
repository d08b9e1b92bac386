// The document title: a path without its extension.
#pragma once

#include <string>
#include <string_view>

namespace zq {

/// The name with everything from the last "." of its file name on removed. A "." at the first
/// position of the file name does not count, nor does a "." in a folder name.
std::string TitleFromPath(std::string_view path);

/// The characters after the last "." of the file name, also one at its first position (the
/// extension that Save As looks at); empty when it has none.
std::string_view ExtensionOf(std::string_view path);

}  // namespace zq
