// A simulated ZQ calculator: its memory areas and its answers to requests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::sim {

/// The calculator's memory areas, in the calculator's own layout.
struct SimMemory {
  std::array<std::uint8_t, 100 * 100> program{};                              // 100 pages of 100 command bytes
  std::array<std::uint8_t, 125 * 64> decimal{};                               // 125 blocks (1000 numbers of 8 bytes)
  std::array<std::uint8_t, 64 * 64> binary{};                                 // 64 blocks
  std::array<std::uint8_t, 128 * 24> text{};                                  // 128 lines of 24 characters (cp866)
  std::array<std::uint8_t, 8 * 128> screen{};                                 // graphic screen, 8 lines of 128
  std::array<std::uint8_t, 8 * 128> mainScreen{};                             // main screen, 8 lines of 128
  std::vector<std::uint8_t> notepad = std::vector<std::uint8_t>(16384 * 32);  // 16384 groups
};

/// Fills every area from a seed, the same seed always giving the same contents.
void SeedMemory(SimMemory& memory, std::uint32_t seed);

/// Misbehaviour a test or a user asks of the calculator.
struct SimFaults {
  bool silent = false;       // never answers
  int silentAfter = -1;      // answers this many requests, then falls silent
  bool badChecksum = false;  // every reply carries a wrong checksum
  int replyAddress = -1;     // replies carry this network number instead of its own
  /// An error reply with `errorCode` to every request (command, b, c) that matches.
  int errorCommand = -1, errorB = -1, errorC = -1, errorCode = 0;
  int failSelectArea = -1;  // select of this area and unit gets an error
  int failSelectUnit = -1;
  /// Writing this area's unit stores byte `corruptByte` of it inverted (the reply still says done).
  int corruptArea = -1, corruptUnit = -1, corruptByte = -1;
  bool failLock = false;   // lock keyboard gets an error
  bool failSpeed = false;  // set line speed gets an error
  bool notZq = false;      // identifies itself with other letters than ZQ
  int busyPolls = 0;       // status polls answered "busy" after each other request
  int padReplies = 0;      // bytes of zeros added to every reply payload (length and checksum right)
  int cutReplies = -1;     // replies cut after this many bytes
  /// The keyboard unlock of this number (from 1) gets an error, the keyboard
  /// staying locked; likewise the switch back to 9600 of this number, the line
  /// staying at its speed (0: none).
  int failUnlock = 0;
  int failSpeedBack = 0;
};

/// Error codes the simulated calculator answers with.
inline constexpr int kSimErrorUnknownRequest = 1;
inline constexpr int kSimErrorNotSelected = 2;
inline constexpr int kSimErrorRefused = 3;
inline constexpr int kSimErrorBusy = 4;
inline constexpr int kSimErrorBadSpeed = 5;
inline constexpr int kSimErrorBadLength = 6;

/// One request as the calculator received it.
struct SimRequest {
  int address = 0;
  int command = 0;
  int b = 0;
  int c = 0;
  std::string payload;
  int lineSpeed = 0;  // the calculator's line speed when it arrived (0: no such calculator)
  int sentAt = 0;     // the speed the computer sent it at (0: not known)
  bool answered = false;
};

/// One calculator with its network number, memory and state.
class SimCalculator {
 public:
  explicit SimCalculator(int networkNumber, std::uint32_t seed = 1);

  int NetworkNumber() const { return number_; }
  SimMemory& Memory() { return memory_; }
  const SimMemory& Memory() const { return memory_; }
  SimFaults& Faults() { return faults_; }

  /// The line speed the calculator listens at (9600 after power-on).
  int LineSpeed() const { return lineSpeed_; }
  bool KeyboardLocked() const { return locked_; }
  /// How many times each area (index: b − 128) was saved to non-volatile memory.
  int Saves(int area) const;

  /// Handles one well-framed request addressed to this calculator; the reply
  /// frame, or empty when it stays silent. Changes the line speed after a
  /// successful speed switch (the reply itself still goes at the old speed).
  std::string Handle(const SimRequest& request);

  /// Identification texts 0..5 (texts 1, 3, 5 in cp866).
  std::array<std::string, 6> identity;

 private:
  std::string Respond(const SimRequest& request);
  std::string Answer(const SimRequest& request, std::string payload) const;
  std::string Error(const SimRequest& request, int code) const;

  int number_;
  SimMemory memory_;
  SimFaults faults_;
  int lineSpeed_ = 9600;
  bool locked_ = false;
  int selectedArea_ = -1;
  int selectedUnit_ = -1;
  int busyLeft_ = 0;
  int handled_ = 0;
  int unlocks_ = 0;     // keyboard unlocks received
  int speedBacks_ = 0;  // switches back to 9600 received while at another speed
  std::array<int, 16> saves_{};
};

}  // namespace zq::sim
