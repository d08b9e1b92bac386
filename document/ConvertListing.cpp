/*
 * Turns an edited listing back into store bytes and then into the file image, with
 * ConvertDataListing choosing the parse by kind. Each parse here zeroes its store, walks the lines
 * that ListingLines cuts and upper-cases, and puts each value where the line's own number points,
 * so line order matters only for duplicates, where the later line wins. The image is written last,
 * from the finished store.
 */
#include "document/ConvertListing.h"

#include <algorithm>
#include <cstring>

#include "core/DecimalNumber.h"
#include "core/ReadNumber.h"
#include "document/ListingLines.h"

namespace zq {

namespace {

constexpr std::string_view kDigits = "0123456789";
// A lower-case "r" is found too, because ListingLines upper-cases the line before the search.
constexpr std::string_view kRegisterStarts = "R0123456789";

/// The register number of a decimal or binary line: behind an "R", or from the first digit.
NumberRead ReadRegister(std::string_view line, std::size_t start) {
  std::size_t from = line[start] == 'R' ? start + 1 : start;
  NumberRead number = ReadNumber(line, from);
  // With a negative value the position is kept from falling before `from`, so the caller goes on
  // parsing behind the "R".
  if (number.value < 0) number.position = std::max(number.position, from);
  return number;
}

/// Calls `take(line, number)` for every line of `text` that names a register,
/// with the register's number as ReadRegister reads it.
template <class Take>
void ForEachRegisterLine(std::string_view text, Take take) {
  ListingLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    std::size_t start = ListingLines::FindStart(line, kRegisterStarts);
    // `line` points into the buffer of `lines`, which the next Next overwrites, so `take` must not
    // keep it.
    if (start != std::string_view::npos) take(line, ReadRegister(line, start));
  }
}

void SetImage(FileImage& image, std::span<const std::uint8_t> bytes) {
  image.MakeRoom(bytes.size());
  image.Write(0, bytes);
  // The length becomes exactly that of the store, whatever the image held before.
  image.SetLength(bytes.size());
}

}  // namespace

void ConvertDecimalListing(std::string_view text, DecimalStore& store, FileImage& image) {
  // A register that no line names ends up zero instead of keeping its old value.
  store.bytes.fill(0);
  ForEachRegisterLine(text, [&store](std::string_view line, NumberRead number) {
    // Out-of-range numbers land on the nearest end: R1200 writes register 999.
    int reg = std::clamp(number.value, 0, DecimalStore::kRegisters - 1);
    ParsedDecimal value = ParseDecimal(line, number.position, false);
    // Eight bytes per register: R12 fills bytes 96 to 103.
    std::copy(value.bytes.begin(), value.bytes.end(), store.bytes.begin() + 8 * reg);
  });
  SetImage(image, store.bytes);
}

void ConvertBinaryListing(std::string_view text, BinaryStore& store, FileImage& image) {
  store.bytes.fill(0);
  constexpr int kFirst = BinaryStore::kFirstRegister;
  constexpr int kLast = BinaryStore::kFirstRegister + BinaryStore::kRegisters - 1;
  ForEachRegisterLine(text, [&store](std::string_view line, NumberRead number) {
    // Unlike the decimal parse, a number outside the range drops the line, so a stray number
    // cannot overwrite an end register.
    if (number.value < kFirst || number.value > kLast) return;
    // The value starts one character behind the register number.
    int value = 0;
    if (number.position + 1 < line.size()) value = ReadNumber(line, number.position + 1).value;
    // Register 1003 goes to byte 3, and a value of 300 is stored as 255.
    store.bytes[static_cast<std::size_t>(number.value - kFirst)] =
        static_cast<std::uint8_t>(std::clamp(value, 0, 255));
  });
  SetImage(image, store.bytes);
}

void ConvertNotepadListing(std::string_view text, NotepadStore& store, FileImage& image) {
  constexpr int kLastGroup = NotepadStore::kGroups - 1;
  store.bytes.fill(0);
  // The range starts inverted, so the first group line sets both ends, and first > last afterwards
  // means that no line was found.
  int first = kLastGroup;
  int last = 0;
  ListingLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    std::size_t start = ListingLines::FindStart(line, kDigits);
    if (start == std::string_view::npos) continue;
    NumberRead number = ReadNumber(line, start);
    int group = std::clamp(number.value, 0, kLastGroup);
    first = std::min(first, group);
    last = std::max(last, group);
    std::size_t position = number.position;
    auto out = store.bytes.begin() + NotepadStore::kGroupBytes * group;
    for (int record = 0; record < 4; ++record, out += 8) {
      DecimalNumber bytes{};  // a record without text reads as zero
      if (position < line.size()) {
        ParsedDecimal value = ParseDecimal(line, position, true);
        bytes = value.bytes;
        // The position never moves backwards, so each record is read at or behind the end of the
        // one before.
        position = std::max(value.position, position);
      }
      std::copy(bytes.begin(), bytes.end(), out);
    }
  }
  if (first > last) {  // no group line: the whole notepad
    first = 0;
    last = kLastGroup;
  }
  store.firstGroup = first;
  store.lastGroup = last;
  // Groups between the ends count even without a line: lines for 5 and 7 write three groups, with
  // 6 as zeros.
  std::size_t groupBytes = static_cast<std::size_t>(last - first + 1) * NotepadStore::kGroupBytes;
  // Both group numbers go low byte first: 300 becomes 2Ch 01h.
  const std::uint8_t header[4] = {static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(first >> 8),
                                  static_cast<std::uint8_t>(last & 0xFF), static_cast<std::uint8_t>(last >> 8)};
  image.MakeRoom(4 + groupBytes);
  image.Write(0, header);
  image.Write(4, std::span<const std::uint8_t>(store.bytes)
                     .subspan(static_cast<std::size_t>(first) * NotepadStore::kGroupBytes, groupBytes));
  image.SetLength(4 + groupBytes);
}

// The result tells ConvertText whether to render the text again from the new image.
bool ConvertDataListing(FileKind kind, std::string_view text, Stores& stores, FileImage& image) {
  switch (kind) {
    case kKindDecimal: ConvertDecimalListing(text, stores.decimal, image); return true;
    case kKindText: ConvertTextArea(text, stores, image); return true;
    case kKindBinary: ConvertBinaryListing(text, stores.binary, image); return true;
    case kKindNotepad: ConvertNotepadListing(text, stores.notepad, image); return true;
    default: return false;
  }
}

}  // namespace zq
