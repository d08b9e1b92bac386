// The entry points of the zq subcommands, one file each (cli/<Name>Command.cpp).
#pragma once

#include "cli/Command.h"

namespace zq::cli {

}  // namespace zq::cli
