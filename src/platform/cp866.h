// Code page 866 <-> UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

// Code points of the bytes 0x80-0xFF.
inline constexpr std::array<char16_t, 128> kCp866High = {
    // 0x80-0xAF: capital letters, then small letters up to the "p".
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades, box drawing, blocks.
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF: small letters from "r".
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0-0xFF.
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The Unicode code point of a code page 866 byte.
constexpr char32_t Cp866ToUnicode(uint8_t byte) { return byte < 0x80 ? byte : kCp866High[byte - 0x80]; }

// The code page 866 byte of a code point; false when there is none.
constexpr bool UnicodeToCp866(char32_t cp, uint8_t& byte) {
  if (cp < 0x80) {
    byte = static_cast<uint8_t>(cp);
    return true;
  }
  for (size_t i = 0; i < kCp866High.size(); ++i) {
    if (kCp866High[i] == cp) {
      byte = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Converts UTF-8 text to code page 866 bytes at run time. Characters without
// a code page 866 form become '?'.
std::string Cp866(std::string_view utf8);
std::string Cp866ToUtf8(std::string_view text);

// A text of the sources in code page 866, converted at compile time:
// "Точка"_cp866. A character without a code page 866 form does not compile.
template <size_t N>
struct Cp866Text {
  std::array<char, N> bytes{};
  size_t size = 0;
  constexpr std::string_view View() const { return {bytes.data(), size}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
};

namespace cp866_detail {

template <size_t N>
struct Utf8Literal {
  char text[N];
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT(google-explicit-constructor)
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

void NoCp866Form();  // not constexpr: reaching it stops the compilation (no such form, or broken UTF-8)

template <size_t N>
consteval Cp866Text<N> Convert(const char (&s)[N]) {
  Cp866Text<N> out;
  std::string_view rest(s, N - 1);
  while (!rest.empty()) {
    const Utf8Char c = DecodeUtf8(rest);
    uint8_t byte = 0;
    if (c.status != Utf8Status::Ok || !UnicodeToCp866(c.cp, byte)) NoCp866Form();
    out.bytes[out.size++] = static_cast<char>(byte);
    rest.remove_prefix(c.length);
  }
  return out;
}

}  // namespace cp866_detail

template <cp866_detail::Utf8Literal S>
consteval auto operator""_cp866() {
  return cp866_detail::Convert(S.text);
}
