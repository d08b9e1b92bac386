// zq bmp: a screen file as a 128 × 64 monochrome BMP picture.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/Subcommands.h"
#include "document/CTarnDoc.h"
#include "framework/FileIo.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq bmp SCREEN -o PICTURE\n"
    "  Writes the graphic screen file SCREEN as a 128 x 64 monochrome BMP picture\n"
    "  of 1086 bytes, as \"Save as\" writes it. SCREEN is taken as a screen file\n"
    "  whatever its name.\n"
    "  -o PICTURE  the picture to write (replaced only after a complete write)\n";

}  // namespace

int BmpCommand(std::span<const std::string_view> args, Streams io) {
  ArgReader reader(args);
  std::optional<std::string> path;
  std::optional<std::string> output;
  while (!reader.Done() && reader.Error().empty()) {
    std::string_view arg = reader.Next();
    if (arg == "--help" || arg == "-h") {
      io.out << kUsage;
      return 0;
    }
    if (arg == "-o" || arg == "--output") {
      if (auto value = reader.Value(arg)) {
        if (output) reader.SetError("one PICTURE only, not also '" + *value + "'");
        if (value->empty()) reader.SetError("option " + std::string(arg) + " needs a file name");
        output = std::move(value);
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      reader.SetError("unknown option '" + std::string(arg) + "' (see zq bmp --help)");
    } else if (path) {
      reader.SetError("one SCREEN only, not also '" + std::string(arg) + "'");
    } else {
      path = std::string(arg);
    }
  }
  if (!reader.Error().empty()) return Fail(io, reader.Error());
  if (!path) return Fail(io, "bmp needs a SCREEN (see zq bmp --help)");
  if (!output) return Fail(io, "bmp needs -o PICTURE");

  std::string error;
  auto bytes = framework::ReadFilePrefix(*path, FileImage::kCapacity, &error);
  if (!bytes) return Fail(io, "cannot read " + *path + ": " + error);

  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  framework::IniProfile profile(framework::IniProfile::DefaultPath());  // only read
  auto doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  doc->image.Assign(*bytes);
  doc->kind = kKindScreen;
  doc->Render();  // fills the screen store and sets its marker
  const BmpFile& bmp = doc->BuildBmp();

  std::string_view picture(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  if (!framework::WriteFileAtomically(*output, picture, &error))
    return Fail(io, "cannot write " + *output + ": " + error);
  return 0;
}

}  // namespace zq::cli
