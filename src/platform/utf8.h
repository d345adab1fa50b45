// Strict UTF-8: one code point at a time, with every malformed form (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate, a
// value above U+10FFFF) reported as one broken character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Utf8Status {
  Ok,         // `cp` holds the character
  Malformed,  // `length` bytes form one broken character
  Cut,        // the bytes end inside a sequence that is well-formed so far
};

struct Utf8Char {
  Utf8Status status = Utf8Status::Malformed;
  char32_t cp = 0;
  size_t length = 0;  // bytes consumed; at least 1 when `bytes` is not empty
};

// Decodes the character at the start of `bytes`. A sequence cut off by a byte
// that cannot continue it is Malformed and consumes only the bytes before
// that byte. A sequence of the right form whose value is forbidden (overlong,
// surrogate, above U+10FFFF) is Malformed as a whole. When `bytes` ends
// inside a sequence the result is Cut: more bytes decide (a caller at the
// end of its input takes it as Malformed).
constexpr Utf8Char DecodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {Utf8Status::Cut, 0, 0};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Status::Ok, lead, 1};
  size_t length;
  char32_t cp;
  char32_t least;  // smallest value of that length: below it is overlong
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07u, least = 0x10000;
  } else {
    return {Utf8Status::Malformed, 0, 1};  // a continuation byte or 0xF8-0xFF
  }
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Utf8Status::Cut, 0, i};
    const auto b = static_cast<unsigned char>(bytes[i]);
    if ((b & 0xC0) != 0x80) return {Utf8Status::Malformed, 0, i};
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < least || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {Utf8Status::Malformed, 0, length};
  return {Utf8Status::Ok, cp, length};
}

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);
