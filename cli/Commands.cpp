#include "cli/Command.h"

#include "cli/Subcommands.h"

namespace zq::cli {

std::span<const CommandEntry> Commands() {
  static constexpr CommandEntry kCommands[] = {
      // Each subcommand adds its row here, in the order of `zq --help`.
      {"", "", nullptr},
  };
  return std::span(kCommands).first(std::size(kCommands) - 1);
}

}  // namespace zq::cli
