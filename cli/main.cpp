// zq: the ZQ companion's engine from the command line.
#include <iostream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _setmode
#endif

#include "Version.h"
#include "cli/CliSupport.h"
#include "cli/Command.h"

namespace {

void PrintHelp(std::ostream& out) {
  out << "zq " ZQ_VERSION " - the ZQ calculator companion from the command line\n\n"
         "usage: zq COMMAND [ARGS...]\n\n";
  for (const auto& c : zq::cli::Commands()) out << "  " << c.synopsis << "\n";
  out << "\n  zq --help | zq COMMAND --help    this text\n"
         "  zq --version                     the version\n";
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The system's bytes go out as they are: no CR added before LF, on either stream.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return zq::cli::kUsageError;
  }
  if (zq::cli::IsHelp(args[0])) {
    PrintHelp(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "zq " ZQ_VERSION "\n";
    return 0;
  }
  for (const auto& c : zq::cli::Commands()) {
    if (c.name == args[0]) {
      std::vector<std::string_view> rest(args.begin() + 1, args.end());
      // --version works after every command, as --help does.
      for (std::string_view a : rest) {
        if (a == "--version") {
          std::cout << "zq " ZQ_VERSION "\n";
          return 0;
        }
      }
      return c.run(rest, {std::cout, std::cerr});
    }
  }
  std::cerr << "zq: unknown command '" << args[0] << "' (see zq --help)\n";
  return zq::cli::kUsageError;
}
