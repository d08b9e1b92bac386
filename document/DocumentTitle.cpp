#include "document/DocumentTitle.h"

namespace zq {

namespace {

std::size_t NameStart(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

/// The last "." of the file name, or npos.
std::size_t LastDotOfName(std::string_view path) {
  std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < NameStart(path) ? std::string_view::npos : dot;
}

}  // namespace

std::string TitleFromPath(std::string_view path) {
  std::size_t dot = LastDotOfName(path);
  if (dot == NameStart(path)) dot = std::string_view::npos;  // ".name" keeps its title whole
  return std::string(path.substr(0, dot));
}

std::string_view ExtensionOf(std::string_view path) {
  std::size_t dot = LastDotOfName(path);
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
}

}  // namespace zq
