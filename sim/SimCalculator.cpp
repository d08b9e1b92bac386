/*
 * Plays one calculator: takes a decoded request, changes the simulated state and builds the reply
 * frame. Handle calls Respond, which applies the requested misbehaviour, then tells
 * identification, status poll, line and keyboard settings and area access apart by command, b and
 * c. Answer and Error frame the result, and Handle cuts it last if asked. Unit reads and writes
 * need an earlier successful select of the same area, and the selection, counters, speed and
 * memory carry over between requests, so the order of requests matters.
 */
#include "sim/SimCalculator.h"

#include <algorithm>
#include <cstring>  // std::memcpy
#include <string_view>

#include "core/Cp1251.h"

namespace zq::sim {
namespace {

using zq::operator""_cp;

constexpr int kAsk = 16;
constexpr int kSet = 48;
constexpr int kCalculator = 160;
constexpr int kScreen = 132;

// Speed codes of the set-line-speed request.
constexpr std::pair<int, int> kSpeedCodes[] = {{1, 600},    {3, 1200},   {5, 2400},   {7, 4800},  {9, 9600},
                                               {10, 14400}, {11, 19200}, {12, 38400}, {13, 57600}};

// cp1251 Cyrillic letters in the calculator's code page.
std::string ToCp866(std::string_view cp1251) {
  std::string out(cp1251);
  for (char& ch : out) {
    auto b = static_cast<unsigned char>(ch);
    // C0h..EFh move to 80h..AFh and F0h..FFh to E0h..EFh, since the target page splits the
    // alphabet; two letters are mapped singly and other bytes stay.
    if (b >= 0xC0 && b <= 0xEF) ch = static_cast<char>(b - 0x40);
    else if (b >= 0xF0) ch = static_cast<char>(b - 0x10);
    else if (b == 0xA8) ch = static_cast<char>(0xF0);
    else if (b == 0xB8) ch = static_cast<char>(0xF1);
  }
  return out;
}

struct Area {
  int code;
  int units;
  int unitBytes;
  int numberBytes;
};

// units * unitBytes must match the size of the SimMemory member, because UnitBytes checks no
// bounds: 125 * 64 = 8000 for area 129. Area 136 has more than 256 units and so needs a two-byte
// number.
constexpr Area kAreas[] = {
    {128, 100, 100, 1}, {129, 125, 64, 1}, {130, 64, 64, 1}, {131, 128, 24, 1}, {132, 8, 128, 1}, {136, 16384, 32, 2},
};

const Area* FindArea(int code) {
  for (const Area& a : kAreas)
    if (a.code == code) return &a;
  return nullptr;
}

// The bytes of unit `unit` of `area` in memory.
std::uint8_t* UnitBytes(SimMemory& m, const Area& area, int unit, bool mainScreen) {
  const std::size_t offset = static_cast<std::size_t>(unit) * static_cast<std::size_t>(area.unitBytes);
  switch (area.code) {
    case 128: return m.program.data() + offset;
    case 129: return m.decimal.data() + offset;
    case 130: return m.binary.data() + offset;
    case 131: return m.text.data() + offset;
    case 132: return (mainScreen ? m.mainScreen.data() : m.screen.data()) + offset;
    default: return m.notepad.data() + offset;
  }
}

// xorshift32: the same seed always gives the same memory.
struct Random {
  // Must not be zero: shifting and xoring zero gives zero, so Next would return nothing else.
  std::uint32_t state;
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Next() >> 24); }
};

// A decimal number: sign byte, twelve BCD digits (the first not 0), exponent.
// Made in a copy of the generator and stored at once: a byte stored through
// `out` might be the generator's own, so the compiler would keep its state in
// memory between every two bytes.
void RandomNumber(Random& r, std::uint8_t* out) {
  Random g = r;
  std::uint8_t number[8];
  number[0] = (g.Next() & 1) != 0 ? 0x80 : 0x00;
  for (int i = 1; i <= 6; ++i) {
    int hi = static_cast<int>(g.Next() % 10), lo = static_cast<int>(g.Next() % 10);
    if (i == 1 && hi == 0) hi = 1;
    number[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  number[7] = static_cast<std::uint8_t>(static_cast<std::int8_t>(static_cast<int>(g.Next() % 21) - 10));
  std::memcpy(out, number, sizeof number);
  // Hands the advanced state back; without it, calls in a row would make the same number.
  r = g;
}

}  // namespace

void SeedMemory(SimMemory& m, std::uint32_t seed) {
  Random r{seed == 0 ? 0x9E3779B9u : seed};
  // The areas draw from one generator in this order, so an added or moved draw changes the
  // contents of the areas after it.
  for (auto& b : m.program) b = r.Byte();
  for (std::size_t i = 0; i < m.decimal.size(); i += 8) RandomNumber(r, m.decimal.data() + i);
  for (auto& b : m.binary) b = r.Byte();
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
  for (auto& b : m.text) {
    // kLetters has 37 characters, so v is 0..68: 36 gives '9', 37 gives 80h and 68 gives 9Fh.
    std::uint32_t v = r.Next() % (kLetters.size() + 32);
    // Latin letters, digits, blanks and the calculator's Cyrillic capitals (80h..9Fh).
    b = v < kLetters.size() ? static_cast<std::uint8_t>(kLetters[v])
                            : static_cast<std::uint8_t>(0x80 + (v - kLetters.size()));
  }
  for (auto& b : m.screen) b = r.Byte();
  for (auto& b : m.mainScreen) b = r.Byte();
  for (std::size_t i = 0; i < m.notepad.size(); i += 8) RandomNumber(r, m.notepad.data() + i);
}

SimCalculator::SimCalculator(int networkNumber, std::uint32_t seed) : number_(networkNumber) {
  SeedMemory(memory_, seed + static_cast<std::uint32_t>(networkNumber) * 7919u);
  identity[0] = "ZQ-SIM " + std::to_string(networkNumber);
  identity[1] = ToCp866("Симулятор ZQ"_cp);
  identity[2] = "V1.0";
  identity[3] = ToCp866("Версия 1.0"_cp);
  identity[4] = "2026";
  identity[5] = ToCp866("Проверка"_cp);
}

int SimCalculator::Saves(int area) const {
  // Areas 128 to 143 map to the 16 counters; other codes give 0 instead of reading outside saves_.
  int i = area - 128;
  return i >= 0 && i < static_cast<int>(saves_.size()) ? saves_[static_cast<std::size_t>(i)] : 0;
}

std::string SimCalculator::Answer(const SimRequest& request, std::string payload) const {
  std::string frame;
  // Added before the length is taken, so length and checksum cover the padding.
  payload.append(static_cast<std::size_t>(std::max(faults_.padReplies, 0)), '\0');
  // Command, b, c and the checksum make the extra 4: a 128-byte screen line gives 132, sent low
  // byte first as 84h 00h, in a frame of 136 bytes.
  const int length = static_cast<int>(payload.size()) + 4;
  frame.reserve(payload.size() + 8);
  frame.push_back('\0');
  frame.push_back(static_cast<char>(faults_.replyAddress >= 0 ? faults_.replyAddress : number_));
  frame.push_back(static_cast<char>(length & 0xFF));
  frame.push_back(static_cast<char>(length >> 8));
  frame.push_back(static_cast<char>(request.command));
  frame.push_back(static_cast<char>(request.b));
  frame.push_back(static_cast<char>(request.c));
  frame += payload;
  unsigned sum = 0;
  for (char ch : frame) sum += static_cast<unsigned char>(ch);
  if (faults_.badChecksum) sum += 1;
  frame.push_back(static_cast<char>(sum & 0xFF));
  return frame;
}

std::string SimCalculator::Error(const SimRequest& request, int code) const {
  std::string frame = Answer(request, std::string(1, static_cast<char>(code)));
  // The error mark replaces the kind byte; the checksum follows it.
  unsigned char old = static_cast<unsigned char>(frame[4]);
  frame[4] = '@';
  // Shifts the checksum by the change of one byte instead of summing again, so a deliberately
  // wrong one stays wrong. For command 16 that adds 40h - 10h = 30h.
  frame.back() = static_cast<char>(static_cast<unsigned char>(frame.back()) - old + '@');
  return frame;
}

std::string SimCalculator::Handle(const SimRequest& request) {
  std::string reply = Respond(request);
  // Cut after Respond has done its work: the state changes stand even if the reply shrinks to
  // nothing, which SimLine then records as not answered.
  if (faults_.cutReplies >= 0 && reply.size() > static_cast<std::size_t>(faults_.cutReplies))
    reply.resize(static_cast<std::size_t>(faults_.cutReplies));
  return reply;
}

std::string SimCalculator::Respond(const SimRequest& request) {
  // Counted before the silence checks, so silentAfter 3 answers requests 1 to 3 and drops the
  // fourth. A dropped request changes nothing but this count.
  ++handled_;
  if (faults_.silent) return {};
  if (faults_.silentAfter >= 0 && handled_ > faults_.silentAfter) return {};

  const int command = request.command, b = request.b, c = request.c;
  const std::string& in = request.payload;
  const bool poll = command == kAsk && b == kCalculator && c == 0;
  // A request other than a poll restarts the countdown, even if it then fails: with busyPolls 2
  // the next two polls say busy and the third says done.
  if (!poll) busyLeft_ = faults_.busyPolls;

  if (command == faults_.errorCommand && b == faults_.errorB && c == faults_.errorC)
    return Error(request, faults_.errorCode);

  if (command == kAsk && b <= 2 && c <= 1 && in.empty()) {
    std::string text = identity[static_cast<std::size_t>(b * 2 + c)];
    if (b == 0 && c == 0 && faults_.notZq) text = "XY-SIM";
    return Answer(request, text);
  }
  if (poll) {
    if (busyLeft_ > 0) {
      --busyLeft_;
      return Error(request, kSimErrorBusy);
    }
    return Answer(request, {});
  }
  if (command == kSet && b == kCalculator) {
    if (c == 1) {
      if (faults_.failSpeed) return Error(request, kSimErrorBadSpeed);
      if (in.size() != 1) return Error(request, kSimErrorBadLength);
      // The order of the tests matters: speedBacks_ counts a switch to 9600 only when the line is
      // at another speed. With failSpeedBack 2 the second one is refused and a third goes through.
      if (in[0] == 9 && lineSpeed_ != 9600 && ++speedBacks_ == faults_.failSpeedBack)
        return Error(request, kSimErrorRefused);
      for (const auto& [code, speed] : kSpeedCodes) {
        if (code != static_cast<unsigned char>(in[0])) continue;
        std::string reply = Answer(request, {});  // still at the old speed
        lineSpeed_ = speed;
        return reply;
      }
      return Error(request, kSimErrorBadSpeed);
    }
    if (c == 128) {
      if (faults_.failLock) return Error(request, kSimErrorRefused);
      locked_ = true;
      return Answer(request, {});
    }
    if (c == 129) {
      if (++unlocks_ == faults_.failUnlock) return Error(request, kSimErrorRefused);
      locked_ = false;
      return Answer(request, {});
    }
    return Error(request, kSimErrorUnknownRequest);
  }

  const Area* area = FindArea(b);
  if (area == nullptr) return Error(request, kSimErrorUnknownRequest);
  if (command == kSet && c == 1) {  // select unit
    if (static_cast<int>(in.size()) != area->numberBytes) return Error(request, kSimErrorBadLength);
    int unit = static_cast<unsigned char>(in[0]);
    // Low byte first: 01h 02h is unit 513.
    if (area->numberBytes == 2) unit |= static_cast<unsigned char>(in[1]) << 8;
    // UnitBytes relies on this bound. A refused select returns before the assignments below, so
    // the earlier selection stays in force.
    if (unit >= area->units) return Error(request, kSimErrorRefused);
    if (b == faults_.failSelectArea && unit == faults_.failSelectUnit) return Error(request, kSimErrorRefused);
    selectedArea_ = b;
    selectedUnit_ = unit;
    return Answer(request, {});
  }
  // The main screen shares area code 132 and its selection with the graphic screen; c alone tells
  // which one is read.
  const bool mainScreen = command == kAsk && b == kScreen && c == 33;
  if ((command == kAsk && c == 17) || mainScreen) {  // read the selected unit
    // selectedArea_ starts at -1, so a read before the first select ends here.
    if (selectedArea_ != b || !in.empty()) return Error(request, kSimErrorNotSelected);
    const std::uint8_t* bytes = UnitBytes(memory_, *area, selectedUnit_, mainScreen);
    return Answer(request,
                  std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(area->unitBytes)));
  }
  if (command == kSet && c == 17) {  // write the selected unit
    if (selectedArea_ != b) return Error(request, kSimErrorNotSelected);
    if (static_cast<int>(in.size()) != area->unitBytes) return Error(request, kSimErrorBadLength);
    if (b == kScreen) return Error(request, kSimErrorRefused);  // the screens are read only
    std::uint8_t* unit = UnitBytes(memory_, *area, selectedUnit_, false);
    std::copy(in.begin(), in.end(), unit);
    // Done after the copy, so just the one stored byte differs: a sent 5Ah is kept as A5h.
    if (b == faults_.corruptArea && selectedUnit_ == faults_.corruptUnit && faults_.corruptByte >= 0 &&
        faults_.corruptByte < area->unitBytes)
      unit[faults_.corruptByte] ^= 0xFF;
    return Answer(request, {});
  }
  if (command == kSet && c == 129 && b != kScreen) {  // save to non-volatile memory
    // The codes in kAreas reach 136, so the index is at most 8 and fits saves_. A save needs no
    // selection and copies no memory; it is only counted.
    ++saves_[static_cast<std::size_t>(b - 128)];
    return Answer(request, {});
  }
  return Error(request, kSimErrorUnknownRequest);
}

}  // namespace zq::sim
