#include "compiler/PseudoOperators.h"

#include <algorithm>
#include <vector>

#include "compiler/PseudoOperatorHandlers.h"

namespace zq {
namespace {

// Every keyword, longest first; built once on first use.
const std::vector<PseudoKeyword>& Keywords() {
  static const auto keywords = [] {
    std::vector<PseudoKeyword> all;
    for (auto group : {ControlKeywords(), DataKeywords(), TextKeywords(), MacroKeywords()})
      all.insert(all.end(), group.begin(), group.end());
    std::stable_sort(all.begin(), all.end(), [](const PseudoKeyword& a, const PseudoKeyword& b) {
      return a.name.size() > b.name.size();
    });
    return all;
  }();
  return keywords;
}

}  // namespace

std::optional<std::size_t> CompilePseudoOperator(CompileContext& context, std::string_view line,
                                                 std::size_t position) {
  std::string_view rest = line.substr(position + 1);
  for (const PseudoKeyword& k : Keywords()) {
    if (rest.starts_with(k.name))
      return k.handler(context, line, position + 1 + k.name.size(), k.argument);
  }
  return std::nullopt;
}

}  // namespace zq
