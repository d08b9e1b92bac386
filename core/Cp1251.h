// Code page 1251 text: the system's own single-byte text, and its edges to UTF-8.
//
// Every text of the system (listings, messages, dialog and menu texts, file
// formats) is held as std::string of cp1251 bytes. Sources are UTF-8, so Russian
// literals are written as "..."_cp, which converts them at compile time.
// Conversion to and from Unicode happens only at the edges (terminal, window).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

/// Unicode code point of each cp1251 byte 80h..FFh (98h, unassigned, keeps U+0098).
// clang-format off
inline constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

/// The cp1251 byte of a code point, or -1 when cp1251 has none.
constexpr int Cp1251FromCodePoint(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(c - 0x0410 + 0xC0);
  for (std::size_t i = 0; i < 64; ++i)
    if (kCp1251High[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

/// The UTF-8 form of one cp1251 byte: `size` (1..3) bytes of `bytes`.
struct Utf8Of1251 {
  char bytes[3] = {};
  std::uint8_t size = 0;
};

/// The UTF-8 form of every cp1251 byte, so that a text converts byte by byte
/// through one look-up.
inline constexpr std::array<Utf8Of1251, 256> kUtf8Of1251 = [] {
  std::array<Utf8Of1251, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : kCp1251High[b - 0x80];
    Utf8Of1251& e = table[b];
    if (c < 0x80) {
      e.bytes[0] = static_cast<char>(c);
      e.size = 1;
    } else if (c < 0x800) {
      e.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      e.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      e.size = 2;
    } else {
      e.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      e.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      e.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
      e.size = 3;
    }
  }
  return table;
}();

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct Cp1251Literal {
  char bytes[N]{};
  std::size_t size = 0;
};

// Decodes UTF-8 and encodes cp1251; a character outside cp1251 stops the build.
template <std::size_t N>
consteval Cp1251Literal<N> ToCp1251(const Utf8Literal<N>& in) {
  Cp1251Literal<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {
    auto b = static_cast<unsigned char>(in.bytes[i]);
    char32_t c = 0;
    int extra = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else throw "invalid UTF-8 in a cp1251 literal";
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(in.bytes[i + k]) & 0x3F);
    i += 1 + extra;
    int byte = Cp1251FromCodePoint(c);
    if (byte < 0) throw "character outside code page 1251";
    out.bytes[out.size++] = static_cast<char>(byte);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kCp1251Text = ToCp1251(S);

}  // namespace detail

/// "Считывание"_cp: the cp1251 bytes of a UTF-8 literal, made at compile time.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {detail::kCp1251Text<S>.bytes, detail::kCp1251Text<S>.size};
}

/// cp1251 bytes as UTF-8, for a terminal or a window.
std::string Cp1251ToUtf8(std::string_view text);

/// UTF-8 as cp1251 bytes; a character that cp1251 lacks becomes "?".
/// Malformed UTF-8 bytes are taken one by one as cp1251 bytes, so nothing is lost.
std::string Utf8ToCp1251(std::string_view text);

/// CR LF line ends as LF (the view and the terminal show LF).
std::string CrLfToLf(std::string_view text);

/// LF (alone or after CR) as CR LF (the document and the files keep CR LF).
std::string LfToCrLf(std::string_view text);

}  // namespace zq
