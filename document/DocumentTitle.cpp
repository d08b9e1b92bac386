#include "document/DocumentTitle.h"

namespace zq {

namespace {

/// Where the extension's "." stands, or npos.
std::size_t ExtensionDot(std::string_view path) {
  std::size_t nameStart = path.find_last_of("/\\");
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot <= nameStart) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string TitleFromPath(std::string_view path) {
  return std::string(path.substr(0, ExtensionDot(path)));
}

std::string_view ExtensionOf(std::string_view path) {
  std::size_t dot = ExtensionDot(path);
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
}

}  // namespace zq
