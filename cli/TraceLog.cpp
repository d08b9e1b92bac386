#include "cli/TraceLog.h"

#include <cerrno>
#include <cstring>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"
#include "cli/TransferRun.h"
#include "framework/FileIo.h"
#include "framework/NativePath.h"

namespace zq::cli {
namespace {

// The system's reason for the last failed call, or `otherwise` when it gave none.
std::string Reason(int why, const char* otherwise) { return why != 0 ? std::strerror(why) : otherwise; }

}  // namespace

std::shared_ptr<TraceFile> OpenTraceFile(const std::string& path, Streams io) {
  auto trace = std::make_shared<TraceFile>();
  trace->path = path;
  if (IsStandardStream(path)) {
    trace->out = &io.out;
    return trace;
  }
  // Added to, not replaced, yet a file nobody may write is kept as an output is.
  std::string refused;
  if (!framework::MayWriteFile(path, &refused)) {
    Fail(io, "cannot open the trace " + path + ": " + refused);
    return nullptr;
  }
  errno = 0;
  trace->file = std::make_unique<std::ofstream>(framework::NativePath(path), std::ios::app | std::ios::binary);
  if (!*trace->file) {
    Fail(io, "cannot open the trace " + path + ": " + Reason(errno, "cannot be opened"));
    return nullptr;
  }
  trace->out = trace->file.get();
  return trace;
}

std::function<void(const ExchangeRecord&)> TraceObserver(std::shared_ptr<TraceFile> trace) {
  return [trace](const ExchangeRecord& record) {
    if (!trace->failure.empty()) {
      StopRunForFailedOutput();
      return;
    }
    errno = 0;
    *trace->out << TimestampedExchange(record);
    trace->out->flush();
    if (*trace->out) return;
    // A full disk, /dev/full, a pipe nobody reads: the run goes on no longer
    // than a log that cannot be written lets it.
    trace->failure = Reason(errno, "write error");
    StopRunForFailedOutput();
  };
}

int TraceStatus(const TraceFile* trace, int status, Streams io) {
  if (trace == nullptr || trace->failure.empty()) return status;
  Fail(io, "cannot write the trace " + trace->path + ": " + trace->failure);
  // A calculator left locked or switched says so over everything else.
  return status == kCalculatorLeft ? status : kUsageError;
}

}  // namespace zq::cli
