// A serial port whose calculator answers from a script: every request written
// gets the next reply of the script, so a sequence of exchanges (the
// identification, polls, a whole transfer) meets a sequence of replies.
//
// Script: replies one after another, each a length byte and that many bytes
// (255: a two-byte length follows, for the long replies of a transfer). At an
// open, a byte 0xFE in front of the next reply makes the open fail (its reason
// from the byte after it). Past the end of the script the calculator is silent.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "framework/SerialDevice.h"
#include "fuzz/FuzzInput.h"
#include "link/CSerialLink.h"

namespace zq::fuzz {

inline constexpr std::uint8_t kFailOpen = 0xFE;
inline constexpr std::uint8_t kLongReply = 0xFF;

class ScriptedPort {
 public:
  explicit ScriptedPort(std::string_view script) : script_(script) {}

  PortOpener Opener() {
    return [this](int) {
      framework::SerialOpenResult result;
      if (script_.Peek() == kFailOpen) {
        script_.Byte();
        constexpr framework::SerialOpenError kWhy[] = {
            framework::SerialOpenError::kNotFound, framework::SerialOpenError::kBusy,
            framework::SerialOpenError::kPermissionDenied, framework::SerialOpenError::kOther};
        result.error = kWhy[script_.Byte() & 3];
        result.reason = "scripted failure";
        return result;
      }
      result.device = std::make_unique<Device>(*this);
      return result;
    };
  }
  int Requests() const { return requests_; }

 private:
  class Device final : public framework::SerialDevice {
   public:
    explicit Device(ScriptedPort& port) : port_(port) {}
    bool SetLine(int) override { return true; }
    bool SetTimeouts(const framework::SerialTimeouts&) override { return true; }
    bool SetQueues(int, int) override { return true; }
    std::size_t Write(const std::uint8_t*, std::size_t size) override {
      port_.NextReply();
      return size;
    }
    std::size_t Read(std::uint8_t* data, std::size_t size) override {
      std::string_view& reply = port_.reply_;
      std::size_t n = std::min(size, reply.size());
      if (n > 0) std::memcpy(data, reply.data(), n);
      reply.remove_prefix(n);
      return n;
    }
    void Close() override {}

   private:
    ScriptedPort& port_;
  };

  void NextReply() {
    ++requests_;
    std::size_t length = script_.Byte();
    if (length == kLongReply) length = static_cast<std::size_t>(script_.Word());
    reply_ = script_.Take(length);
  }

  FuzzInput script_;
  std::string_view reply_;
  int requests_ = 0;
};

}  // namespace zq::fuzz
