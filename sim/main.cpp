// zqsim: a simulated ZQ calculator on a pseudo-terminal, for tests and for
// users without a calculator.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "framework/FileIo.h"
#include "sim/PtyLink.h"
#include "sim/PtyServer.h"
#include "sim/SimOptions.h"

int main(int argc, char** argv) {
  using namespace zq::sim;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseSimOptions(args, &error);
  if (!options) {
    std::cerr << "zqsim: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << SimUsage();
    return 0;
  }
  SimLine line;
  if (!BuildLine(*options, line, &error)) {
    std::cerr << "zqsim: " << error << "\n";
    return 2;
  }
  if (!options->dumpFolder.empty() && !CheckDumpFolder(options->dumpFolder, &error)) {
    std::cerr << "zqsim: " << error << "\n";
    return 2;
  }
  std::ofstream log;
  if (!options->logPath.empty()) {
    log.open(options->logPath, std::ios::app);
    if (!log) {
      std::cerr << "zqsim: " << options->logPath << ": cannot be opened\n";
      return 2;
    }
  }

  // SIGINT and SIGTERM end the service through a waiting thread, so the
  // memory is still dumped.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  PtyServer server;
  if (!server.Open(&error)) {
    std::cerr << "zqsim: " << error << "\n";
    return 1;
  }
  // The link exists before anyone is told the device: a script that waits for
  // the first line may use the link at once.
  PtyLink link;
  if (!options->linkPath.empty() && !link.Make(options->linkPath, server.DevicePath(), &error)) {
    std::cerr << "zqsim: " << error << "\n";
    return 2;
  }
  std::cout << server.DevicePath() << std::endl;

  std::thread waiter([&server, stopSignals] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    server.Stop();
  });

  PtyServerOptions serve;
  serve.lineTime = options->lineTime;
  serve.stopFd = options->ignoreStdin ? -1 : STDIN_FILENO;
  serve.afterReceive = [&log](SimLine& l) {
    if (log.is_open()) {
      for (const SimRequest& r : l.Requests()) log << RequestLogLine(r) << "\n";
      log.flush();
    }
    l.ClearRequests();
  };
  server.Serve(line, serve);

  // Wake the waiter if the service ended by itself (stdin closed).
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();

  link.Remove();
  if (!options->statePath.empty() &&
      !zq::framework::WriteFileAtomically(options->statePath, StateLines(line), &error)) {
    std::cerr << "zqsim: " << error << "\n";
    return 1;
  }
  if (!options->dumpFolder.empty() && !DumpLine(line, options->dumpFolder, &error)) {
    std::cerr << "zqsim: " << error << "\n";
    return 1;
  }
  return 0;
}
