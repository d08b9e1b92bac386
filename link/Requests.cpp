/*
 * Looks up memory areas and line-speed codes in small tables and turns each calculator operation
 * into one Transact call. A request with data fills link.Payload() first and then passes the byte
 * count; the result of Transact goes back to the caller unchanged. Unit reads and writes carry no
 * unit number, so RequestSelect has to name the unit beforehand.
 */
#include "link/Requests.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zq {
namespace {

constexpr std::array<std::pair<int, int>, 9> kSpeedCodes{{
    {600, 1},
    {1200, 3},
    {2400, 5},
    {4800, 7},
    {9600, 9},
    {14400, 10},
    {19200, 11},
    {38400, 12},
    {57600, 13},
}};

constexpr std::array<const AreaInfo*, 6> kAreas{&kProgramArea, &kDecimalArea, &kBinaryArea,
                                                &kTextArea,    &kScreenArea,  &kNotepadArea};

}  // namespace

const AreaInfo* AreaForKind(char kind) {
  switch (kind) {
    case kKindProgram:
    case kKindSource: return &kProgramArea;
    case kKindDecimal: return &kDecimalArea;
    case kKindBinary: return &kBinaryArea;
    case kKindText: return &kTextArea;
    case kKindNotepad: return &kNotepadArea;
    case kKindScreen:
    case 'E': return &kScreenArea;
    default: return nullptr;
  }
}

const AreaInfo* AreaForCode(int area) {
  for (const AreaInfo* a : kAreas)
    if (a->area == area) return a;
  return nullptr;
}

// The result does not tell an unlisted speed from 9600: 56000 gives 9, and SpeedForCode(9) gives
// back 9600.
int SpeedCode(int lineSpeed) {
  for (const auto& [speed, code] : kSpeedCodes)
    if (speed == lineSpeed) return code;
  return kSpeedCodeBase;
}

int SpeedForCode(int code) {
  // The codes have gaps, so 2, 4, 6 and 8 fall through to 0.
  for (const auto& [speed, c] : kSpeedCodes)
    if (c == code) return speed;
  return 0;
}

int RequestIdentityText(CSerialLink& link, int address, int index) {
  // Index 3 becomes b 1, c 1; index 4 becomes b 2, c 0.
  return link.Transact(address, kCommandAsk, index / 2, index % 2, 0);
}

int RequestStatus(CSerialLink& link, int address) {
  return link.Transact(address, kCommandAsk, kAreaCalculator, 0, 0);
}

int RequestLineSpeed(CSerialLink& link, int address, int speedCode) {
  link.Payload()[0] = static_cast<std::uint8_t>(speedCode);
  return link.Transact(address, kCommandSet, kAreaCalculator, kSubSpeed, 1);
}

int RequestLockKeyboard(CSerialLink& link, int address) {
  return link.Transact(address, kCommandSet, kAreaCalculator, kSubLock, 0);
}

int RequestUnlockKeyboard(CSerialLink& link, int address) {
  return link.Transact(address, kCommandSet, kAreaCalculator, kSubUnlock, 0);
}

int RequestSelect(CSerialLink& link, int address, int area, int unit) {
  // Notepad unit 300 goes out as 44, then 1 (1 * 256 + 44). The other areas have at most 128
  // units, so one byte holds their number.
  link.Payload()[0] = static_cast<std::uint8_t>(unit & 0xFF);
  if (area == kAreaNotepad) {
    link.Payload()[1] = static_cast<std::uint8_t>((unit >> 8) & 0xFF);
    return link.Transact(address, kCommandSet, area, kSubSelect, 2);
  }
  return link.Transact(address, kCommandSet, area, kSubSelect, 1);
}

int RequestReadUnit(CSerialLink& link, int address, int area) {
  return link.Transact(address, kCommandAsk, area, kSubUnit, 0);
}

int RequestReadMainScreenLine(CSerialLink& link, int address) {
  return link.Transact(address, kCommandAsk, kAreaScreen, kSubMainScreen, 0);
}

int RequestWriteUnit(CSerialLink& link, int address, int area, const std::uint8_t* data, std::size_t size) {
  // Tested before the copy, so a refused write leaves the payload as it was. Size 0 skips the copy
  // but still sends the request.
  if (size > static_cast<std::size_t>(kMaxPayload)) return kPortFailed;
  if (size > 0) std::copy_n(data, size, link.Payload().begin());
  return link.Transact(address, kCommandSet, area, kSubUnit, static_cast<int>(size));
}

// kSubSave and kSubUnlock are both 129, so the area alone tells a save from an unlock.
int RequestSave(CSerialLink& link, int address, int area) {
  return link.Transact(address, kCommandSet, area, kSubSave, 0);
}

}  // namespace zq
