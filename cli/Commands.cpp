/*
 * Defines Commands() over a constant table of eight rows, each joining a subcommand's name and a
 * single help string to the function that runs it.
 */
#include "cli/Command.h"

#include "cli/Subcommands.h"

namespace zq::cli {

std::span<const CommandEntry> Commands() {
  // Static storage keeps the returned span valid after the call. Synopsis and summary share one
  // literal here, set apart by three spaces, so a row has three fields.
  static constexpr CommandEntry kCommands[] = {
      // Each subcommand adds its row here, in the order of `zq --help`.
      {"show", "zq show FILE [--kind K] [--html] [--raw]   the document text of FILE", ShowCommand},
      {"compile", "zq compile SOURCE [-o PROGRAM] [--report N] [--raw]   a source text into a program", CompileCommand},
      {"decompile", "zq decompile PROGRAM [-o SOURCE] [--raw]   a program as source text", DecompileCommand},
      {"convert", "zq convert LISTING --kind D|B|T|N -o FILE   an edited listing back into a data file", ConvertCommand},
      {"bmp", "zq bmp SCREEN -o PICTURE   the 1086-byte monochrome BMP of a screen file", BmpCommand},
      {"search", "zq search [--port N|--device PATH] [--net M] [--profile INI]   find calculators", SearchCommand},
      {"read", "zq read --kind P|D|B|T|N|I|E ... -o FILE [link options]   read the calculator's memory", ReadCommand},
      {"write", "zq write FILE [--start S] [link options]   write a file into the calculator", WriteCommand},
  };
  return kCommands;
}

}  // namespace zq::cli
