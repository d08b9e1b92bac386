// A trace of the link: every request and reply with a timestamp, the port and
// its line speed, the raw bytes in hex and what they mean (command, network
// number, area, unit, result and its meaning, checksum good or bad, a reply cut
// short or with a length field out of range, time-outs), appended to a file. zq
// --trace and the window's "Журнал обмена" write the same lines.
#pragma once

#include <functional>
#include <string>

#include "link/CSerialLink.h"

namespace zq {

/// The lines of one exchange, without a timestamp.
std::string DescribeExchange(const ExchangeRecord& record);

/// The same after the local time of now ("YYYY-MM-DD HH:MM:SS.mmm "): one
/// exchange as a trace holds it.
std::string TimestampedExchange(const ExchangeRecord& record);

/// Opens FILE for appending; an observer that writes each exchange to it
/// (timestamped, flushed at once), or an empty function with `error` set when
/// FILE cannot be opened (with the system's reason).
std::function<void(const ExchangeRecord&)> OpenTrace(const std::string& path, std::string& error);

}  // namespace zq
