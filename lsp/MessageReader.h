// The protocol's framing: a header block ("Content-Length: N" among others,
// each line ending in CR LF, an empty line last) and then N bytes of JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zq::lsp {

enum class FrameResult { kMessage, kIncomplete, kMalformed };

/// Takes the first whole message from the front of `buffer`: its body into
/// `body` and the bytes it used into `used`. kIncomplete when more bytes are
/// needed; kMalformed for a header block without a usable length, whose bytes
/// (`used`) are to be dropped so that reading can go on.
FrameResult NextFrame(std::string_view buffer, std::string& body, std::size_t& used);

/// The framed form of a body, as written to the editor.
std::string Frame(std::string_view body);

}  // namespace zq::lsp
