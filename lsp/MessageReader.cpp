/*
 * Cuts messages out of a growing byte buffer and wraps outgoing ones in the same form. NextFrame
 * keeps no state: it is called again from the front of the buffer, after the caller has dropped
 * the `used` bytes.
 */
#include "lsp/MessageReader.h"

#include <cctype>

namespace zq::lsp {
namespace {

constexpr std::size_t kLargestBody = 256u << 20;  // far above a 4 MB source in JSON

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

FrameResult NextFrame(std::string_view buffer, std::string& body, std::size_t& used) {
  const std::size_t end = buffer.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // A header block grows no longer than this without its end: drop it.
    if (buffer.size() > 65536) {
      used = buffer.size();
      return FrameResult::kMalformed;
    }
    // Neither `body` nor `used` is set here, so the caller must keep its bytes and wait.
    return FrameResult::kIncomplete;
  }
  const std::size_t bodyStart = end + 4;
  bool found = false;
  std::size_t length = 0;
  for (std::size_t p = 0; p < end;) {
    std::size_t lineEnd = buffer.find("\r\n", p);
    if (lineEnd == std::string_view::npos || lineEnd > end) lineEnd = end;
    std::string_view line = buffer.substr(p, lineEnd - p);
    if (StartsWithNoCase(line, "Content-Length:")) {
      std::string_view digits = line.substr(15);
      while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
      while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
      // A repeated length header replaces the earlier one, even when its own value is unusable.
      found = !digits.empty();
      length = 0;
      for (char c : digits) {
        // Testing the size before each multiplication keeps a long digit string from overflowing
        // the total.
        if (c < '0' || c > '9' || length > kLargestBody) {
          found = false;
          break;
        }
        length = length * 10 + static_cast<std::size_t>(c - '0');
      }
    }
    p = lineEnd + 2;
  }
  if (!found || length > kLargestBody) {
    // Only the header block is dropped; whatever follows it is read as the next header.
    used = bodyStart;
    return FrameResult::kMalformed;
  }
  if (buffer.size() - bodyStart < length) return FrameResult::kIncomplete;
  body.assign(buffer.substr(bodyStart, length));
  used = bodyStart + length;
  return FrameResult::kMessage;
}

std::string Frame(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace zq::lsp
