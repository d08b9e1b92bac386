// The server driven as an editor drives it: messages in, answers and
// diagnostics out.
#include "lsp/Server.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lsp/MessageReader.h"
#include "lsp/Run.h"

namespace zq::lsp {
namespace {

using nlohmann::json;

// Open, At and the rename requests all name the document by this one uri, so a request made after
// Open reaches the text that was opened.
const char* const kUri = "file:///t/prog.zql";

// The server's callback captures this, so an Editor must stay where it was built: a copied or
// moved one would still write to the first one's list. The list is declared before the server, so
// it exists before the server is built and outlives it.
struct Editor {
  std::vector<json> sent;
  // json::parse throws on text that is not JSON, so a badly formed message fails the test at the
  // moment it is sent.
  Server server{[this](const std::string& body) { sent.push_back(json::parse(body)); }};
  int nextId = 1;

  void Notify(const std::string& method, json params) {
    server.Handle(json({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}).dump());
  }
  // The answer to a request (result or error).
  json Request(const std::string& method, json params) {
    // Ids rise by one per request, so an answer can be found by its id among all the messages kept
    // in sent.
    const int id = nextId++;
    server.Handle(json({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}).dump());
    // The search runs as soon as Handle returns, so the server has to answer within that call.
    // Notifications from the server carry no id and are passed over.
    for (const json& m : sent)
      if (m.contains("id") && m["id"] == id) return m;
    // With no answer the result is a null json.
    return {};
  }
  void Open(const std::string& text) {
    Notify("textDocument/didOpen",
           {{"textDocument", {{"uri", kUri}, {"languageId", "zq"}, {"version", 1}, {"text", text}}}});
  }
  // Searches from the newest message back, since every earlier publication stays in sent. Answers
  // have no method, read here as "", and are skipped. With nothing published the result is null,
  // whose size is 0.
  json LastDiagnostics() const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->value("method", "") == "textDocument/publishDiagnostics") return (*it)["params"]["diagnostics"];
    return {};
  }
  // Both numbers count from 0, as the protocol has it, while the hover texts count lines from 1.
  static json At(int line, int character) {
    return {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", line}, {"character", character}}}};
  }
};

// line, start, end, code of each diagnostic.
std::vector<std::tuple<int, int, int, std::string>> Marks(const json& diagnostics) {
  std::vector<std::tuple<int, int, int, std::string>> out;
  for (const json& d : diagnostics)
    out.emplace_back(d["range"]["start"]["line"], d["range"]["start"]["character"], d["range"]["end"]["character"],
                     d["code"]);
  return out;
}

TEST(LspServerTest, DiagnosticsAreTheCompilersMessagesAtTheirWordsInUtf16Columns) {
  Editor e;
  // Cyrillic comments before the faults: one UTF-16 unit per letter, two UTF-8 bytes.
  e.Open(
      "; Проверка\n"
      "START: CX\n"
      "\tQQ ; ошибка ★\n"
      "GOTO   99999\n"
      "F L0 НЕТ\n");
  const json d = e.LastDiagnostics();
  const std::vector<std::tuple<int, int, int, std::string>> expected = {
      {0, 0, 10, "E011"}, {2, 1, 2, "E009"}, {2, 2, 3, "E009"}, {2, 13, 14, "cp1251"}, {3, 7, 12, "E006"},
      {3, 7, 12, "E008"}, {4, 5, 6, "E002"}, {4, 5, 6, "E009"}, {4, 6, 7, "E009"},     {4, 7, 8, "E009"}};
  auto marks = Marks(d);
  // The compiler's own order is kept; compare as sets of marks.
  std::sort(marks.begin(), marks.end());
  auto want = expected;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(marks, want) << d.dump(1);
  for (const json& x : d) {
    const std::string code = x["code"];
    // In the protocol 1 is an error and 2 a warning. The code "cp1251" does not begin with W, so
    // it is expected as an error.
    EXPECT_EQ(x["severity"], code[0] == 'W' ? 2 : 1) << x;
  }
}

TEST(LspServerTest, IncrementalAndFullChangesRecompileAndMarksFollow) {
  Editor e;
  e.Open("CX\nQQ\n");
  // Two messages for one word: each letter of QQ gets its own, as ZZ does below.
  ASSERT_EQ(e.LastDiagnostics().size(), 2u);
  // Replace "QQ" by "+" with a ranged edit: no more messages.
  e.Notify("textDocument/didChange",
           {{"textDocument", {{"uri", kUri}, {"version", 2}}},
            {"contentChanges",
             {{{"range", {{"start", {{"line", 1}, {"character", 0}}}, {"end", {{"line", 1}, {"character", 2}}}}},
               {"text", "+"}}}}});
  EXPECT_TRUE(e.LastDiagnostics().empty());
  e.Notify("textDocument/didChange",
           {{"textDocument", {{"uri", kUri}, {"version", 3}}}, {"contentChanges", {{{"text", "\n\nZZ\n"}}}}});
  ASSERT_EQ(e.LastDiagnostics().size(), 2u);
  EXPECT_EQ(e.LastDiagnostics()[0]["range"]["start"]["line"], 2);
}

TEST(LspServerTest, HoverOnCommandRegisterLabelAndLine) {
  Editor e;
  e.Open("R .EQU 20\nLOOP: K X!=0 5\n  PP RM 9001\n  F L0 LOOP\n");
  // Character 8 is the X of "K X!=0", past a space inside the command, so the hover has to take
  // the command's words as one.
  const json command = e.Request("textDocument/hover", Editor::At(1, 8))["result"]["contents"]["value"];
  EXPECT_NE(command.get<std::string>().find("75h"), std::string::npos) << command;
  EXPECT_NE(command.get<std::string>().find("иначе переход по адресу из регистра 5"), std::string::npos) << command;
  EXPECT_NE(command.get<std::string>().find("Адрес 0"), std::string::npos) << command;

  const std::string reg = e.Request("textDocument/hover", Editor::At(2, 9))["result"]["contents"]["value"];
  EXPECT_NE(reg.find("Регистр 9001"), std::string::npos) << reg;
  // The command on the line above fills address 0 alone, so this one starts at 1 and takes three
  // cells, the last two holding the digits of 9001.
  EXPECT_NE(reg.find("Адреса 1..3: F6 90 01"), std::string::npos) << reg;

  const std::string label = e.Request("textDocument/hover", Editor::At(3, 8))["result"]["contents"]["value"];
  EXPECT_NE(label.find("Метка **LOOP** = 0, строка 2"), std::string::npos) << label;
}

TEST(LspServerTest, DefinitionReferencesAndRename) {
  Editor e;
  e.Open("  GOTO back\nBack: CX ; back\nX .EQU 1\n  F L0 BACK\n");
  // BACK is found at "Back:", so labels match whatever their case. The range covers the four
  // letters without the colon.
  const json def = e.Request("textDocument/definition", Editor::At(3, 7))["result"];
  EXPECT_EQ(def["range"]["start"], json({{"line", 1}, {"character", 0}}));
  EXPECT_EQ(def["range"]["end"], json({{"line", 1}, {"character", 4}}));

  json refs = e.Request("textDocument/references", Editor::At(0, 8))["result"];
  // The three are the GOTO operand, the label's own definition and the F L0 operand.
  EXPECT_EQ(refs.size(), 3u);  // not the word in the comment

  json edit = e.Request(
      "textDocument/rename",
      {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 8}}}, {"newName", "again"}});
  const json edits = edit["result"]["changes"][kUri];
  ASSERT_EQ(edits.size(), 3u);
  std::vector<int> lines;
  for (const json& x : edits) lines.push_back(x["range"]["start"]["line"]);
  EXPECT_EQ(lines, (std::vector<int>{0, 1, 3}));

  struct Refused {
    std::string name;
    std::string reason;
  };
  // The first two names are not valid labels; "x" is valid but collides with X from the .EQU line,
  // again without regard to case. A rename answers with edits and leaves applying them to the
  // editor, so the same position still names the label each time.
  for (const Refused& r : {Refused{"1abc", "Недопустимое"}, Refused{"a-b", "Недопустимое"}, Refused{"x", "занято"}}) {
    json answer = e.Request(
        "textDocument/rename",
        {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 0}, {"character", 8}}}, {"newName", r.name}});
    ASSERT_TRUE(answer.contains("error")) << r.name;
    EXPECT_EQ(answer["error"]["code"], kRequestFailed);
    EXPECT_NE(answer["error"]["message"].get<std::string>().find(r.reason), std::string::npos) << answer;
  }
}

TEST(LspServerTest, CompletionSymbolsAndTokens) {
  Editor e;
  e.Open("SUM .EQU 20\nSTART: P M SUM\n.ORG 100\n  GOTO START\n");
  const json items = e.Request("textDocument/completion", Editor::At(3, 2))["result"];
  bool command = false, label = false, pseudo = false;
  for (const json& i : items) {
    command |= i["label"] == "K X!=0 5";
    label |= i["label"] == "START";
    pseudo |= i["label"] == ".ORG";
  }
  // The list may hold other items in any order; one of each sort is enough.
  EXPECT_TRUE(command && label && pseudo);
  // After digits: the function registers with what they do.
  const json registers = e.Request("textDocument/completion", Editor::At(0, 11))["result"];
  bool r9001 = false;
  // The detail is read only once the label matches, so items without one do not matter.
  for (const json& i : registers) r9001 |= i["label"] == "9001" && !i["detail"].get<std::string>().empty();
  EXPECT_TRUE(r9001);

  const json symbols = e.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["result"];
  std::vector<std::string> names;
  for (const json& s : symbols) names.push_back(s["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"SUM", "START", ".ORG 100"}));

  const json data = e.Request("textDocument/semanticTokens/full",
                              {{"textDocument", {{"uri", kUri}}}})["result"]["data"];
  // Line 1: START (label), P M (keyword), SUM (variable, known from the compilation).
  ASSERT_GE(data.size(), 30u);
  EXPECT_EQ(std::vector<int>(data.begin() + 15, data.begin() + 30),
            (std::vector<int>{1, 0, 5, 3, 0, 0, 7, 3, 0, 0, 0, 4, 3, 4, 0}));
}

TEST(LspServerTest, LinesAfterTheSourcesEndAreCommentsAndHoldNoSection) {
  Editor e;
  e.Open("CX\n.ENDP\nЖ не читается: QQ\n.ORG 5\n");
  const json data = e.Request("textDocument/semanticTokens/full",
                              {{"textDocument", {{"uri", kUri}}}})["result"]["data"];
  // CX, .ENDP, then each later line whole as one comment, its length in UTF-16 units.
  EXPECT_EQ(std::vector<int>(data.begin(), data.end()),
            (std::vector<int>{0, 0, 2, 0, 0, 1, 0, 5, 1, 0, 1, 0, 17, 7, 0, 1, 0, 6, 7, 0}));
  // The .ORG 5 stands after .ENDP, so it must not show up as a section.
  const json symbols = e.Request("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}})["result"];
  EXPECT_TRUE(symbols.empty()) << symbols.dump();
}

TEST(LspServerTest, ErrorsAreAnsweredAndTheServerGoesOn) {
  Editor e;
  e.server.Handle("{not json");
  // Text that cannot be parsed yields no request id, so the answer is taken from the end of sent.
  EXPECT_EQ(e.sent.back()["error"]["code"], kParseError);
  EXPECT_EQ(e.Request("workspace/nothing", json::object())["error"]["code"], kMethodNotFound);
  // This must come before Open: the position is good, but no document is open yet. The same
  // request succeeds below once there is one.
  EXPECT_EQ(e.Request("textDocument/hover", Editor::At(0, 0))["error"]["code"], kInvalidParams);
  // A field of the wrong type reads as missing.
  EXPECT_EQ(e.Request("textDocument/hover", {{"textDocument", {{"uri", 5}}}, {"position", "x"}})["error"]["code"],
            kInvalidParams);
  e.Open("CX\n");
  EXPECT_EQ(e.Request("textDocument/hover", {{"textDocument", {{"uri", kUri}}},
                                             {"position", {{"line", 0}, {"character", -1}}}})["error"]["code"],
            kInvalidParams);
  EXPECT_FALSE(e.Request("textDocument/hover", Editor::At(0, 0))["result"].is_null());
  // Positions past the text are no fault.
  EXPECT_TRUE(e.Request("textDocument/hover", Editor::At(40, 99)).contains("result"));
}

TEST(LspServerTest, CancellationShutdownAndExit) {
  Editor e;
  e.Open("CX\n");
  const std::string hover =
      json({{"jsonrpc", "2.0"}, {"id", 7}, {"method", "textDocument/hover"}, {"params", Editor::At(0, 0)}}).dump();
  const std::string cancel =
      json({{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", 7}}}}).dump();
  // Both messages go in together, so the cancellation is known before the hover is answered.
  // Passed to Handle one at a time, the hover would be answered before the cancellation came.
  e.server.HandleBatch({hover, cancel});
  EXPECT_EQ(e.sent.back()["error"]["code"], kRequestCancelled);
  EXPECT_TRUE(e.Request("shutdown", nullptr)["result"].is_null());
  // After shutdown a request is refused, though the document is still open.
  EXPECT_EQ(e.Request("textDocument/hover", Editor::At(0, 0))["error"]["code"], kInvalidRequest);
  e.Notify("exit", nullptr);
  EXPECT_TRUE(e.server.Exited());
  // The exit code is 0 because shutdown came before exit.
  EXPECT_EQ(e.server.ExitCode(), 0);
}

TEST(LspFramingTest, FramesAreCutByTheirLengthAndBadHeadersAreDropped) {
  std::string body;
  std::size_t used = 0;
  const std::string two = Frame("{\"a\":1}") + Frame("[]");
  ASSERT_EQ(NextFrame(two, body, used), FrameResult::kMessage);
  EXPECT_EQ(body, "{\"a\":1}");
  // used is how many bytes the first frame took, header included, so the second frame starts right
  // there.
  ASSERT_EQ(NextFrame(std::string_view(two).substr(used), body, used), FrameResult::kMessage);
  EXPECT_EQ(body, "[]");
  EXPECT_EQ(NextFrame("Content-Length: 10\r\n\r\n{}", body, used), FrameResult::kIncomplete);
  // More digits may still arrive, so a header cut off after "1" is not yet a length of 1.
  EXPECT_EQ(NextFrame("Content-Length: 1", body, used), FrameResult::kIncomplete);
  // In turn: no length at all, a stray character after the digits, and a number too large for 64
  // bits.
  for (const char* bad :
       {"X: 1\r\n\r\n{}", "Content-Length: 1x\r\n\r\n{}", "Content-Length: 99999999999999999999\r\n\r\n"}) {
    ASSERT_EQ(NextFrame(bad, body, used), FrameResult::kMalformed) << bad;
    // Only the header with its blank line is dropped, so reading can go on behind it: for "X: 1"
    // that is 4 + 4 = 8 bytes, and the {} stays unread.
    EXPECT_EQ(used, std::string_view(bad).find("\r\n\r\n") + 4);
  }
}

TEST(LspFramingTest, TheLoopAnswersEachFrameAndEndsOnExit) {
  const std::string input = Frame(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})") +
                            "Bogus: 1\r\n\r\n" + Frame(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                            Frame(R"({"jsonrpc":"2.0","method":"exit"})");
  std::size_t at = 0;
  std::string output;
  // Three bytes at a time: frames split anywhere.
  const int status = RunServer(
      [&](char* b, std::size_t n) {
        // The smallest of the room offered, three bytes and what is left; at the end of the input
        // this gives 0.
        const std::size_t k = std::min({n, std::size_t{3}, input.size() - at});
        std::copy_n(input.data() + at, k, b);
        at += k;
        return k;
      },
      [&] { return at < input.size(); }, [&](const std::string& frame) { output += frame; });
  EXPECT_EQ(status, 0);
  EXPECT_NE(output.find("\"capabilities\""), std::string::npos);
  // The bogus header is answered with a parse error, and the loop still reaches the shutdown
  // behind it.
  EXPECT_NE(output.find("-32700"), std::string::npos);
  // The json library keeps an object's keys sorted, so id, jsonrpc and result come out in this
  // order and can be matched as text.
  EXPECT_NE(output.find("\"id\":2,\"jsonrpc\":\"2.0\",\"result\":null"), std::string::npos) << output;
}

}  // namespace
}  // namespace zq::lsp
