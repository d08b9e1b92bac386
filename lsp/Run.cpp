#include "lsp/Run.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "lsp/MessageReader.h"
#include "lsp/Server.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace zq::lsp {

int RunServer(const ReadSome& read, const MoreWaiting& more, const std::function<void(const std::string&)>& write) {
  Server server([&](const std::string& body) { write(Frame(body)); });
  std::string buffer;
  std::vector<std::string> batch;
  char chunk[65536];
  bool ended = false;
  while (!ended && !server.Exited()) {
    // Everything the editor has sent so far makes one batch, so that a
    // cancellation reaches the request before it runs and a burst of edits
    // compiles once.
    do {
      const std::size_t got = read(chunk, sizeof chunk);
      if (got == 0) {
        ended = true;
        break;
      }
      buffer.append(chunk, got);
      for (;;) {
        std::string body;
        std::size_t used = 0;
        const FrameResult r = NextFrame(buffer, body, used);
        if (r == FrameResult::kIncomplete) break;
        buffer.erase(0, used);
        // A header without a length is answered as a message that is no JSON.
        batch.push_back(r == FrameResult::kMessage ? std::move(body) : std::string("{"));
      }
    } while (batch.empty() || more());
    server.HandleBatch(batch);
    batch.clear();
  }
  return server.Exited() ? server.ExitCode() : 1;
}

int RunServerOnStdio() {
#ifdef _WIN32
  // The frames count bytes: no line-end translation either way.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  // One byte at a time: no way to ask how much is waiting without blocking.
  const ReadSome read = [](char* b, std::size_t) { return std::fread(b, 1, 1, stdin); };
  const MoreWaiting more = [] { return false; };
#else
  const ReadSome read = [](char* b, std::size_t n) -> std::size_t {
    for (;;) {
      const ssize_t got = ::read(0, b, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return 0;
    }
  };
  const MoreWaiting more = [] {
    pollfd fd{0, POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
  };
#endif
  return RunServer(read, more, [](const std::string& frame) {
    std::fwrite(frame.data(), 1, frame.size(), stdout);
    std::fflush(stdout);
  });
}

}  // namespace zq::lsp
