#include "platform/backends/browser_keys.h"

#include <cstdint>

#include "platform/cp866.h"

namespace {

// PC scan codes of a two-byte key: plain (with or without Shift, for the
// grey keys), with Shift, with Ctrl, with Alt.
struct ExtendedCodes {
  uint8_t plain, shift, ctrl, alt;
};

// The function keys and the grey cursor and editing keys by their names;
// the keypad without Num Lock reports the same names.
bool ExtendedKey(std::string_view key, ExtendedCodes& codes) {
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 10) {
      auto i = static_cast<uint8_t>(n - 1);
      codes = {static_cast<uint8_t>(59 + i), static_cast<uint8_t>(84 + i), static_cast<uint8_t>(94 + i),
               static_cast<uint8_t>(104 + i)};
      return true;
    }
    if (n == 11) codes = {133, 135, 137, 139};
    if (n == 12) codes = {134, 136, 138, 140};
    return n == 11 || n == 12;
  }
  struct Named {
    std::string_view name;
    ExtendedCodes codes;
  };
  static constexpr Named kNamed[] = {
      {"Home", {71, 71, 119, 151}},   {"ArrowUp", {72, 72, 141, 152}},    {"PageUp", {73, 73, 132, 153}},
      {"ArrowLeft", {75, 75, 115, 155}}, {"ArrowRight", {77, 77, 116, 157}}, {"End", {79, 79, 117, 159}},
      {"ArrowDown", {80, 80, 145, 154}}, {"PageDown", {81, 81, 118, 161}},  {"Insert", {82, 82, 146, 162}},
      {"Delete", {83, 83, 147, 163}},
  };
  for (const Named& n : kNamed) {
    if (n.name == key) {
      codes = n.codes;
      return true;
    }
  }
  return false;
}

// The scan code of a letter or digit key by its place, for Alt+key; 0 for
// other keys.
uint8_t AltScanCode(std::string_view code) {
  static constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') return kLetters[code[3] - 'A'];
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5] == '0' ? 129 : static_cast<uint8_t>(120 + (code[5] - '1'));
  if (code == "Minus") return 130;
  if (code == "Equal") return 131;
  return 0;
}

// The one code point of a key value that is a character; 0 for a named key
// ("Enter", "Dead") or anything longer than one character.
char32_t OneCharacter(std::string_view utf8) {
  if (utf8.empty()) return 0;
  auto lead = static_cast<uint8_t>(utf8[0]);
  size_t extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : 9;
  if (utf8.size() != extra + 1) return 0;
  char32_t cp = extra == 0 ? lead : static_cast<char32_t>(lead & (0x3F >> extra));
  for (size_t k = 1; k <= extra; ++k) {
    auto b = static_cast<uint8_t>(utf8[k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

// The letter of a key, 'a' to 'z', by its value or else by its place (so
// that Ctrl+letter works under a Cyrillic layout too); 0 for other keys.
char Letter(const BrowserKey& key) {
  char32_t cp = OneCharacter(key.key);
  if (cp >= 'a' && cp <= 'z') return static_cast<char>(cp);
  if (cp >= 'A' && cp <= 'Z') return static_cast<char>(cp - 'A' + 'a');
  if (key.code.size() == 4 && key.code.substr(0, 3) == "Key" && key.code[3] >= 'A' && key.code[3] <= 'Z')
    return static_cast<char>(key.code[3] - 'A' + 'a');
  return 0;
}

BrowserMappedKey Bytes(std::string bytes) { return {BrowserKeyAction::Bytes, std::move(bytes)}; }
BrowserMappedKey OneByte(uint8_t b) { return Bytes(std::string(1, static_cast<char>(b))); }
BrowserMappedKey TwoByte(uint8_t scan) { return Bytes(std::string{'\0', static_cast<char>(scan)}); }

}  // namespace

BrowserMappedKey MapBrowserKey(const BrowserKey& key) {
  if (key.meta) return {};  // the desktop's and the browser's own shortcuts
  // Windows reports AltGr as Ctrl+Alt: with a character it is a shift of the layout.
  const bool altGr = key.ctrl && key.alt && OneCharacter(key.key) > ' ';
  const bool ctrl = key.ctrl && !altGr;
  const bool alt = key.alt && !altGr;

  if (ctrl && (key.key == "Pause" || key.key == "Cancel" || key.code == "Pause")) return {BrowserKeyAction::Break, {}};

  // The keypad's decimal key with Num Lock on: a point whatever the layout.
  if (key.code == "NumpadDecimal" && key.key != "Delete" && !ctrl && !alt) return OneByte('.');

  ExtendedCodes codes{};
  if (ExtendedKey(key.key, codes)) return TwoByte(alt ? codes.alt : ctrl ? codes.ctrl : key.shift ? codes.shift : codes.plain);

  if (key.key == "Enter") {
    if (alt) return {BrowserKeyAction::ToggleFullScreen, {}};
    return OneByte(ctrl ? 10 : 13);
  }
  if (key.key == "Escape") return OneByte(27);
  if (key.key == "Backspace") return OneByte(ctrl ? 127 : 8);
  if (key.key == "Tab") {
    if (alt) return {};  // the desktop's window switch
    if (ctrl) return TwoByte(148);
    return key.shift ? TwoByte(15) : OneByte(9);
  }

  if (ctrl && !alt) {
    if (char letter = Letter(key); letter != 0) {
      if (letter == 'c') return {BrowserKeyAction::Break, {}};
      return OneByte(static_cast<uint8_t>(letter - 'a' + 1));
    }
    return {};
  }
  if (alt && !ctrl) {
    if (uint8_t scan = AltScanCode(key.code); scan != 0) return TwoByte(scan);
    return {};
  }
  if (ctrl || alt) return {};

  const char32_t cp = OneCharacter(key.key);
  uint8_t byte;
  if (cp >= 32 && cp != 127 && UnicodeToCp866(cp, byte)) return OneByte(byte);
  return {};
}
