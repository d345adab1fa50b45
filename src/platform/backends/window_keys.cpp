#include "platform/backends/window_keys.h"

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

// PC scan codes of a two-byte key: plain (with or without Shift, for the
// grey keys), with Shift, with Ctrl, with Alt; 0 when the combination has
// none.
struct ExtendedCodes {
  uint8_t plain, shift, ctrl, alt;
};

// The grey cursor and editing keys and the function keys.
bool ExtendedKey(SDL_Keycode sym, ExtendedCodes& codes) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    uint8_t i = static_cast<uint8_t>(sym - SDLK_F1);
    codes = {static_cast<uint8_t>(59 + i), static_cast<uint8_t>(84 + i), static_cast<uint8_t>(94 + i),
             static_cast<uint8_t>(104 + i)};
    return true;
  }
  switch (sym) {
    case SDLK_F11: codes = {133, 135, 137, 139}; return true;
    case SDLK_F12: codes = {134, 136, 138, 140}; return true;
    case SDLK_HOME: codes = {71, 71, 119, 151}; return true;
    case SDLK_UP: codes = {72, 72, 141, 152}; return true;
    case SDLK_PAGEUP: codes = {73, 73, 132, 153}; return true;
    case SDLK_LEFT: codes = {75, 75, 115, 155}; return true;
    case SDLK_RIGHT: codes = {77, 77, 116, 157}; return true;
    case SDLK_END: codes = {79, 79, 117, 159}; return true;
    case SDLK_DOWN: codes = {80, 80, 145, 154}; return true;
    case SDLK_PAGEDOWN: codes = {81, 81, 118, 161}; return true;
    case SDLK_INSERT: codes = {82, 82, 146, 162}; return true;
    case SDLK_DELETE: codes = {83, 83, 147, 163}; return true;
    default: return false;
  }
}

// The keypad without Num Lock acts as the cursor keys.
SDL_Keycode KeypadAsCursorKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return SDLK_UNKNOWN;
  }
}

// The scan code of a letter or digit key by its place on the keyboard, for
// Alt+key; 0 for other keys.
uint8_t AltScanCode(SDL_Scancode sc) {
  // Scan codes of the letter keys A to Z.
  static constexpr uint8_t kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  // Alt+1 to Alt+9, Alt+0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return static_cast<uint8_t>(120 + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_MINUS) return 130;
  if (sc == SDL_SCANCODE_EQUALS) return 131;
  return 0;
}

// The letter of a key, 'a' to 'z', by its symbol or else by its place (so
// that Ctrl+letter works under a Cyrillic layout too); 0 for other keys.
char Letter(const KeyPress& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  return 0;
}

MappedKey Bytes(std::string bytes) { return {KeyAction::Bytes, std::move(bytes), false}; }
MappedKey OneByte(uint8_t b) { return Bytes(std::string(1, static_cast<char>(b))); }
MappedKey TwoByte(uint8_t scan) { return Bytes(std::string{'\0', static_cast<char>(scan)}); }

}  // namespace

MappedKey MapKeyDown(const KeyPress& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // AltGr is a shift of the layout, not Alt.
  const bool alt = (key.mod & KMOD_ALT) != 0 && (key.mod & KMOD_MODE) == 0;

  if (ctrl && (key.sym == SDLK_PAUSE || key.sym == SDLK_CANCEL)) return {KeyAction::Break, {}, false};

  SDL_Keycode sym = key.sym;
  // The keypad's decimal key, known by its place: with Num Lock it types a
  // point whatever the layout makes of it (a comma under some), as a PC
  // keypad does; without, it is Del. The layout's own character is dropped.
  const bool decimalKey = key.scancode == SDL_SCANCODE_KP_PERIOD || key.scancode == SDL_SCANCODE_KP_DECIMAL;
  if (decimalKey && (key.mod & KMOD_NUM) != 0 && !ctrl && !alt) {
    MappedKey m = OneByte('.');
    m.swallowText = true;
    return m;
  }
  if (decimalKey) sym = SDLK_KP_PERIOD;
  if ((key.mod & KMOD_NUM) == 0) {
    if (SDL_Keycode cursor = KeypadAsCursorKey(sym); cursor != SDLK_UNKNOWN) sym = cursor;
  }

  ExtendedCodes codes{};
  if (ExtendedKey(sym, codes)) {
    uint8_t scan = alt ? codes.alt : ctrl ? codes.ctrl : shift ? codes.shift : codes.plain;
    MappedKey m = TwoByte(scan);
    m.swallowText = decimalKey;
    return m;
  }

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return {KeyAction::ToggleFullScreen, {}, false};
      return OneByte(ctrl ? 10 : 13);
    case SDLK_ESCAPE: return OneByte(27);
    case SDLK_BACKSPACE: return OneByte(ctrl ? 127 : 8);
    case SDLK_TAB:
      if (alt) return {};  // the desktop's window switch
      if (ctrl) return TwoByte(148);
      return shift ? TwoByte(15) : OneByte(9);
    default: break;
  }

  if (ctrl && !alt) {
    if (char letter = Letter(key); letter != 0) {
      if (letter == 'c') return {KeyAction::Break, {}, false};
      return OneByte(static_cast<uint8_t>(letter - 'a' + 1));
    }
  }
  if (alt && !ctrl) {
    if (uint8_t scan = AltScanCode(key.scancode); scan != 0) {
      MappedKey m = TwoByte(scan);
      m.swallowText = true;
      return m;
    }
  }
  return {};
}

std::string MapTextInput(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const Utf8Char c = DecodeUtf8(utf8);
    utf8.remove_prefix(c.length);
    if (c.status != Utf8Status::Ok || c.cp < 32 || c.cp == 127) continue;  // broken or a control character
    uint8_t byte;
    if (UnicodeToCp866(c.cp, byte)) out += static_cast<char>(byte);
  }
  return out;
}
