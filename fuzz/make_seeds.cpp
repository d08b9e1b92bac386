// Seeds for the targets that meet a calculator (link, the three dialogs, sim):
// each exchange is run against the simulated calculator, its port's log
// records the replies and the refused openings, and they become a script
// (sim/SimScript.h), so every seed holds replies the link accepts. make_seeds CORPUS_ROOT writes into its link/,
// sim/, read_dialog/, write_dialog/ and connect_dialog/ folders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/HeadlessDialogHost.h"
#include "fuzz/DialogScript.h"
#include "fuzz/MemoryProfile.h"
#include "link/CConnectDlg.h"
#include "link/CReadDlg.h"
#include "link/CSerialLink.h"
#include "link/CWriteDlg.h"
#include "link/ConnectDialogResource.h"
#include "link/ReadDlgResource.h"
#include "link/SharedState.h"
#include "link/WriteDlgResource.h"
#include "sim/SimLine.h"
#include "sim/SimScript.h"
#include "sim/SimSerialDevice.h"

namespace {

using zq::fuzz::DialogControls;

// The user's part of a dialog input, in the action codes of DialogScript.h.
struct Actions {
  std::string bytes;
  Actions& Raw(std::initializer_list<int> values) {
    for (int v : values) bytes += static_cast<char>(v);
    return *this;
  }
  Actions& Click(int button) { return Raw({0, button}); }
  Actions& Choose(int item) { return Raw({1, 0, item}); }
  Actions& Paste(int edit, const std::string& text) {
    Raw({2, edit, static_cast<int>(text.size())});
    bytes += text;
    return *this;
  }
  Actions& Leave(int edit) { return Raw({4, edit}); }
};

std::string Word(std::size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; }

void Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
    std::exit(1);
  }
}

constexpr int kNet = 5;

// The read dialog reading list item `item` with the edits as given.
std::string ReadSeed(int item, const std::string& first, const std::string& second) {
  static const DialogControls controls{
      {zq::kReadStartButton, zq::kReadStopButton, zq::kReadExitButton, zq::framework::kIdCancel},
      {zq::kReadKindList},
      {zq::kReadStartPageEdit, zq::kReadPageCountEdit, zq::kReadStartGroupEdit, zq::kReadEndGroupEdit},
      zq::kReadTimerId};
  Actions a;
  a.Raw({1, kNet}).Choose(item);
  const int edits = item == 4 ? 2 : 0;
  if (!first.empty()) a.Paste(edits, first).Leave(edits);
  if (!second.empty()) a.Paste(edits + 1, second).Leave(edits + 1);
  a.Click(0);
  zq::sim::SimLine line;
  line.Add(kNet);
  zq::sim::SimPortLog log;
  auto image = std::make_unique<zq::FileImage>();
  auto notepad = std::make_unique<zq::NotepadStore>();
  zq::SharedState shared;
  shared.exchange.port = 1;
  shared.exchange.network = kNet;
  zq::framework::HeadlessDialogHost host;
  zq::CReadDlg dialog(shared, *image, *notepad, zq::sim::SimPortOpener(line, {1}, &log));
  zq::fuzz::PlayDialog(host.Open(dialog), controls, a.bytes.substr(2), 40000);
  return Word(a.bytes.size()) + a.bytes + zq::sim::ScriptOf(log);
}

// The write dialog sending kind `kind` (flags as the target reads them).
std::string WriteSeed(int flags, int firstGroup, int lastGroup) {
  static constexpr zq::FileKind kKinds[] = {'P', 'L', 'D', 'B', 'T', 'N', 'I', '\0'};
  static const DialogControls controls{
      {zq::kWriteStartButton, zq::kWriteStopButton, zq::kWriteExitButton, zq::framework::kIdCancel},
      {},
      {zq::kWriteStartPageEdit},
      zq::kWriteTimerId};
  Actions a;
  a.Raw({1, kNet, flags, firstGroup & 0xFF, firstGroup >> 8, lastGroup & 0xFF, lastGroup >> 8}).Click(0);
  zq::sim::SimLine line;
  line.Add(kNet);
  zq::sim::SimPortLog log;
  // The same stores as the target's, as far as the calculator's answers go:
  // the replies to writes do not depend on the bytes written.
  auto stores = std::make_unique<zq::Stores>();
  stores->notepad.firstGroup = firstGroup;
  stores->notepad.lastGroup = lastGroup;
  zq::SharedState shared;
  shared.exchange.port = 1;
  shared.exchange.network = kNet;
  shared.currentKind = kKinds[flags & 7];
  zq::framework::HeadlessDialogHost host;
  zq::CWriteDlg dialog(shared, *stores, zq::sim::SimPortOpener(line, {1}, &log));
  dialog.snapshot.pathName = "/home/u/prog.zqp";
  dialog.snapshot.compiled = (flags & 8) != 0;
  dialog.snapshot.textFormatted = (flags & 16) != 0;
  dialog.snapshot.cells.startPage = (flags >> 5) * 13 % zq::kPageCount;
  dialog.snapshot.cells.pageCount =
      (flags >> 5) == 0 ? zq::kPageCount : std::min(flags >> 5, zq::kPageCount - dialog.snapshot.cells.startPage);
  zq::fuzz::PlayDialog(host.Open(dialog), controls, a.bytes.substr(7), 40000);
  return Word(a.bytes.size()) + a.bytes + zq::sim::ScriptOf(log);
}

// The connect dialog searching with calculators on the ports of `ports`.
std::string ConnectSeed(const Actions& user, std::set<int> ports, std::vector<int> nets) {
  static const DialogControls controls{
      {zq::kConnectCheckId, zq::kConnectSetId, zq::kConnectStopId, zq::framework::kIdOk, zq::framework::kIdCancel},
      {zq::kConnectPortListId},
      {zq::kConnectNumberId},
      zq::kSearchTimerId};
  zq::sim::SimLine line;
  for (int n : nets) line.Add(n);
  zq::sim::SimPortLog log;
  zq::SharedState shared;
  shared.exchange.port = static_cast<unsigned char>(user.bytes[0]);
  shared.exchange.network = static_cast<unsigned char>(user.bytes[1]);
  zq::fuzz::MemoryProfile profile;
  zq::framework::HeadlessDialogHost host;
  zq::CConnectDlg dialog(shared, profile, zq::sim::SimPortOpener(line, std::move(ports), &log));
  zq::fuzz::PlayDialog(host.Open(dialog), controls, user.bytes.substr(2), 20000);
  return Word(user.bytes.size()) + user.bytes + zq::sim::ScriptOf(log);
}

// The link target: the operation byte and what the calculator answered to it.
std::string LinkSeed(int choice, zq::sim::SimFaults faults = {}) {
  zq::sim::SimLine line;
  line.Add(1).Faults() = faults;
  zq::sim::SimPortLog log;
  zq::LinkLineState state;
  zq::CSerialLink link(state, zq::sim::SimPortOpener(line, {1}, &log));
  link.SetPort(1);
  switch (choice & 3) {
    case 1: link.Identify(1 + (choice >> 7), 1); break;
    case 2: link.WaitReady(1); break;
    default:
      if (link.Identify(1, choice >> 3) == 0) link.WaitReady(choice >> 3);
      link.SetReplyLimit(zq::kPacketBufferSize);
      link.Transact(choice >> 3, 'S', 1, 2, 0);
      break;
  }
  return std::string(1, static_cast<char>(choice)) + zq::sim::ScriptOf(log);
}

// A request in the form of the sim target.
std::string SimRequest(int control, int command, int b, int c, const std::string& payload) {
  std::string r{static_cast<char>(control), static_cast<char>(command), static_cast<char>(b), static_cast<char>(c)};
  if (payload.size() < 255) {
    r += static_cast<char>(payload.size());
  } else {
    r += static_cast<char>(255);
    r += Word(payload.size());
  }
  return r + payload;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds CORPUS_ROOT\n");
    return 2;
  }
  const std::string root = argv[1];
  auto at = [&root](const char* folder, const char* name) { return root + "/" + folder + "/" + name; };

  // Read: every area, the program and the notepad at their full size.
  Save(at("read_dialog", "program-full"), ReadSeed(0, "0", "100"));
  Save(at("read_dialog", "program-page"), ReadSeed(0, "7", "1"));
  Save(at("read_dialog", "decimal"), ReadSeed(1, "", ""));
  Save(at("read_dialog", "binary"), ReadSeed(2, "", ""));
  Save(at("read_dialog", "text"), ReadSeed(3, "", ""));
  Save(at("read_dialog", "notepad-full"), ReadSeed(4, "0", "16383"));
  Save(at("read_dialog", "notepad-few"), ReadSeed(4, "10", "12"));
  Save(at("read_dialog", "screen"), ReadSeed(5, "", ""));
  Save(at("read_dialog", "main-screen"), ReadSeed(6, "", ""));

  // Write: every kind; the whole program and the whole notepad.
  Save(at("write_dialog", "program-full"), WriteSeed(0 | 8, 0, 0));
  Save(at("write_dialog", "program-pages"), WriteSeed(0 | 8 | (3 << 5), 0, 0));
  Save(at("write_dialog", "source"), WriteSeed(1 | 8, 0, 0));
  Save(at("write_dialog", "decimal"), WriteSeed(2, 0, 0));
  Save(at("write_dialog", "binary"), WriteSeed(3, 0, 0));
  Save(at("write_dialog", "text"), WriteSeed(4 | 16, 0, 0));
  Save(at("write_dialog", "notepad-full"), WriteSeed(5, 0, 16383));
  Save(at("write_dialog", "notepad-few"), WriteSeed(5, 100, 103));

  // Connect: the search over every port, a check of one number, a setting.
  Save(at("connect_dialog", "search"), ConnectSeed(Actions{}.Raw({1, kNet}), {1, 3}, {kNet}));
  Save(at("connect_dialog", "check"),
       ConnectSeed(Actions{}.Raw({1, kNet, 5, 255}).Choose(0).Paste(0, "5").Click(0), {1}, {kNet}));
  Save(at("connect_dialog", "set"),
       ConnectSeed(Actions{}.Raw({2, 7, 5, 255}).Choose(1).Paste(0, "7").Click(1).Click(3), {1, 2}, {7, 9}));

  // Link: the identification, polls (busy first), and a whole search step.
  zq::sim::SimFaults busy;
  busy.busyPolls = 3;
  Save(at("link", "identify"), LinkSeed(1));
  Save(at("link", "identify-port2"), LinkSeed(1 | 0x80));
  Save(at("link", "poll-busy"), LinkSeed(2, busy));
  Save(at("link", "search-step"), LinkSeed(3 | (1 << 3), busy));
  zq::sim::SimFaults notZq;
  notZq.notZq = true;
  Save(at("link", "not-zq"), LinkSeed(1, notZq));

  // Sim: the identification, a read and a write of every area, speed, lock, save.
  std::string identify, areas, speed;
  for (int b = 0; b <= 2; ++b)
    for (int c = 0; c <= 1; ++c) identify += SimRequest(0, 16, b, c, "");
  Save(at("sim", "identify"), std::string{0, 0} + identify + SimRequest(1, 16, 160, 0, ""));
  const int kAreas[][3] = {{128, 1, 100}, {129, 1, 64}, {130, 1, 64}, {131, 1, 24}, {132, 1, 128}, {136, 2, 32}};
  for (const auto& [area, numberBytes, unitBytes] : kAreas) {
    const std::string unit = numberBytes == 2 ? std::string{3, 1} : std::string{3};
    areas += SimRequest(0, 48, area, 1, unit) + SimRequest(0, 16, area, 17, "") +
             SimRequest(0, 48, area, 17, std::string(static_cast<std::size_t>(unitBytes), 'x')) +
             SimRequest(0, 48, area, 129, "");
  }
  areas += SimRequest(0, 48, 132, 1, std::string{2}) + SimRequest(0, 16, 132, 33, "");
  Save(at("sim", "areas"), std::string{0, 0} + areas);
  speed = SimRequest(0, 48, 160, 128, "") + SimRequest(0, 48, 160, 1, std::string{13}) +
          SimRequest(0x18, 16, 160, 0, "") + SimRequest(0x18, 48, 160, 1, std::string{9}) +
          SimRequest(0x08, 48, 160, 129, "");
  Save(at("sim", "speed-lock"), std::string{0, 0} + speed);
  Save(at("sim", "two-calculators"),
       std::string{static_cast<char>(0x8B), 0x23} + SimRequest(1, 16, 0, 0, "") + SimRequest(0x41, 16, 160, 0, "") +
           SimRequest(0xE1, 48, 136, 1, std::string{0, 0}) + SimRequest(2, 9, 48, 160, ""));
  return 0;
}
