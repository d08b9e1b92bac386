// The conversions of edited listings back into stores and images: the first
// byte picks decimal, binary, text area or notepad; the rest is the edited text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "document/ConvertListing.h"
#include "fuzz/ReusedStores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  zq::Stores* stores = &zq::fuzz::ReusedStores();
  // A lean image: the conversions grow it to the size of the kind.
  zq::FileImage image = zq::FileImage::Lean();
  switch (data[0] & 3) {
    case 0: zq::ConvertDecimalListing(text, stores->decimal, image); break;
    case 1: zq::ConvertBinaryListing(text, stores->binary, image); break;
    case 2: zq::ConvertTextArea(text, *stores, image); break;
    default: zq::ConvertNotepadListing(text, stores->notepad, image); break;
  }
  if (image.Length() > image.Size() || image.Length() > zq::FileImage::kCapacity) __builtin_trap();
  const auto& notepad = stores->notepad;
  if (notepad.firstGroup < 0 || notepad.lastGroup >= zq::NotepadStore::kGroups) __builtin_trap();
  return 0;
}
