/*
 * Converts between the calculator's memory areas and file images held in strings. LoadArea copies
 * an image into its area, cutting it to what fits, and AreaImage builds a complete image that
 * LoadArea can read back. Both pick the area by the same kind letters, which AreaExtension maps to
 * file name endings.
 */
#include "sim/SimFiles.h"

#include <algorithm>
#include <cstring>  // std::memcpy: whole areas, not byte by byte

namespace zq::sim {
namespace {

template <typename Area>
void Fill(Area& area, std::string_view bytes, std::size_t offset) {
  // Guards the subtraction below, which would wrap for an image shorter than its header; the area
  // then stays as it was.
  if (offset >= bytes.size()) return;
  std::size_t n = std::min(area.size(), bytes.size() - offset);
  std::memcpy(area.data(), bytes.data() + offset, n);
}

// Low byte first, so FFh, 3Fh gives 16383. The caller makes sure that both bytes exist.
int Word(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

constexpr int kGroups = 16384;

}  // namespace

bool LoadArea(SimMemory& m, char kind, std::string_view image) {
  switch (kind) {
    case 'P': {
      if (image.size() < 2) return true;
      // The start page is a signed byte: FFh means -1 and becomes page 0, while 100 to 127 become
      // page 99.
      auto start = static_cast<signed char>(image[0]);
      int page = start < 0 ? 0 : std::min<int>(start, 99);
      // After the page byte come pairs of a command and a mark, and the marks are skipped. An
      // image of 1001 bytes holds 500 commands, but from page 98 just 200 of them fit.
      std::size_t cells = std::min<std::size_t>((image.size() - 1) / 2, 10000);
      cells = std::min<std::size_t>(cells, static_cast<std::size_t>(100 - page) * 100);
      for (std::size_t i = 0; i < cells; ++i)
        m.program[static_cast<std::size_t>(page) * 100 + i] = static_cast<std::uint8_t>(image[1 + 2 * i]);
      return true;
    }
    case 'D': Fill(m.decimal, image, 0); return true;
    case 'B': Fill(m.binary, image, 0); return true;
    case 'T': Fill(m.text, image, 0); return true;
    case 'I': Fill(m.screen, image, 4); return true;
    case 'E': Fill(m.mainScreen, image, 4); return true;
    case 'N': {
      if (image.size() < 4) return true;
      int first = std::min(Word(image, 0), kGroups - 1);
      // A last group below the first is raised to it, so the count is at least 1 and the copy
      // stays inside the notepad.
      int last = std::max(first, std::min(Word(image, 2), kGroups - 1));
      std::size_t bytes = static_cast<std::size_t>(last - first + 1) * 32;
      bytes = std::min(bytes, image.size() - 4);
      std::memcpy(m.notepad.data() + static_cast<std::size_t>(first) * 32, image.data() + 4, bytes);
      return true;
    }
    default: return false;
  }
}

std::string AreaImage(const SimMemory& m, char kind) {
  // An area's bytes copied whole behind its header, not byte by byte.
  auto raw = [](std::string_view header, const auto& area) {
    std::string image;
    image.reserve(header.size() + area.size());
    image.append(header);
    image.append(reinterpret_cast<const char*>(area.data()), area.size());
    return image;
  };
  // The length is given because the header starts with zero bytes, at which a plain C string would
  // end.
  auto screen = [&raw](const auto& area) { return raw(std::string_view("\0\0\x80\x40", 4), area); };
  switch (kind) {
    case 'P': {
      // The zero fill already supplies start page 0 and the marks; the loop sets the commands
      // between them.
      std::string image(1 + 2 * m.program.size(), '\0');
      for (std::size_t i = 0; i < m.program.size(); ++i) image[1 + 2 * i] = static_cast<char>(m.program[i]);
      return image;
    }
    case 'D': return raw({}, m.decimal);
    case 'B': return raw({}, m.binary);
    case 'T': return raw({}, m.text);
    case 'I': return screen(m.screen);
    case 'E': return screen(m.mainScreen);
    case 'N': return raw(std::string_view("\0\0\xFF\x3F", 4), m.notepad);  // groups 0 to 16383
    default: return {};
  }
}

std::string_view AreaExtension(char kind) {
  switch (kind) {
    case 'P': return ".zqp";
    case 'D': return ".zqd";
    case 'B': return ".zqb";
    case 'T': return ".zqt";
    case 'N': return ".zqn";
    case 'I': return ".zqi";
    // The suffix keeps the two screens of one calculator from being dumped to the same file.
    case 'E': return "-main.zqi";
    default: return {};
  }
}

}  // namespace zq::sim
