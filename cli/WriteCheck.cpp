#include "cli/WriteCheck.h"

#include <cstdio>

#include "link/Requests.h"

namespace zq::cli {
namespace {

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

std::string AreaName(int area) {
  switch (area) {
    case kAreaProgram: return "program";
    case kAreaDecimal: return "decimal registers";
    case kAreaBinary: return "binary registers";
    case kAreaText: return "text";
    case kAreaScreen: return "screen";
    case kAreaNotepad: return "notepad";
    default: return "area " + std::to_string(area);
  }
}

void UnitRecorder::Observe(const ExchangeRecord& r) {
  if (r.request.size() < 8 || r.result != 0) return;
  const int command = r.request[4], b = r.request[5], c = r.request[6];
  const auto payload = r.request.subspan(7, r.request.size() - 8);
  if (command == kCommandSet && c == kSubSelect && b != kAreaCalculator && !payload.empty()) {
    selectedArea_ = b;
    selectedUnit_ = payload[0] | (payload.size() > 1 ? payload[1] << 8 : 0);
  } else if (c == kSubUnit && b == selectedArea_ && command == kCommandSet) {
    written[{b, selectedUnit_}].assign(payload.begin(), payload.end());
  } else if (c == kSubUnit && b == selectedArea_ && command == kCommandAsk && r.received.size() >= 8) {
    const auto got = r.received.subspan(kReplyPayloadOffset, r.received.size() - 8);
    read[{b, selectedUnit_}].assign(got.begin(), got.end());
  }
}

std::string FirstDifference(const UnitRecorder& sent, const UnitRecorder& back) {
  for (const auto& [key, bytes] : sent.written) {
    const std::string where = AreaName(key.first) + " unit " + std::to_string(key.second);
    auto found = back.read.find(key);
    if (found == back.read.end()) return where + ": not read back";
    const std::string& got = found->second;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i >= got.size()) return where + ", byte " + std::to_string(i) + ": the unit read back is shorter";
      if (got[i] != bytes[i])
        return where + ", byte " + std::to_string(i) + ": written " + Hex(static_cast<unsigned char>(bytes[i])) +
               ", read back " + Hex(static_cast<unsigned char>(got[i]));
    }
  }
  return {};
}

}  // namespace zq::cli
