/*
 * Converts run-time texts between UTF-8 and code page 866, character by character.
 */
#include "platform/cp866.h"

#include "platform/utf8.h"

std::string Cp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Char c = DecodeUtf8(utf8);
    uint8_t b;
    // Broken UTF-8 also gives '?'; b is read only once set.
    out += c.status == Utf8Status::Ok && UnicodeToCp866(c.cp, b) ? static_cast<char>(b) : '?';
    utf8.remove_prefix(c.length);
  }
  return out;
}

std::string Cp866ToUtf8(std::string_view text) {
  std::string out;
  // Only a first guess: box-drawing characters take three bytes each.
  out.reserve(text.size() * 2);
  for (char ch : text) AppendUtf8(out, Cp866ToUnicode(static_cast<uint8_t>(ch)));
  return out;
}
