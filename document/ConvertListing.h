// Edited listings back into the stores and the file image: the four parses of "Преобразовать файл".
//
// The parses accept the listings that Render writes and are lenient about everything else:
// unreadable lines are skipped, missing values read as zero, out-of-range register and group
// numbers are clamped or ignored. They report nothing. The text ends at its size or at a zero byte.
#pragma once

#include <string_view>

#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/Stores.h"

namespace zq {

/// Lines of "register value" (R12 7,5E-2, or 012 \t 7,5E-2): registers 0..999. Image: 8000 bytes.
void ConvertDecimalListing(std::string_view text, DecimalStore& store, FileImage& image);

/// Lines of "register value" for registers 1000..5095, values 0..255. Image: 4096 bytes.
void ConvertBinaryListing(std::string_view text, BinaryStore& store, FileImage& image);

/// Lines of "group record record record record". Image: the header and the groups in use.
void ConvertNotepadListing(std::string_view text, NotepadStore& store, FileImage& image);

/// Characters into 128 lines of 24 in the calculator's code page; sets the text-formatted marker.
/// Image: 3072 bytes.
void ConvertTextArea(std::string_view text, Stores& stores, FileImage& image);

/// The parse of the data kind `kind` (D, B, T or N) into its store and the image; false, with
/// nothing changed, for any other kind.
bool ConvertDataListing(FileKind kind, std::string_view text, Stores& stores, FileImage& image);

}  // namespace zq
