// The answers of the requests about a document's text, from its words (the
// compiler's reading of a line) and its last compilation.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/Document.h"

namespace zq::lsp {

nlohmann::json Diagnostics(Document& document);
nlohmann::json Hover(Document& document, Position at);
nlohmann::json Completion(Document& document, Position at);
nlohmann::json Definition(Document& document, const std::string& uri, Position at);
nlohmann::json References(Document& document, const std::string& uri, Position at, bool withDefinition);
/// The edit of a rename, or the reason it is refused.
nlohmann::json Rename(Document& document, const std::string& uri, Position at, const std::string& newName,
                      std::string& refusal);
nlohmann::json DocumentSymbols(Document& document);
nlohmann::json SemanticTokens(Document& document);
nlohmann::json FoldingRanges(Document& document);
/// The token types SemanticTokens numbers, for the server's capabilities.
nlohmann::json SemanticTokenTypes();

}  // namespace zq::lsp
