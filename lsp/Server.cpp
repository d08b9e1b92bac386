/*
 * Handles the editor's messages in batches: HandleBatch parses them all, collects cancellations,
 * dispatches the rest in order and finally publishes marks for changed documents. Dispatch sorts
 * out malformed messages, lifecycle calls and document notifications before it looks up a document
 * for a request. Notifications alter documents_ and note the address in changed_; requests answer
 * from the document as the messages before them left it. Replies, errors and marks all leave
 * through send_.
 */
#include "lsp/Server.h"

#include <algorithm>
#include <utility>

#include "lsp/Features.h"
#include "lsp/Json.h"

namespace zq::lsp {

using nlohmann::json;

void Server::HandleBatch(const std::vector<std::string>& bodies) {
  std::vector<json> messages;
  messages.reserve(bodies.size());
  // Cancellations count only within their own batch. They are gathered before anything runs, so
  // one that arrives after its request can still stop it.
  cancelled_.clear();
  for (const std::string& body : bodies) {
    // Without exceptions, bad JSON becomes a discarded value, which Dispatch answers with a parse
    // error.
    json m = json::parse(body, nullptr, false);
    if (StringField(m, "method") == "$/cancelRequest") {
      const json& id = Field(Field(m, "params"), "id");
      if (id.is_number_integer() || id.is_string()) cancelled_.push_back(id);
    }
    messages.push_back(std::move(m));
  }
  for (const json& m : messages) {
    if (exited_) break;
    Dispatch(m);
  }
  // One compilation and one set of marks per changed document and batch.
  std::vector<std::string> changed;
  // Swapping empties changed_ for the next batch. Sorting brings repeated addresses together, as
  // std::unique removes only neighbours.
  changed.swap(changed_);
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (const std::string& uri : changed)
    if (documents_.count(uri)) Publish(uri);
}

void Server::Reply(const json& id, json result) {
  send_(Dump({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
}

void Server::Fail(const json& id, int code, const std::string& text) {
  send_(Dump({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", text}}}}));
}

void Server::Publish(const std::string& uri) {
  // The document must be open: operator[] would add an empty entry for an unknown address, and
  // this line would then dereference null.
  Document& d = *documents_[uri];
  send_(Dump({{"jsonrpc", "2.0"},
              {"method", "textDocument/publishDiagnostics"},
              {"params", {{"uri", uri}, {"diagnostics", Diagnostics(d)}}}}));
}

// Null covers both a missing address and a document that isn't open. A non-null result thus proves
// the address is present, which Dispatch relies on when it reads *uri.
Document* Server::Find(const json& params) {
  auto uri = StringField(Field(params, "textDocument"), "uri");
  if (!uri) return nullptr;
  auto it = documents_.find(*uri);
  return it == documents_.end() ? nullptr : it->second.get();
}

namespace {

// Must agree with the code behind it: "change" 2 promises that ranged edits are understood, and
// UTF-16 is the unit of the columns Features produces.
json Capabilities() {
  return {{"positionEncoding", "utf-16"},
          {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
          {"hoverProvider", true},
          {"completionProvider", {{"triggerCharacters", {"."}}}},
          {"definitionProvider", true},
          {"referencesProvider", true},
          {"renameProvider", {{"prepareProvider", true}}},
          {"documentSymbolProvider", true},
          {"foldingRangeProvider", true},
          {"semanticTokensProvider",
           {{"legend", {{"tokenTypes", SemanticTokenTypes()}, {"tokenModifiers", json::array()}}}, {"full", true}}}};
}

}  // namespace

void Server::Dispatch(const json& m) {
  static const json kNullId;
  if (!m.is_object()) {
    Fail(kNullId, m.is_discarded() ? kParseError : kInvalidRequest, "malformed message");
    return;
  }
  const json& id = Field(m, "id");
  // A message without an integer or string id is taken as a notification and gets no reply to its
  // method.
  const bool request = id.is_number_integer() || id.is_string();
  auto method = StringField(m, "method");
  if (!method) {
    if (!m.contains("result") && !m.contains("error")) Fail(request ? id : kNullId, kInvalidRequest, "no method");
    return;  // an answer to a request of ours: none are sent
  }
  const json& params = Field(m, "params");
  // Ids compare as JSON values, so the number 1 and the string "1" are different requests.
  if (request && std::find(cancelled_.begin(), cancelled_.end(), id) != cancelled_.end()) {
    Fail(id, kRequestCancelled, "cancelled");
    return;
  }
  const std::string& name = *method;
  // Tested before the shutdown check, since "exit" is what follows "shutdown". The batch's
  // remaining messages are then skipped.
  if (name == "exit") {
    exited_ = true;
    return;
  }
  // Only requests are refused after shutdown; notifications still go through.
  if (shutdown_ && request) {
    Fail(id, kInvalidRequest, "the server is shutting down");
    return;
  }
  if (name == "initialize") {
    if (request) Reply(id, {{"capabilities", Capabilities()}, {"serverInfo", {{"name", "zq lsp"}}}});
    return;
  }
  if (name == "shutdown") {
    shutdown_ = true;
    if (request) Reply(id, nullptr);
    return;
  }
  if (name == "initialized" || name == "$/cancelRequest" || name == "$/setTrace") return;

  // Notifications about the documents.
  const json& textDocument = Field(params, "textDocument");
  auto uri = StringField(textDocument, "uri");
  if (name == "textDocument/didOpen") {
    auto text = StringField(textDocument, "text");
    if (uri && text) {
      // Opening an address that is already open replaces its document.
      documents_[*uri] = std::make_unique<Document>(std::move(*text));
      changed_.push_back(*uri);
    }
    return;
  }
  if (name == "textDocument/didChange") {
    Document* d = Find(params);
    const json& changes = Field(params, "contentChanges");
    if (!d || !changes.is_array()) return;
    // Changes apply in order, each range counting in the text left by the one before. A change
    // without a range replaces the whole text.
    for (const json& c : changes) {
      auto text = StringField(c, "text");
      if (!text) continue;
      const json& range = Field(c, "range");
      if (range.is_null()) {
        d->SetText(std::move(*text));
        continue;
      }
      auto start = PositionField(range, "start");
      auto end = PositionField(range, "end");
      if (start && end) d->Edit({*start, *end}, *text);
    }
    changed_.push_back(*uri);
    return;
  }
  if (name == "textDocument/didSave") {
    // The text is unchanged, but the marks are sent again at the end of the batch.
    if (Find(params)) changed_.push_back(*uri);
    return;
  }
  if (name == "textDocument/didClose") {
    // An empty list makes the editor clear the marks of the closed document.
    if (uri && documents_.erase(*uri))
      send_(Dump({{"jsonrpc", "2.0"},
                  {"method", "textDocument/publishDiagnostics"},
                  {"params", {{"uri", *uri}, {"diagnostics", json::array()}}}}));
    return;
  }
  if (!request) return;  // other notifications need nothing

  static const char* const kDocumentRequests[] = {"textDocument/hover",
                                                  "textDocument/completion",
                                                  "textDocument/definition",
                                                  "textDocument/references",
                                                  "textDocument/rename",
                                                  "textDocument/documentSymbol",
                                                  "textDocument/semanticTokens/full",
                                                  "textDocument/foldingRange",
                                                  "textDocument/prepareRename"};
  // Checked before the document look-up, so an unknown method is reported as such even when no
  // document is named.
  if (std::find(std::begin(kDocumentRequests), std::end(kDocumentRequests), name) == std::end(kDocumentRequests)) {
    Fail(id, kMethodNotFound, "unknown method " + name);
    return;
  }
  Document* d = Find(params);
  if (!d) {
    Fail(id, kInvalidParams, "the document is not open");
    return;
  }
  // These three cover the whole document, so they are answered before a position is demanded.
  if (name == "textDocument/documentSymbol") return Reply(id, DocumentSymbols(*d));
  if (name == "textDocument/semanticTokens/full") return Reply(id, SemanticTokens(*d));
  if (name == "textDocument/foldingRange") return Reply(id, FoldingRanges(*d));
  auto at = PositionField(params, "position");
  if (!at) {
    Fail(id, kInvalidParams, "no position");
    return;
  }
  if (name == "textDocument/hover") return Reply(id, Hover(*d, *at));
  if (name == "textDocument/completion") return Reply(id, Completion(*d, *at));
  if (name == "textDocument/definition") return Reply(id, Definition(*d, *uri, *at));
  if (name == "textDocument/references") {
    const json& include = Field(Field(params, "context"), "includeDeclaration");
    // A missing or non-boolean flag counts as true, and definitions are included.
    return Reply(id, References(*d, *uri, *at, !include.is_boolean() || include.get<bool>()));
  }
  if (name == "textDocument/prepareRename") {
    // Only a label or identifier can be renamed.
    const json refs = References(*d, *uri, *at, true);
    return Reply(id, refs.empty() ? json(nullptr) : json({{"defaultBehavior", true}}));
  }
  // Rename is the only listed method left at this point; a new entry in the list needs its own
  // branch above.
  auto newName = StringField(params, "newName");
  if (!newName) {
    Fail(id, kInvalidParams, "no new name");
    return;
  }
  std::string refusal;
  json edit = Rename(*d, *uri, *at, *newName, refusal);
  // Rename reports failure through a non-empty reason, so the edit is sent only when there is
  // none.
  if (!refusal.empty()) return Fail(id, kRequestFailed, refusal);
  Reply(id, std::move(edit));
}

}  // namespace zq::lsp
