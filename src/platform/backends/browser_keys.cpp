#include "platform/backends/browser_keys.h"

#include <cstdint>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

// The keys that are no character, by their names; the keypad without Num
// Lock reports the same names.
PcKey NamedKey(std::string_view key) {
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return PcKey::Other;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<PcKey>(static_cast<int>(PcKey::F1) + n - 1);
    return PcKey::Other;
  }
  struct Named {
    std::string_view name;
    PcKey key;
  };
  static constexpr Named kNamed[] = {
      {"Home", PcKey::Home},     {"ArrowUp", PcKey::Up},       {"PageUp", PcKey::PageUp},
      {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right}, {"End", PcKey::End},
      {"ArrowDown", PcKey::Down}, {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
      {"Delete", PcKey::Delete},  {"Enter", PcKey::Enter},      {"Escape", PcKey::Escape},
      {"Backspace", PcKey::Backspace}, {"Tab", PcKey::Tab},     {"Pause", PcKey::Pause},
      {"Cancel", PcKey::Pause},
  };
  for (const Named& n : kNamed)
    if (n.name == key) return n.key;
  return PcKey::Other;
}

// The place of a letter or digit key on a US keyboard, by its code.
char Place(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
  if (code == "Minus") return '-';
  if (code == "Equal") return '=';
  return 0;
}

// The one code point of a key value that is a character; 0 for a named key
// ("Enter", "Dead") or anything longer than one well-formed character.
char32_t OneCharacter(std::string_view utf8) {
  const Utf8Char c = DecodeUtf8(utf8);
  return c.status == Utf8Status::Ok && c.length == utf8.size() ? c.cp : 0;
}

// The letter of a key, 'a' to 'z', by its value or else by its place (so
// that Ctrl+letter works under a Cyrillic layout too); 0 for other keys.
char Letter(const BrowserKey& key) {
  const char32_t cp = OneCharacter(key.key);
  if (cp >= 'a' && cp <= 'z') return static_cast<char>(cp);
  if (cp >= 'A' && cp <= 'Z') return static_cast<char>(cp - 'A' + 'a');
  const char place = Place(key.code);
  return place >= 'a' && place <= 'z' ? place : 0;
}

}  // namespace

MappedKey MapBrowserKey(const BrowserKey& key) {
  if (key.meta) return {};  // the desktop's and the browser's own shortcuts
  // In a page Tab moves the focus between the screen and the controls; the
  // program would ignore it in a line read and take it for one more key at
  // a question.
  if (key.key == "Tab") return {};
  // Windows reports AltGr as Ctrl+Alt: with a character it is a shift of the layout.
  const bool altGr = key.ctrl && key.alt && OneCharacter(key.key) > ' ';
  PcKeyPress press;
  press.shift = key.shift;
  press.ctrl = key.ctrl && !altGr;
  press.alt = key.alt && !altGr;
  press.letter = Letter(key);
  press.place = Place(key.code);
  press.key = NamedKey(key.key);
  if (key.code == "Pause" && press.ctrl) press.key = PcKey::Pause;

  // The keypad's decimal key with Num Lock on: a point whatever the layout.
  if (key.code == "NumpadDecimal" && key.key != "Delete" && !press.ctrl && !press.alt) return OneByteKey('.');

  if (press.key != PcKey::Other || press.ctrl || press.alt) {
    MappedKey m = MapPcKey(press);
    m.swallowText = false;  // the page reports no text of its own
    return m;
  }
  const char32_t cp = OneCharacter(key.key);
  uint8_t byte;
  if (cp >= 32 && cp != 127 && UnicodeToCp866(cp, byte)) return OneByteKey(byte);
  return {};
}
