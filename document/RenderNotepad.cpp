// The notepad: groups of four decimal records, as a listing or an HTML table.
#include <algorithm>

#include "core/Cp1251.h"
#include "document/RenderFormat.h"
#include "document/RenderKinds.h"
#include "document/ZeroLines.h"

namespace zq::render {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr int kRecordsPerGroup = 4;
constexpr int kRecordSize = 8;
constexpr std::uint8_t kEmptyRecord = 0xFF;  // first byte of an empty record
// The view is shown the text so far after each group g with g mod 1024 == 256.
constexpr int kPartialEvery = 1024;
constexpr int kPartialAt = 256;

int HeaderGroup(const std::uint8_t* image, int offset) {
  int g = image[offset] | image[offset + 1] << 8;
  return std::min(g, NotepadStore::kGroups - 1);
}

constexpr std::uint8_t kZeroGroup[NotepadStore::kGroupBytes] = {};

// The line (or HTML row) of group g from its 32 bytes, empty records already zeroed.
void WriteGroup(std::string& out, int g, const std::uint8_t* group, bool html) {
  Line line;
  if (html) line.Put("<TR>\r\n<TD>").Digits<5>(static_cast<unsigned>(g)).Put("</TD>\r\n");
  else line.Digits<5>(static_cast<unsigned>(g));
  for (int k = 0; k < kRecordsPerGroup; ++k) {
    const std::uint8_t* record = group + kRecordSize * k;
    if (html) line.Put("<TD>").Decimal(record, "-", " ").Put("</TD>\r\n");
    else line.Decimal(record, " \t-", " \t ");
  }
  line.Put(html ? "</TR>\r\n\r\n" : "\r\n");
  line.AppendTo(out);
}

const ZeroLines& ZeroGroups(bool html) {
  static const ZeroLinesByMode lines(
      NotepadStore::kGroups, [](std::string& out, int g, bool page) { WriteGroup(out, g, kZeroGroup, page); });
  return lines.For(html);
}

// The first group from g on after whose line the view is shown the text so far.
int NextPartialGroup(int g) {
  int at = g - g % kPartialEvery + kPartialAt;
  return at < g ? at + kPartialEvery : at;
}

}  // namespace

void NotepadListing(const RenderInput& in, std::string& out, bool html) {
  FileImage& file = in.image;
  if (file.Length() < kHeaderSize) {
    // Too short for a header: groups 0 to 0.
    PaddedImage(file, kHeaderSize, 0);
    file.Fill(0, kHeaderSize, 0);
    file.SetLength(kHeaderSize);
  }
  const std::uint8_t* header = file.Read(0, kHeaderSize).data();
  const int first = HeaderGroup(header, 0);
  const int last = std::max(first, HeaderGroup(header, 2));
  const std::size_t groups = static_cast<std::size_t>(last - first + 1);
  std::uint8_t* image = PaddedImage(file, kHeaderSize + NotepadStore::kGroupBytes * groups, 0);
  std::uint8_t* records = image + kHeaderSize;

  NotepadStore& store = in.stores.notepad;
  store.bytes.fill(0);
  std::copy(records, records + NotepadStore::kGroupBytes * groups,
            store.bytes.begin() + NotepadStore::kGroupBytes * first);
  store.firstGroup = first;
  store.lastGroup = last;

  out.reserve(out.size() + groups * (html ? 150 : 60));
  if (html) {
    AppendHtmlHead(out);
    out += "<H2>Блокнот ZQ</H2>\r\n"_cp;
    out += "<TR><TD ROWSPAN=2>Группа</TD><TD COLSPAN=4>Запись</TD></TR>\r\n\r\n"_cp;
    out += "<TR><TD>0</TD><TD>1</TD><TD>2</TD><TD>3</TD></TR>\r\n\r\n";
  }
  const ZeroLines& zeros = ZeroGroups(html);
  for (int g = first; g <= last;) {
    const int stop = std::min(last, NextPartialGroup(g));
    AppendUnitLines(out, zeros, records + NotepadStore::kGroupBytes * static_cast<std::size_t>(g - first),
                    NotepadStore::kGroupBytes, g, stop + 1, [html](std::string& o, int unit, std::uint8_t* group) {
                      for (int k = 0; k < kRecordsPerGroup; ++k) {
                        std::uint8_t* record = group + kRecordSize * k;
                        if (record[0] == kEmptyRecord) std::fill_n(record, kRecordSize, 0);
                      }
                      WriteGroup(o, unit, group, html);
                    });
    g = stop + 1;
    if (stop % kPartialEvery == kPartialAt && in.onPartialText) in.onPartialText(out);
  }
  if (html) out += kHtmlDataTail;
}

}  // namespace zq::render
