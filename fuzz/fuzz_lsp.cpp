// The language server's message reader and dispatch: any bytes as the
// editor's input, cut into frames and handled; nothing may crash or throw.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lsp/Run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  zq::lsp::RunServer(
      [&](char* b, std::size_t n) {
        const std::size_t k = std::min(n, input.size() - at);
        input.copy(b, k, at);
        at += k;
        return k;
      },
      [&] { return at < input.size(); }, [](const std::string&) {});
  return 0;
}
