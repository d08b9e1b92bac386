// Running zq for the soak: the program with its arguments, stdout into a file,
// killed when it runs longer than allowed.
#pragma once

#include <string>
#include <vector>

namespace zq::soak {

/// Runs `program` with `args`, its stdout and stderr into `outPath` and
/// `errPath`; its exit status, or −1 when it crashed or was killed after
/// `limitSeconds`.
int RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& outPath,
               const std::string& errPath, int limitSeconds);

}  // namespace zq::soak
