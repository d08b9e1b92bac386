// zq --trace FILE: the link's trace (link/ExchangeTrace) appended to a file the
// user names, or to standard output for "-". A trace that can no longer be
// written stops the run as a log that cannot be written does: the closing
// steps still run, and the command says why and ends with status 2.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "cli/CommandTable.h"
#include "link/ExchangeTrace.h"

namespace zq::cli {

/// The trace of one run.
struct TraceFile {
  std::string path;                     // as the user named it; "-" is standard output
  std::unique_ptr<std::ofstream> file;  // null for standard output
  std::ostream* out = nullptr;          // where the lines go
  std::string failure;                  // why a write failed; empty while the trace takes them
};

/// Opens `path` for appending ("-": `io.out`); null, after "cannot open the
/// trace PATH: why" on stderr, when it cannot be opened.
std::shared_ptr<TraceFile> OpenTraceFile(const std::string& path, Streams io);

/// An observer that appends each exchange to `trace`, flushed at once (the
/// trace must hold the last exchange when the run is stopped). Once a write
/// fails it keeps why, writes nothing more and stops the run, and every later
/// run it is asked to trace (StopRunForFailedOutput).
std::function<void(const ExchangeRecord&)> TraceObserver(std::shared_ptr<TraceFile> trace);

/// `status` while the trace (if any) took every exchange; otherwise, after
/// "cannot write the trace PATH: why" on stderr, kUsageError.
int TraceStatus(const TraceFile* trace, int status, Streams io);

}  // namespace zq::cli
