#include "cli/WholeFileSize.h"

#include <algorithm>

#include "core/Counted.h"
#include "core/Stores.h"

namespace zq::cli {

namespace {

constexpr std::uintmax_t kPageBytes = 2 * kCellsPerPage;  // byte and mark of 100 cells
constexpr std::size_t kNotepadHeader = 4;

// A count with its noun ("1 byte", "2 bytes").
std::string Count(std::uintmax_t n, std::string_view noun) { return Counted(static_cast<long long>(n), noun); }

// "page 7", "pages 7 to 9".
std::string Range(std::string_view one, std::string_view many, std::uintmax_t first, std::uintmax_t last) {
  if (first == last) return std::string(one) + " " + std::to_string(first);
  return std::string(many) + " " + std::to_string(first) + " to " + std::to_string(last);
}

// A file of `size` bytes against an area part of `whole` bytes, `what` its
// name in the messages; `kept` names that part when the file goes beyond it.
AreaFit Fixed(std::uintmax_t size, std::uintmax_t whole, const std::string& what, const std::string& kept) {
  AreaFit fit;
  fit.keep = static_cast<std::size_t>(std::min(size, whole));
  const std::string holds = "holds " + Count(size, "byte");
  if (size < whole) fit.cut = holds + ", not the " + std::to_string(whole) + " of " + what;
  if (size > whole) {
    fit.beyond = holds + ", more than the " + std::to_string(whole) + " of " + what;
    fit.kept = kept;
    fit.left = "the " + Count(size - whole, "byte") + " after them";
  }
  return fit;
}

// Reads a group number stored low byte first and caps it at the last group. The caller must make
// sure that both bytes exist.
int NotepadGroup(std::string_view bytes, std::size_t at) {
  const int value = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
  return std::min(value, NotepadStore::kGroups - 1);
}

AreaFit Notepad(std::string_view bytes, std::uintmax_t size) {
  // Fewer bytes than a header read as groups 0 to 0.
  int first = 0, last = 0;
  if (bytes.size() >= kNotepadHeader) {
    first = NotepadGroup(bytes, 0);
    last = std::max(NotepadGroup(bytes, 2), first);
  }
  const std::uintmax_t whole = kNotepadHeader + static_cast<std::uintmax_t>(NotepadStore::kGroupBytes) *
                                                    static_cast<std::uintmax_t>(last - first + 1);
  const std::string groups = "its header and " + Range("group", "groups", first, last);
  return Fixed(size, whole, groups, groups);
}

AreaFit Program(std::string_view bytes, std::uintmax_t size, std::optional<int> start) {
  // The start page as the document reads it (a signed byte, within 0..99),
  // then whole pages: a part of a page is a cut file.
  const int own = bytes.empty() ? 0 : std::clamp<int>(static_cast<std::int8_t>(bytes[0]), 0, kPageCount - 1);
  const int to = start.value_or(own);
  const std::uintmax_t cells = size > 1 ? size - 1 : 0;
  const std::uintmax_t pages = std::max<std::uintmax_t>((cells + kPageBytes - 1) / kPageBytes, 1);
  // The document holds no page past 99 of its own numbering, the calculator
  // none past 99 from where the program goes.
  const int room = kPageCount - std::max(own, to);
  if (pages <= static_cast<std::uintmax_t>(room))
    return Fixed(size, 1 + kPageBytes * pages, Count(pages, "whole page") + " from page " + std::to_string(own), "");
  AreaFit fit;
  fit.keep = static_cast<std::size_t>(1 + kPageBytes * static_cast<std::uintmax_t>(room));
  const std::uintmax_t firstLeft = static_cast<std::uintmax_t>(own + room), last = own + pages - 1;
  fit.beyond = "holds " + Count(pages, "page") + " from page " + std::to_string(own) +
               (cells % kPageBytes != 0 ? " (the last cut short), " : ", ") +
               std::to_string(pages - static_cast<std::uintmax_t>(room)) + " of them past page 99" +
               (to > own ? " when sent from page " + std::to_string(to) : "") + ": " +
               Range("page", "pages", firstLeft, last);
  fit.kept = Range("page", "pages", own, own + room - 1);
  fit.left = Range("page", "pages", firstLeft, last);
  return fit;
}

}  // namespace

std::optional<AreaFit> FitToArea(FileKind kind, std::string_view bytes, std::uintmax_t size,
                                 std::optional<int> start) {
  auto area = [size](std::size_t whole) {
    return Fixed(size, whole, "its whole area", "the first " + std::to_string(whole));
  };
  switch (kind) {
    case kKindProgram: return Program(bytes, size, start);
    case kKindDecimal: return area(sizeof(DecimalStore::bytes));
    case kKindBinary: return area(sizeof(BinaryStore::bytes));
    case kKindText: return area(sizeof(TextStore::bytes));
    case kKindNotepad: return Notepad(bytes, size);
    default: return std::nullopt;
  }
}

}  // namespace zq::cli
