// Reading fields of a message without exceptions: a field of the wrong type
// reads as missing.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/Document.h"

namespace zq::lsp {

inline const nlohmann::json& Field(const nlohmann::json& j, const char* key) {
  static const nlohmann::json kNone;
  if (!j.is_object()) return kNone;
  auto it = j.find(key);
  return it == j.end() ? kNone : *it;
}

inline std::optional<std::string> StringField(const nlohmann::json& j, const char* key) {
  const nlohmann::json& f = Field(j, key);
  if (!f.is_string()) return std::nullopt;
  return f.get_ref<const std::string&>();
}

inline std::optional<int> IntField(const nlohmann::json& j, const char* key) {
  const nlohmann::json& f = Field(j, key);
  if (!f.is_number_integer()) return std::nullopt;
  const auto v = f.get<long long>();
  if (v < 0 || v > 1'000'000'000) return std::nullopt;
  return static_cast<int>(v);
}

inline std::optional<Position> PositionField(const nlohmann::json& j, const char* key) {
  const nlohmann::json& p = Field(j, key);
  auto line = IntField(p, "line");
  auto character = IntField(p, "character");
  if (!line || !character) return std::nullopt;
  return Position{*line, *character};
}

inline nlohmann::json ToJson(Position p) { return {{"line", p.line}, {"character", p.character}}; }
inline nlohmann::json ToJson(const Range& r) { return {{"start", ToJson(r.start)}, {"end", ToJson(r.end)}}; }

/// The body of a message; strings that are not UTF-8 are mended, never thrown on.
inline std::string Dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zq::lsp
