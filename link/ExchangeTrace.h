// A trace of the link: every request and reply with a timestamp, the raw bytes
// in hex and what they mean (command, network number, area, unit, result and
// its meaning, checksum good or bad, time-outs), appended to a file. zq
// --trace and the window's "Журнал обмена" write the same lines.
#pragma once

#include <functional>
#include <string>

#include "link/CSerialLink.h"

namespace zq {

/// The lines of one exchange, without a timestamp.
std::string DescribeExchange(const ExchangeRecord& record);

/// Opens FILE for appending; an observer that writes each exchange to it
/// (timestamped, flushed at once), or an empty function with `error` set when
/// FILE cannot be opened.
std::function<void(const ExchangeRecord&)> OpenTrace(const std::string& path, std::string& error);

}  // namespace zq
