// What zq prints for people: system text as UTF-8 with LF, or the raw bytes.
#include "cli/CliSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Cp1251.h"

namespace zq {
namespace {

std::string Written(std::string_view text, bool raw) {
  std::ostringstream out;
  cli::WriteText(out, text, raw);
  return out.str();
}

// ASCII is copied 32 and 8 bytes at a time, the CRs before LFs taken out of
// the words, and the output goes out a chunk of 64 KB at a time: texts whose
// CRs (one, two, three in a word), lone CRs, Cyrillic letters and line ends
// fall at every place of a block and across the chunk's end convert as the
// byte-by-byte conversions do.
TEST(WriteText, PeoplesTextIsUtf8WithLf) {
  std::vector<std::string> texts = {"",    "\r",           "\n",          "\r\n",         "\r\r\n",
                                    "a\r", "\xC0\r\n\xFF", "1234567\r\n", "12345678\r\n", "\x98\x80 \xB9"};
  std::mt19937 random(42);
  constexpr std::string_view kBytes("ab \t\r\n\r\n\xC0\xFF\xA8\x98\x00", 13);
  for (int i = 0; i < 3000; ++i) {
    std::string t(random() % (i % 2 ? 40 : 300), ' ');
    for (char& c : t) c = kBytes[random() % kBytes.size()];
    texts.push_back(t);
  }
  for (std::size_t shift = 0; shift < 40; ++shift)  // blank lines: CR LF pairs close together
    texts.push_back(std::string(shift, 'x') + "\r\n\r\n\r\n\r\n" + std::string(shift % 9, 'y') + "\r\n\r\n\r\n" +
                    std::string(40, 'z'));
  for (std::size_t around : {std::size_t{1} << 16, (std::size_t{1} << 16) * 2 + 5}) {
    for (int shift = 0; shift < 4; ++shift) {
      std::string t(around - 2 + static_cast<std::size_t>(shift), 'x');
      t += "\xC0\xE0\r\n\r\xFF";
      t += std::string(70000, 'y');
      texts.push_back(t);
    }
  }
  for (const std::string& text : texts) {
    ASSERT_EQ(Written(text, false), CrLfToLf(Cp1251ToUtf8(text))) << text.size();
    ASSERT_EQ(Written(text, true), text);
  }
}

}  // namespace
}  // namespace zq
