/*
 * Holds the fixed table that ties each subcommand's name to its help texts and to the function
 * that runs it. Commands() hands out a view of the table, so adding a subcommand takes a
 * declaration in cli/CommandEntryPoints.h and a row here.
 */
#include "cli/CommandTable.h"

#include "cli/CommandEntryPoints.h"

namespace zq::cli {

// The array is static because the returned span only points at it; a plain local would be gone on
// return. A row gives name, synopsis, summary and function in that order, and one that ends before
// its function still compiles, with a null pointer in run. Long synopses are adjacent literals
// joined into one string, so a comma belongs only after the last piece; their "\n" and ten spaces
// indent the continuation line.
std::span<const CommandEntry> Commands() {
  // clang-format off
  static constexpr CommandEntry kCommands[] = {
      // Each subcommand adds its row here, in the order of `zq --help`.
      {"show", "zq show FILE [--kind K] [--html] [--raw]", "the listing of any file (HTML for programs and data)",
       ShowCommand},
      {"compile", "zq compile SOURCE [-o PROGRAM] [--report 0..5 | --format gnu] [--force]\n"
       "          [--raw]",
       "a source text into a program", CompileCommand},
      {"decompile", "zq decompile PROGRAM [-o SOURCE] [--utf8] [--exact] [--raw]", "a program back into source text",
       DecompileCommand},
      {"convert", "zq convert LISTING --kind D|B|T|N -o FILE", "an edited listing back into a data file",
       ConvertCommand},
      {"bmp", "zq bmp SCREEN -o PICTURE", "a screen file as a 128 x 64 monochrome BMP", BmpCommand},
      {"ports", "zq ports [--profile INI]", "the serial devices, their port numbers and access", PortsCommand},
      {"search", "zq search [link options] [--raw]", "find calculators on the serial ports", SearchCommand},
      {"read",
       "zq read --kind P|D|B|T|N|I|E [--start S] [--pages C] [--first G] [--last H]\n"
       "          -o FILE [link options] [--raw] [--quiet]",
       "read an area of the calculator into a file", ReadCommand},
      {"write", "zq write FILE [--kind K] [--start S] [--force] [--verify]\n"
       "          [link options] [--raw] [--quiet]",
       "write a file into the calculator (--verify: read back and compare)", WriteCommand},
      {"backup", "zq backup DIR [link options] [--raw] [--quiet]",
       "every area of the calculator into DIR, with backup.ini", BackupCommand},
      {"restore", "zq restore DIR [--only KINDS] [link options] [--raw] [--quiet]",
       "a backup written back into the calculator, each area verified", RestoreCommand},
      {"unlock", "zq unlock [link options]",
       "a calculator left locked or at the transfer speed back at 9600, unlocked", UnlockCommand},
      {"lsp", "zq lsp", "the language server for source texts, over standard input and output", LspCommand},
  };
  // clang-format on
  return kCommands;
}

}  // namespace zq::cli
