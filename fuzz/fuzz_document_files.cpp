// The document's files: a file of any kind opened by name (the kind from its
// extension, the title from its path), shown, saved under a name of every
// kind the save dialog offers (listing, HTML, BMP, data), saved again, turned
// into the image dialog's picture and the bitmap, and scrolled to a line.
// The first byte picks the opened file's extension, the second the saved
// one, the third the view mode and whether the file has a name of its own;
// the next two the line to go to; then a path whose title is taken, and the
// file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/ReusedDocument.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/WriteWhole.h"

namespace {

constexpr const char* kExtensions[] = {".zqp", ".zql", ".zqd", ".zqb", ".zqt", ".zqn", ".zqi", ".txt",
                                       ".htm", ".bmp", ".ZQD", ".zqx", "",     ".HTM", ".Bmp", ".zq"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = zq::fuzz::ScratchFolder() + "/";
  zq::fuzz::FuzzInput in(data, size);
  const int opened = in.Byte(), saved = in.Byte(), flags = in.Byte();
  const int line = in.Word();
  const std::string_view titlePath = in.Short();
  const std::string_view bytes = in.Rest();

  zq::fuzz::ReusedDocument& reused = zq::fuzz::ReusedDocument::Get();
  zq::CTarnDoc& doc = reused.Reset();
  const std::string input = folder + "in" + kExtensions[opened & 15];
  if (!zq::fuzz::WriteWhole(input, bytes)) return 0;
  doc.OpenByName((flags & 4) ? folder + "missing" + kExtensions[opened & 15] : input);
  if (flags & 1) doc.OnViewHtml();
  doc.SetTitle(titlePath);
  if (doc.Title().size() > 4 * titlePath.size() + 8) __builtin_trap();

  const std::string output = folder + "out" + kExtensions[saved & 15];
  reused.prompts.saveChoices.push_back(zq::framework::FileChoice{output, 1 + (saved >> 4)});
  if (doc.OnSaveAs()) {
    if (flags & 2) reused.view.Type("\r\n; x");
    doc.OnSave();
  }
  zq::ImagePicture picture = doc.BuildPicture();
  (void)picture;
  (void)doc.BuildBmp();
  doc.GoToLine(line);
  return 0;
}
