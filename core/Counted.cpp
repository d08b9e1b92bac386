/*
 * Joins a number and its noun, singular for exactly 1: 2 gives "2 units".
 */
#include "core/Counted.h"

namespace zq {

std::string Counted(long long count, std::string_view noun, std::string_view plural) {
  std::string text = std::to_string(count) + " ";
  if (count == 1) return text += noun;
  if (!plural.empty()) return text += plural;
  return (text += noun) += 's';
}

}  // namespace zq
