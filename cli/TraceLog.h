// zq --trace FILE: every request and reply of the link with a timestamp, the
// raw bytes in hex and what they mean (command, network number, area, unit,
// result and its meaning, checksum good or bad, time-outs), appended to FILE.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "link/CSerialLink.h"

namespace zq::cli {

/// The lines of one exchange, without a timestamp.
std::string DescribeExchange(const ExchangeRecord& record);

/// Opens FILE for appending; an observer that writes each exchange to it, or
/// an empty function with `error` set when FILE cannot be opened.
std::function<void(const ExchangeRecord&)> OpenTrace(const std::string& path, std::string& error);

/// The line of --help about --trace.
inline constexpr std::string_view kTraceUsage =
    "  --trace FILE    append every request and reply, decoded, to FILE\n";

}  // namespace zq::cli
