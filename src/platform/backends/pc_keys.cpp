#include "platform/backends/pc_keys.h"

namespace {

// PC scan codes of a two-byte key: plain (with or without Shift for the grey
// keys), with Shift, with Ctrl, with Alt.
struct ExtendedCodes {
  uint8_t plain, shift, ctrl, alt;
};

// The function keys and the grey cursor and editing keys, in the order of
// PcKey from F1.
constexpr ExtendedCodes kExtended[] = {
    {59, 84, 94, 104},   {60, 85, 95, 105},   {61, 86, 96, 106},   {62, 87, 97, 107},   {63, 88, 98, 108},
    {64, 89, 99, 109},   {65, 90, 100, 110},  {66, 91, 101, 111},  {67, 92, 102, 112},  {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},                                         // F11, F12
    {71, 71, 119, 151},  {72, 72, 141, 152},  {73, 73, 132, 153},  {75, 75, 115, 155},  // Home Up PgUp Left
    {77, 77, 116, 157},  {79, 79, 117, 159},  {80, 80, 145, 154},  {81, 81, 118, 161},  // Right End Down PgDn
    {82, 82, 146, 162},  {83, 83, 147, 163},                                            // Ins Del
};

// The scan code of a place for Alt+key; 0 for other places.
uint8_t AltScanCode(char place) {
  // The letter keys A to Z.
  static constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (place >= 'a' && place <= 'z') return kLetters[place - 'a'];
  if (place >= '1' && place <= '9') return static_cast<uint8_t>(120 + (place - '1'));
  if (place == '0') return 129;
  if (place == '-') return 130;
  if (place == '=') return 131;
  return 0;
}

}  // namespace

MappedKey OneByteKey(uint8_t b) { return {KeyAction::Bytes, std::string(1, static_cast<char>(b)), false}; }
MappedKey TwoByteKey(uint8_t scan) { return {KeyAction::Bytes, std::string{'\0', static_cast<char>(scan)}, false}; }

MappedKey MapPcKey(const PcKeyPress& k) {
  if (k.key >= PcKey::F1) {
    const ExtendedCodes& c = kExtended[static_cast<int>(k.key) - static_cast<int>(PcKey::F1)];
    return TwoByteKey(k.alt ? c.alt : k.ctrl ? c.ctrl : k.shift ? c.shift : c.plain);
  }
  switch (k.key) {
    case PcKey::Pause:
      if (k.ctrl) return {KeyAction::Break, {}, false};
      return {k.shift ? KeyAction::Step : KeyAction::Hold, {}, false};
    case PcKey::Enter:
      if (k.alt) return {KeyAction::ToggleFullScreen, {}, false};
      return OneByteKey(k.ctrl ? 10 : 13);
    case PcKey::Escape: return OneByteKey(27);
    case PcKey::Backspace: return OneByteKey(k.ctrl ? 127 : 8);
    case PcKey::Tab:
      if (k.alt) return {};  // the desktop's window switch
      if (k.ctrl) return TwoByteKey(148);
      return k.shift ? TwoByteKey(15) : OneByteKey(9);
    default: break;
  }
  if (k.ctrl && !k.alt && k.letter >= 'a' && k.letter <= 'z') {
    if (k.letter == 'c') return {KeyAction::Break, {}, false};
    return OneByteKey(static_cast<uint8_t>(k.letter - 'a' + 1));
  }
  if (k.alt && !k.ctrl) {
    if (const uint8_t scan = AltScanCode(k.place); scan != 0) {
      MappedKey m = TwoByteKey(scan);
      m.swallowText = true;
      return m;
    }
  }
  return {};
}
