/*
 * Searches the records of the last compilation for the definition of the name under the caret and
 * for the cell addresses of a source line. Both lookups only read the context, and an empty result
 * means nothing was found.
 */
#include "app/NameLookup.h"

#include <algorithm>
#include <cstdio>

#include "core/Cp1251.h"

namespace zq {

std::optional<NamePlace> DefinitionAt(const CompileContext& context, int line, int column) {
  const std::vector<NamePlace>& places = context.namePlaces;
  // The places are in source order: the line's own are found by halving.
  auto it = std::lower_bound(places.begin(), places.end(), line,
                             [](const NamePlace& p, int l) { return p.line < l; });
  // The end column counts too, so a caret just behind a name still hits it: column 4 with length 3
  // covers 4 to 7. Where two names touch, the first recorded wins.
  const NamePlace* hit = nullptr;
  for (; it != places.end() && it->line == line; ++it)
    if (column >= it->column && column <= it->column + it->length) {
      hit = &*it;
      break;
    }
  if (!hit) return std::nullopt;
  if (hit->definition) return *hit;
  // The label field must match as well as the name, so equal names that differ in it stay apart.
  for (const NamePlace& p : places)
    if (p.definition && p.label == hit->label && p.name == hit->name) return p;
  return std::nullopt;
}

std::string LineAddressText(const CompileContext& context, int line) {
  if (line < 1 || line > static_cast<int>(context.lineCells.size())) return {};
  const LineCells& cells = context.lineCells[static_cast<std::size_t>(line - 1)];
  if (cells.first < 0 || cells.count <= 0) return {};
  char text[32];
  if (cells.count == 1) std::snprintf(text, sizeof text, "%04d", static_cast<int>(cells.first));
  else
    std::snprintf(text, sizeof text, "%04d-%04d", static_cast<int>(cells.first),
                  static_cast<int>(cells.first + cells.count - 1));
  return std::string("Адрес "_cp) + text;
}

}  // namespace zq
