/*
 * Checks a write by recording units from the exchanges on the line and comparing them with what is
 * read back. One UnitRecorder observes the write, ReadBackRange derives from it what to read, and
 * a second recorder observes that read. FirstDifference then compares the two maps, which share
 * the key (area, unit).
 */
#include "link/WriteCheck.h"

#include "link/Requests.h"

namespace zq {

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
  // A request has 7 bytes before its payload and 1 after it, so 8 is the shortest; failed
  // exchanges leave no trace.
  if (r.request.size() < 8 || !r.result.Good()) return;
  const int command = r.request[4], b = r.request[5], c = r.request[6];
  const auto payload = r.request.subspan(7, r.request.size() - 8);
  // The set-speed request also has c = 1, so the calculator's own code 160 must be excluded or a
  // speed code would pass for a unit number.
  if (command == kCommandSet && c == kSubSelect && b != kAreaCalculator && !payload.empty()) {
    selectedArea_ = b;
    // Low byte first, as RequestSelect sends it: 44, 1 gives unit 300.
    selectedUnit_ = payload[0] | (payload.size() > 1 ? payload[1] << 8 : 0);
  } else if (c == kSubUnit && b == selectedArea_ && command == kCommandSet) {
    written[{b, selectedUnit_}].assign(payload.begin(), payload.end());
  } else if (c == kSubUnit && b == selectedArea_ && command == kCommandAsk && AreaForCode(b) &&
             IsUnitReply(r.received, AreaForCode(b)->unitBytes)) {
    const auto got = r.received.subspan(kReplyPayloadOffset, r.received.size() - 8);
    read[{b, selectedUnit_}].assign(got.begin(), got.end());
  }
}

ReadRange ReadBackRange(const UnitRecorder& sent) {
  ReadRange range;
  if (sent.written.empty()) return range;
  // Keys sort by area, then unit, so the first and last give the lowest and highest unit as long
  // as the recorder holds one area.
  const int area = sent.written.begin()->first.first;
  const int low = sent.written.begin()->first.second;
  const int high = sent.written.rbegin()->first.second;
  for (char kind : std::string_view("PDBTN"))
    if (AreaForKind(kind)->area == area) range.kind = kind;
  if (range.kind == 'P') {
    // Pages 5 to 7 give start 5 and 3 pages. Unwritten pages in between are read too, but
    // FirstDifference looks only at written units.
    range.start = low;
    range.pages = high - low + 1;
  } else if (range.kind == 'N') {
    range.first = low;
    range.last = high;
  }
  return range;
}

UnitDifference FirstDifference(const UnitRecorder& sent, const UnitRecorder& back) {
  for (const auto& [key, bytes] : sent.written) {
    UnitDifference d;
    d.area = key.first;
    d.unit = key.second;
    auto found = back.read.find(key);
    if (found == back.read.end()) {
      d.kind = UnitDifference::Kind::kNotReadBack;
      return d;
    }
    const std::string& got = found->second;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      d.byte = static_cast<int>(i);
      d.written = static_cast<std::uint8_t>(bytes[i]);
      // With 64 bytes written and 60 read back, this stops at byte 60 and leaves read at 0. Extra
      // bytes read back are not a difference.
      if (i >= got.size()) {
        d.kind = UnitDifference::Kind::kShorter;
        return d;
      }
      if (got[i] != bytes[i]) {
        d.kind = UnitDifference::Kind::kByte;
        d.read = static_cast<std::uint8_t>(got[i]);
        return d;
      }
    }
  }
  return {};
}

}  // namespace zq
