// Bytes written as numbers, for tests that build requests, replies and file images.
#pragma once

#include <initializer_list>
#include <string>

namespace zq::test {

/// A string of the bytes `values` (each 0..255), in order.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace zq::test
