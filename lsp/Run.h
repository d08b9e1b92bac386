// The server's loop over a byte stream: frames in, batches to the server,
// frames out, until "exit" or the end of the input.
#pragma once

#include <functional>
#include <string>

namespace zq::lsp {

/// Reads at most `size` bytes into `buffer`, waiting for at least one; 0 at
/// the end of the input.
using ReadSome = std::function<std::size_t(char* buffer, std::size_t size)>;
/// True when more input can be read without waiting.
using MoreWaiting = std::function<bool()>;

/// Runs the server; returns the exit status ("exit" after "shutdown": 0).
int RunServer(const ReadSome& read, const MoreWaiting& more, const std::function<void(const std::string&)>& write);

/// RunServer over standard input and output.
int RunServerOnStdio();

}  // namespace zq::lsp
