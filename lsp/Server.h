// The language server: the protocol's requests and notifications over the
// open documents. It reads nothing and writes nothing itself: bodies come in
// batches (what the editor has sent so far) and every answer or notification
// goes to `send`, so that tests and the stdin loop drive the same code.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/Document.h"

namespace zq::lsp {

class Server {
 public:
  using Send = std::function<void(const std::string& body)>;
  explicit Server(Send send) : send_(std::move(send)) {}

  /// Handles the messages in order; a request cancelled by a later message of
  /// the same batch is answered as cancelled. The documents changed by the
  /// batch get their diagnostics after it.
  void HandleBatch(const std::vector<std::string>& bodies);
  void Handle(const std::string& body) { HandleBatch({body}); }

  /// True once "exit" came; the process then ends with ExitCode().
  bool Exited() const { return exited_; }
  int ExitCode() const { return shutdown_ ? 0 : 1; }

 private:
  void Dispatch(const nlohmann::json& message);
  void Reply(const nlohmann::json& id, nlohmann::json result);
  void Fail(const nlohmann::json& id, int code, const std::string& text);
  void Publish(const std::string& uri);
  Document* Find(const nlohmann::json& params);

  Send send_;
  std::map<std::string, std::unique_ptr<Document>> documents_;
  std::vector<std::string> changed_;
  std::vector<nlohmann::json> cancelled_;
  bool shutdown_ = false;
  bool exited_ = false;
};

/// The protocol's error codes that the server answers with.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kRequestCancelled = -32800;
inline constexpr int kRequestFailed = -32803;

}  // namespace zq::lsp
