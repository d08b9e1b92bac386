// The calculator's command set: memory areas, speed codes and one function per
// request, each a single Transact on a CSerialLink whose port is already set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/FileKind.h"
#include "link/CSerialLink.h"

namespace zq {

/// Sub-field b of the memory areas, and of the calculator itself.
inline constexpr int kAreaProgram = 128;
inline constexpr int kAreaDecimal = 129;
inline constexpr int kAreaBinary = 130;
inline constexpr int kAreaText = 131;
inline constexpr int kAreaScreen = 132;
inline constexpr int kAreaNotepad = 136;
inline constexpr int kAreaCalculator = 160;

/// Commands: 16 asks, 48 sets.
inline constexpr int kCommandAsk = 16;
inline constexpr int kCommandSet = 48;

/// Sub-field c values.
inline constexpr int kSubSpeed = 1;        // with b 160: set line speed
inline constexpr int kSubSelect = 1;       // with an area: select unit
inline constexpr int kSubUnit = 17;        // read or write the selected unit
inline constexpr int kSubMainScreen = 33;  // read a main screen line
inline constexpr int kSubLock = 128;
inline constexpr int kSubUnlock = 129;
inline constexpr int kSubSave = 129;  // with an area: keep it in non-volatile memory

/// One memory area of the calculator.
struct AreaInfo {
  int area;             // sub-field b
  int units;            // number of units
  int unitBytes;        // bytes per unit
  int unitNumberBytes;  // 1, or 2 for the notepad (low byte first)
};

inline constexpr AreaInfo kProgramArea{kAreaProgram, 100, 100, 1};
inline constexpr AreaInfo kDecimalArea{kAreaDecimal, 125, 64, 1};
inline constexpr AreaInfo kBinaryArea{kAreaBinary, 64, 64, 1};
inline constexpr AreaInfo kTextArea{kAreaText, 128, 24, 1};
inline constexpr AreaInfo kScreenArea{kAreaScreen, 8, 128, 1};
inline constexpr AreaInfo kNotepadArea{kAreaNotepad, 16384, 32, 2};

/// The area of a file kind: P and L program, D, B, T, N, I (and E, the main
/// screen) the screen; nullptr for the others.
const AreaInfo* AreaForKind(char kind);
/// The area of sub-field b, or nullptr.
const AreaInfo* AreaForCode(int area);

/// Speed code of the set-line-speed request: 600 → 1 … 57600 → 13; 9600 and
/// any value not in the table (56000 among them) → 9.
int SpeedCode(int lineSpeed);
/// The line speed of a speed code, or 0 for an unknown code.
int SpeedForCode(int code);
inline constexpr int kSpeedCodeBase = 9;

/// Identification text `index` 0..5 (command 16, b index / 2, c index % 2).
int RequestIdentityText(CSerialLink& link, int address, int index);
/// Status poll (16, 160, 0); WaitReady repeats it while the calculator is busy.
int RequestStatus(CSerialLink& link, int address);
/// Set line speed (48, 160, 1) with the one payload byte `speedCode`.
int RequestLineSpeed(CSerialLink& link, int address, int speedCode);
/// Lock keyboard (48, 160, 128) and unlock keyboard (48, 160, 129).
int RequestLockKeyboard(CSerialLink& link, int address);
int RequestUnlockKeyboard(CSerialLink& link, int address);
/// Select unit (48, area, 1): the unit number in 1 byte, for the notepad in 2
/// bytes low byte first.
int RequestSelect(CSerialLink& link, int address, int area, int unit);
/// Read selected unit (16, area, 17): the unit's bytes at ReplyPayload().
int RequestReadUnit(CSerialLink& link, int address, int area);
/// Read main screen line (16, 132, 33) of the selected screen line.
int RequestReadMainScreenLine(CSerialLink& link, int address);
/// Write selected unit (48, area, 17) with `size` bytes of `data`; more than
/// kMaxPayload is refused with kPortFailed, nothing sent.
int RequestWriteUnit(CSerialLink& link, int address, int area, const std::uint8_t* data, std::size_t size);
/// Save area to non-volatile memory (48, area, 129).
int RequestSave(CSerialLink& link, int address, int area);

}  // namespace zq
