// The entry points of the zq subcommands, one file each (cli/<Name>Command.cpp).
#pragma once

#include "cli/CommandTable.h"

namespace zq::cli {

// These signatures match CommandFunction, so the table of subcommands can hold their addresses; a
// change to one parameter list has to be made in that alias and in the others too.
int ShowCommand(std::span<const std::string_view> args, Streams io);
int DecompileCommand(std::span<const std::string_view> args, Streams io);
// Returns 1 when the compilation did not succeed, even if the program file was written.
int CompileCommand(std::span<const std::string_view> args, Streams io);
int ConvertCommand(std::span<const std::string_view> args, Streams io);
int BmpCommand(std::span<const std::string_view> args, Streams io);
int SearchCommand(std::span<const std::string_view> args, Streams io);
int ReadCommand(std::span<const std::string_view> args, Streams io);
int WriteCommand(std::span<const std::string_view> args, Streams io);
int PortsCommand(std::span<const std::string_view> args, Streams io);
int BackupCommand(std::span<const std::string_view> args, Streams io);
int RestoreCommand(std::span<const std::string_view> args, Streams io);
int UnlockCommand(std::span<const std::string_view> args, Streams io);
int LspCommand(std::span<const std::string_view> args, Streams io);

}  // namespace zq::cli
