// zq bmp: a screen file as a 128 × 64 monochrome BMP picture.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/FileArguments.h"
#include "cli/OutputFile.h"
#include "cli/CommandEntryPoints.h"
#include "document/CTarnDoc.h"
#include "document/PngFile.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"

namespace zq::cli {

namespace {

// The 1086 bytes are 62 of headers and two-colour palette plus 1024 of pixels (128 × 64 / 8); a
// row of 16 bytes needs no padding.
constexpr std::string_view kUsage =
    "usage: zq bmp SCREEN -o PICTURE\n"
    "  Writes the graphic screen file SCREEN as a 128 x 64 monochrome BMP picture\n"
    "  of 1086 bytes, as \"Save as\" writes it. SCREEN is taken as a screen file\n"
    "  whatever its name. A PICTURE named *.png is written as a PNG picture of\n"
    "  the same pixels instead.\n"
    "  -o PICTURE  the picture to write (replaced only after a complete write;\n"
    "              - for stdout)\n"
    "  --version   the version of zq\n";

constexpr FileArgumentNames kNames{"bmp", "SCREEN", "SCREEN", "PICTURE", false};

/// Whether the picture's name ends in ".png", in any case.
bool NamesPng(std::string_view path) {
  constexpr std::string_view kPng = ".png";
  // Without this test the subtraction below would wrap around for a name shorter than four
  // characters.
  if (path.size() < kPng.size()) return false;
  const std::string_view end = path.substr(path.size() - kPng.size());
  // Setting bit 0x20 turns 'P' (0x50) into 'p' (0x70) and leaves '.' (0x2E) as it is, since it has
  // that bit already.
  for (std::size_t i = 0; i < kPng.size(); ++i)
    if ((end[i] | 0x20) != kPng[i]) return false;
  return true;
}

}  // namespace

int BmpCommand(std::span<const std::string_view> args, Streams io) {
  FileArguments files;
  if (auto end = ReadFileArguments(args, kNames, kUsage, io, files)) return *end;
  if (!files.output) return Fail(io, "bmp needs -o PICTURE");
  const std::string inputs[] = {*files.input};
  // The output is checked before the input is read, so a refused PICTURE ends the command early.
  if (!CheckOutput(*files.output, kNoFileKind, inputs, io)) return kUsageError;

  auto bytes = ReadInputFile(*files.input, FileImage::kCapacity, io);
  if (!bytes) return kUsageError;

  // Declared before the document built on them, these three are destroyed after it.
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  framework::IniProfile profile(framework::IniProfile::DefaultPath());  // only read
  auto doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  doc->image.Assign(*bytes);
  // The kind is set by hand, not found from the file's name, and has to be in place before Render.
  doc->kind = kKindScreen;
  doc->Render();  // fills the screen store and sets its marker
  const BmpFile& bmp = doc->BuildBmp();

  std::string_view picture(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  // Declared outside the branch because picture only views its bytes and is still used by
  // WriteOutput.
  std::string png;
  if (NamesPng(*files.output)) {
    std::string reason;
    // The PNG is made from the stores that Render filled, not from the BMP; an empty result means
    // failure, with the cause in reason.
    png = BuildPngFile(BuildPixelMatrix(doc->stores), reason);
    if (png.empty()) return Fail(io, *files.output + " not written: " + reason);
    picture = png;
  }
  return WriteOutput(*files.output, picture, io) ? 0 : kUsageError;
}

}  // namespace zq::cli
