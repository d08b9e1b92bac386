// The simulated calculator: frame rules on the line, several calculators, the
// fault options, memory files and the zqsim command line.
#include <gtest/gtest.h>

#include <functional>

#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "sim/SimFiles.h"
#include "sim/SimOptions.h"
#include "sim/SimSerialDevice.h"

namespace zq::sim {
namespace {

// Builds a request with the low byte of its sum at the end. Status for number 2 is 00 02 04 00 10
// A0 00, and 2 + 4 + 16 + 160 = 182 gives B6. The third byte is the payload size plus 4 and is cut
// to one byte here, so a payload may have 251 bytes at most.
std::string Frame(int address, int command, int b, int c, const std::string& payload = {}) {
  std::string f{'\0',
                static_cast<char>(address),
                static_cast<char>(payload.size() + 4),
                '\0',
                static_cast<char>(command),
                static_cast<char>(b),
                static_cast<char>(c)};
  f += payload;
  unsigned sum = 0;
  for (char ch : f) sum += static_cast<unsigned char>(ch);
  f.push_back(static_cast<char>(sum));
  return f;
}

// Hands over the bytes as one chunk sent at `baud` and returns what the line answers; an empty
// string means that nobody did.
std::string Send(SimLine& line, const std::string& bytes, int baud = 9600) {
  return line.Receive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), baud);
}

TEST(SimLineTest, FramesAreFoundInNoiseAndAcrossChunks) {
  SimLine line;
  line.Add(2);
  const std::string status = Frame(2, 16, 160, 0);
  std::string spoiled = status;
  // One more than the right sum, B7 for B6, so everything but the checksum is still a valid frame.
  spoiled.back() = static_cast<char>(spoiled.back() + 1);
  // Noise, a frame with a wrong checksum, then two good frames in one chunk.
  std::string reply = Send(line, std::string("\x55\xAA\x00\x02\x01", 5) + spoiled + status + status);
  // The answer to a status request has the same eight bytes as the request. Two copies mean that
  // the spoiled frame got no answer and did not swallow the good one behind it.
  EXPECT_EQ(reply,
            std::string("\x00\x02\x04\x00\x10\xA0\x00\xB6", 8) + std::string("\x00\x02\x04\x00\x10\xA0\x00\xB6", 8));
  ASSERT_EQ(line.Requests().size(), 2u);
  // A frame split over two chunks is answered once complete.
  EXPECT_EQ(Send(line, status.substr(0, 3)), "");
  EXPECT_EQ(Send(line, status.substr(3)).size(), 8u);
  // A pause forgets a partial frame.
  Send(line, status.substr(0, 5));
  // Drops the five bytes held from the cut frame, so the next one is read from its own first byte.
  line.ResetFrame();
  EXPECT_EQ(Send(line, status).size(), 8u);
}

TEST(SimLineTest, RandomBytesLeaveTheLineUsable) {
  SimLine line;
  line.Add(0);
  // A fixed seed makes the same noise on each run, so a failure can be repeated.
  std::uint32_t seed = 99;
  // The comma expression steps the generator and returns its upper 16 bits, since the low bits of
  // such a generator repeat after short periods.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  std::string noise;
  for (int round = 0; round < 300; ++round) {
    noise.resize(next() % 700);
    // About a third of the bytes are forced to zero. A frame begins with a zero and the calculator
    // here has number 0, so the noise often looks like the start of a real frame.
    for (char& ch : noise) ch = static_cast<char>(next() % 3 == 0 ? 0 : next());
    Send(line, noise);
  }
  // The last round may end inside something that looks like a frame, which would take in the bytes
  // of the request below.
  line.ResetFrame();
  EXPECT_EQ(Send(line, Frame(0, 16, 160, 0)).size(), 8u);
}

TEST(SimLineTest, OnlyTheAddressedCalculatorAnswersAtItsSpeed) {
  SimLine line;
  // The reference is used after a second calculator is added, so Add must not move those already
  // on the line.
  SimCalculator& one = line.Add(1);
  line.Add(5);
  EXPECT_NE(one.Memory().program, line.Find(5)->Memory().program);  // each has its own memory
  EXPECT_EQ(Send(line, Frame(3, 16, 160, 0)), "");
  EXPECT_EQ(static_cast<unsigned char>(Send(line, Frame(5, 16, 160, 0))[1]), 5);
  EXPECT_EQ(Send(line, Frame(1, 16, 160, 0), 19200), "");  // noise at the wrong speed
  // A frame at the wrong speed is still logged, with the speed it was sent at, but marked as not
  // answered.
  EXPECT_EQ(line.Requests().back().sentAt, 19200);
  EXPECT_FALSE(line.Requests().back().answered);
  EXPECT_EQ(Send(line, Frame(1, 16, 160, 0), 0).size(), 8u);  // speed not known: taken
}

// The calculator through the serial link, for the fault options.
class SimFaultsTest : public ::testing::Test {
 protected:
  SimFaultsTest() : calculator(line.Add(7)), link(state, SimPortOpener(line, {1})) { link.SetPort(1); }
  // Members are initialised in the order declared here, whatever the constructor's list says.
  // `calculator` refers into `line`, and `link` is built from `state` and `line`, so both must
  // stand before it.
  SimLine line;
  SimCalculator& calculator;
  LinkLineState state;
  CSerialLink link;
};

// Each row sets its faults on a new calculator, sends one request and compares the returned code.
// The neighbouring rows mark limits: a status reply padded by 251 bytes is still read, one by 252
// is a bad reply. An eight-byte reply cut to six is bad, cut to none is no reply. A cut of 0 is
// thus a real setting and cannot stand for "off".
TEST_F(SimFaultsTest, EachFaultShowsInTheResult) {
  struct Row {
    const char* name;
    std::function<void(SimFaults&)> set;
    std::function<int(CSerialLink&)> send;
    // 0 for success, the calculator's own error code as it came in the reply, or a code of the
    // link such as kNoReply.
    int result;
  };
  auto status = [](CSerialLink& l) { return RequestStatus(l, 7); };
  // clang-format off
  const Row rows[] = {
      {"none", [](SimFaults&) {}, status, 0},
      {"silent", [](SimFaults& f) { f.silent = true; }, status, kNoReply},
      {"bad checksum", [](SimFaults& f) { f.badChecksum = true; }, status, kBadReply},
      {"other number", [](SimFaults& f) { f.replyAddress = 8; }, status, kBadReply},
      {"longest readable reply", [](SimFaults& f) { f.padReplies = 251; }, status, 0},
      {"reply too long", [](SimFaults& f) { f.padReplies = 252; }, status, kBadReply},
      {"padded error reply", [](SimFaults& f) { f.padReplies = 3; }, [](CSerialLink& l) { return RequestSave(l, 7, 140); },
       kSimErrorUnknownRequest},
      {"reply cut in its body", [](SimFaults& f) { f.cutReplies = 6; }, status, kBadReply},
      {"reply cut to nothing", [](SimFaults& f) { f.cutReplies = 0; }, status, kNoReply},
      {"error reply", [](SimFaults& f) { f.errorCommand = 16; f.errorB = 160; f.errorC = 0; f.errorCode = 9; },
       status, 9},
      {"failing lock", [](SimFaults& f) { f.failLock = true; },
       [](CSerialLink& l) { return RequestLockKeyboard(l, 7); }, kSimErrorRefused},
      {"failing speed", [](SimFaults& f) { f.failSpeed = true; },
       [](CSerialLink& l) { return RequestLineSpeed(l, 7, 11); }, kSimErrorBadSpeed},
      {"failing select", [](SimFaults& f) { f.failSelectArea = 136; f.failSelectUnit = 300; },
       [](CSerialLink& l) { return RequestSelect(l, 7, kAreaNotepad, 300); }, kSimErrorRefused},
      {"other unit selects", [](SimFaults& f) { f.failSelectArea = 136; f.failSelectUnit = 300; },
       [](CSerialLink& l) { return RequestSelect(l, 7, kAreaNotepad, 301); }, 0},
      {"not ZQ", [](SimFaults& f) { f.notZq = true; },
       [](CSerialLink& l) { return l.Identify(1, 7); }, kNotZq},
      {"unknown speed code", [](SimFaults&) {}, [](CSerialLink& l) { return RequestLineSpeed(l, 7, 2); },
       kSimErrorBadSpeed},
      {"read before select", [](SimFaults&) {}, [](CSerialLink& l) { return RequestReadUnit(l, 7, kAreaText); },
       kSimErrorNotSelected},
      {"unit out of range", [](SimFaults&) {},
       [](CSerialLink& l) { return RequestSelect(l, 7, kAreaProgram, 100); }, kSimErrorRefused},
      {"unknown area", [](SimFaults&) {}, [](CSerialLink& l) { return RequestSave(l, 7, 140); },
       kSimErrorUnknownRequest},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The new calculator is added at the back, swapped to the front, and the old one removed.
    // Without this, faults and selections would carry over: "read before select" would find the
    // notepad unit selected by an earlier row. The fixture's `calculator` is no longer on the line
    // afterwards, so this test must not use it.
    SimCalculator& c = line.Add(7);
    std::swap(line.Calculators().front(), line.Calculators().back());
    line.Calculators().pop_back();  // a fresh calculator for each row
    r.set(c.Faults());
    EXPECT_EQ(r.send(link), r.result);
  }
}

TEST_F(SimFaultsTest, SilenceAfterSomeRequests) {
  calculator.Faults().silentAfter = 2;
  EXPECT_EQ(RequestStatus(link, 7), 0);
  EXPECT_EQ(RequestStatus(link, 7), 0);
  EXPECT_EQ(RequestStatus(link, 7), kNoReply);
  // The unanswered request is logged once as well: two answered and one silent make three, so the
  // link did not send it again.
  EXPECT_EQ(line.Requests().size(), 3u);
}

TEST_F(SimFaultsTest, SpeedSwitchAndKeyboardState) {
  ASSERT_EQ(RequestLockKeyboard(link, 7), 0);
  EXPECT_TRUE(calculator.KeyboardLocked());
  ASSERT_EQ(RequestUnlockKeyboard(link, 7), 0);
  EXPECT_FALSE(calculator.KeyboardLocked());
  calculator.Faults().failSpeed = true;
  EXPECT_NE(RequestLineSpeed(link, 7, 13), 0);
  // The refused switch must leave the calculator at its old speed, or the two ends could no longer
  // talk.
  EXPECT_EQ(calculator.LineSpeed(), 9600);
  // The screens cannot be written.
  std::uint8_t line128[128] = {};
  // Selecting a screen unit succeeds, so the refusal below comes from the write itself.
  ASSERT_EQ(RequestSelect(link, 7, kAreaScreen, 0), 0);
  EXPECT_EQ(RequestWriteUnit(link, 7, kAreaScreen, line128, 128), kSimErrorRefused);
}

// The counts name one single request, not all from there on. Round 2 makes the second unlock,
// which fails, and the third, which brings the keyboard back; round 3 makes the fourth and passes.
TEST_F(SimFaultsTest, OnlyTheUnlockOrSwitchBackOfTheNumberGivenFails) {
  calculator.Faults().failUnlock = 2;
  calculator.Faults().failSpeedBack = 2;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const int failing = round == 2 ? kSimErrorRefused : 0;
    ASSERT_EQ(RequestLockKeyboard(link, 7), 0);
    EXPECT_EQ(RequestUnlockKeyboard(link, 7), failing);
    EXPECT_EQ(calculator.KeyboardLocked(), round == 2);
    // A switch to 9600 while at 9600 is no switch back, and does not count.
    EXPECT_EQ(RequestLineSpeed(link, 7, kSpeedCodeBase), 0);
    state.lineSpeed = 9600;
    ASSERT_EQ(RequestLineSpeed(link, 7, 11), 0);
    // The calculator is now at 19200 and ignores frames at any other speed, so the link has to
    // follow by hand before the next request.
    state.lineSpeed = 19200;
    EXPECT_EQ(RequestLineSpeed(link, 7, kSpeedCodeBase), failing);
    // Speed code 11 is 19200. In round 2 the switch back is refused and the calculator stays
    // there.
    EXPECT_EQ(calculator.LineSpeed(), round == 2 ? 19200 : 9600);
    if (round == 2) {  // brought back, as zq unlock would
      ASSERT_EQ(RequestUnlockKeyboard(link, 7), 0);
      ASSERT_EQ(RequestLineSpeed(link, 7, kSpeedCodeBase), 0);
    }
    // Comes last, because the repeated unlock and switch back of round 2 still have to go out at
    // 19200.
    state.lineSpeed = 9600;
  }
}

// A seed's memory is what it always was: files, seeds and logs of earlier runs
// of zqsim stay good. The FNV-1a hash of every area in turn, seed 5.
TEST(SimCalculatorTest, ASeedGivesTheMemoryItAlwaysGave) {
  SimMemory m;
  SeedMemory(m, 5);
  std::uint64_t hash = 14695981039346656037u;
  // The hash runs on from one area to the next, so the order of the calls below counts as much as
  // the bytes. The product is meant to wrap at 64 bits, which is well defined for an unsigned
  // type.
  auto add = [&hash](const auto& area) {
    for (std::uint8_t b : area) hash = (hash ^ b) * 1099511628211u;
  };
  add(m.program);
  add(m.decimal);
  add(m.binary);
  add(m.text);
  add(m.screen);
  add(m.mainScreen);
  add(m.notepad);
  EXPECT_EQ(hash, 0xdb0635f2bcd74adfu);
}

TEST(SimFilesTest, AreasRoundTripThroughTheirFileKinds) {
  // Different seeds, so the areas of `b` match those of `a` only if loading really replaced them.
  SimMemory a, b;
  SeedMemory(a, 11);
  SeedMemory(b, 12);
  for (char kind : kAreaKinds) {
    SCOPED_TRACE(kind);
    std::string image = AreaImage(a, kind);
    ASSERT_FALSE(image.empty());
    ASSERT_TRUE(LoadArea(b, kind, image));
    EXPECT_EQ(AreaImage(b, kind), image);
  }
  // One byte for the start page and two for each of 10000 cells.
  EXPECT_EQ(AreaImage(a, 'P').size(), 20001u);
  // Four header bytes and 16384 groups of 32 bytes, 524288 in all.
  EXPECT_EQ(AreaImage(a, 'N').size(), 524292u);
  EXPECT_EQ(AreaImage(a, 'I').substr(0, 4), std::string("\0\0\x80\x40", 4));
  // The bytes of an area as they lie, behind the header of its kind.
  EXPECT_EQ(AreaImage(a, 'D'), std::string(a.decimal.begin(), a.decimal.end()));
  EXPECT_EQ(AreaImage(a, 'E'),
            std::string("\0\0\x80\x40", 4) + std::string(a.mainScreen.begin(), a.mainScreen.end()));
  // The header is the first and the last group, low byte first: 0 and 3FFFh = 16383.
  EXPECT_EQ(AreaImage(a, 'N'), std::string("\0\0\xFF\x3F", 4) + std::string(a.notepad.begin(), a.notepad.end()));
  EXPECT_FALSE(LoadArea(b, 'L', "x"));
}

TEST(SimFilesTest, ProgramAndNotepadFilesFillTheirOwnUnits) {
  SimMemory m;
  // Page 3, two cells: only cells 300 and 301 change.
  ASSERT_TRUE(LoadArea(m, 'P', std::string("\x03\x11\x00\x22\x01", 5)));
  EXPECT_EQ(m.program[299], 0);
  EXPECT_EQ(m.program[300], 0x11);
  EXPECT_EQ(m.program[301], 0x22);
  // Groups 10 to 11, a short file: what it holds goes to group 10 on.
  std::string notepad("\x0A\x00\x0B\x00", 4);
  notepad += std::string(40, '\x5A');
  // The header promises two groups, 64 bytes, but only 40 follow. They fill bytes 320 to 359, and
  // byte 360 keeps its zero.
  ASSERT_TRUE(LoadArea(m, 'N', notepad));
  EXPECT_EQ(m.notepad[10 * 32 - 1], 0);
  EXPECT_EQ(m.notepad[10 * 32], 0x5A);
  EXPECT_EQ(m.notepad[10 * 32 + 39], 0x5A);
  EXPECT_EQ(m.notepad[10 * 32 + 40], 0);
  // Start page 99 with many cells keeps page 99 only; a header past the end is clamped.
  ASSERT_TRUE(LoadArea(m, 'P', "\x63" + std::string(2 * 300, '\x01')));
  EXPECT_EQ(m.program[9999], 1);
  // Both numbers are 65535 and become 16383, the last group. Of the 64 bytes only 32 fit there, up
  // to byte 524287.
  ASSERT_TRUE(LoadArea(m, 'N', std::string("\xFF\xFF\xFF\xFF", 4) + std::string(64, '\x01')));
  EXPECT_EQ(m.notepad[16383 * 32 + 31], 1);
}

TEST(SimOptionsTest, CommandLine) {
  struct Row {
    std::vector<std::string_view> args;
    std::string error;  // empty: accepted
  };
  // Several rows stand in pairs on both sides of a limit: 1016 and 1017 for the padding, 255 and
  // 256 for a network number, 4294967295 and 4294967296 for the seed. The last row shows that
  // reading goes on after --help.
  const Row rows[] = {
      {{}, ""},
      {{"--net", "1,5,255", "--seed", "7", "--busy", "3", "--line-time", "--no-stdin"}, ""},
      {{"--error", "16,0,0,7", "--fail-select", "136,300", "--silent-after", "4"}, ""},
      {{"--pad-reply", "1016", "--cut-reply", "0"}, ""},
      {{"--fail-unlock", "1", "--fail-speed-back", "3"}, ""},
      {{"--fail-unlock", "0"}, "bad or missing value for --fail-unlock"},
      {{"--seed", "4294967295", "--dump", "d", "--main-screen", "m.zqi"}, ""},
      {{"--pad-reply", "1017"}, "bad or missing value for --pad-reply"},
      {{"--cut-reply", "-1"}, "bad or missing value for --cut-reply"},
      {{"--net", "256"}, "bad or missing value for --net"},
      {{"--net"}, "bad or missing value for --net"},
      {{"--net", "1,,2"}, "bad or missing value for --net"},
      {{"--net", "1,2", "--net", "2"}, "network number 2 given twice"},  // one calculator per number
      {{"--error", "16,0,7"}, "bad or missing value for --error"},
      {{"--seed", "-1"}, "bad or missing value for --seed"},
      {{"--seed", "4294967296"}, "bad or missing value for --seed"},
      {{"--program"}, "bad or missing value for --program"},
      {{"--dump", ""}, "bad or missing value for --dump"},
      {{"--frobnicate", "--net", "x"}, "unknown option --frobnicate"},  // the first error
      {{"--net=1"}, "unknown option --net=1"},
      {{"--"}, "unknown option --"},
      {{"--help", "x"}, "unknown option x"},
  };
  for (const Row& r : rows) {
    std::string error;
    auto o = ParseSimOptions(r.args, &error);
    // A result comes back exactly when no error is expected. The first row has no arguments, so
    // its message must not touch args[0].
    EXPECT_EQ(o.has_value(), r.error.empty()) << (r.args.empty() ? "" : r.args[0]);
    EXPECT_EQ(error, r.error);
  }
  std::vector<std::string_view> args{"--net", "1,5",    "--error", "16,0,0,7", "--reply-net",
                                     "9",     "--text", "t.zqt",   "--help"};
  // The caller may pass no place for the error text.
  auto o = ParseSimOptions(args, nullptr);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->networks, (std::vector<int>{1, 5}));
  EXPECT_EQ(o->faults.errorCode, 7);
  EXPECT_EQ(o->faults.replyAddress, 9);
  ASSERT_EQ(o->files.size(), 1u);
  // A file option is kept as the letter of its area and the path.
  EXPECT_EQ(o->files[0].first, 'T');
  EXPECT_TRUE(o->help);
  SimLine line;
  std::string error;
  // Parsing only notes the path; the file is first opened when the line is built, so a missing one
  // is reported here and by name.
  EXPECT_FALSE(BuildLine(*o, line, &error));  // t.zqt does not exist
  EXPECT_NE(error.find("t.zqt"), std::string::npos);
}

}  // namespace
}  // namespace zq::sim
