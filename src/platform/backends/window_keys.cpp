#include "platform/backends/window_keys.h"

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

// The keys that are no character, by SDL's symbol.
PcKey NamedKey(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10)
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + static_cast<int>(sym - SDLK_F1));
  switch (sym) {
    case SDLK_F11: return PcKey::F11;
    case SDLK_F12: return PcKey::F12;
    case SDLK_HOME: return PcKey::Home;
    case SDLK_UP: return PcKey::Up;
    case SDLK_PAGEUP: return PcKey::PageUp;
    case SDLK_LEFT: return PcKey::Left;
    case SDLK_RIGHT: return PcKey::Right;
    case SDLK_END: return PcKey::End;
    case SDLK_DOWN: return PcKey::Down;
    case SDLK_PAGEDOWN: return PcKey::PageDown;
    case SDLK_INSERT: return PcKey::Insert;
    case SDLK_DELETE: return PcKey::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PcKey::Enter;
    case SDLK_ESCAPE: return PcKey::Escape;
    case SDLK_BACKSPACE: return PcKey::Backspace;
    case SDLK_TAB: return PcKey::Tab;
    case SDLK_PAUSE:
    case SDLK_CANCEL: return PcKey::Pause;
    default: return PcKey::Other;
  }
}

// The keypad without Num Lock acts as the cursor keys.
PcKey KeypadAsCursorKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_7: return PcKey::Home;
    case SDLK_KP_8: return PcKey::Up;
    case SDLK_KP_9: return PcKey::PageUp;
    case SDLK_KP_4: return PcKey::Left;
    case SDLK_KP_6: return PcKey::Right;
    case SDLK_KP_1: return PcKey::End;
    case SDLK_KP_2: return PcKey::Down;
    case SDLK_KP_3: return PcKey::PageDown;
    case SDLK_KP_0: return PcKey::Insert;
    case SDLK_KP_PERIOD: return PcKey::Delete;
    default: return PcKey::Other;
  }
}

// The place of a letter or digit key on a US keyboard.
char Place(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<char>('a' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<char>('1' + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc == SDL_SCANCODE_MINUS) return '-';
  if (sc == SDL_SCANCODE_EQUALS) return '=';
  return 0;
}

// The letter of a key, 'a' to 'z', by its symbol or else by its place.
char Letter(const KeyPress& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<char>(key.sym);
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  return 0;
}

}  // namespace

MappedKey MapKeyDown(const KeyPress& key) {
  PcKeyPress press;
  press.shift = (key.mod & KMOD_SHIFT) != 0;
  press.ctrl = (key.mod & KMOD_CTRL) != 0;
  // AltGr is a shift of the layout, not Alt.
  press.alt = (key.mod & KMOD_ALT) != 0 && (key.mod & KMOD_MODE) == 0;
  press.letter = Letter(key);
  press.place = Place(key.scancode);

  // The keypad's decimal key, known by its place: with Num Lock it types a
  // point whatever the layout makes of it (a comma under some), as a PC
  // keypad does; without, it is Del. The layout's own character is dropped.
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const bool decimalKey = key.scancode == SDL_SCANCODE_KP_PERIOD || key.scancode == SDL_SCANCODE_KP_DECIMAL;
  if (decimalKey) {
    if (numLock && !press.ctrl && !press.alt) {
      MappedKey m = OneByteKey('.');
      m.swallowText = true;
      return m;
    }
    if (numLock) return MapPcKey(press);  // with Ctrl or Alt: no key of the PC's
    press.key = PcKey::Delete;
    MappedKey m = MapPcKey(press);
    m.swallowText = true;
    return m;
  }
  press.key = NamedKey(key.sym);
  if (!numLock && press.key == PcKey::Other) press.key = KeypadAsCursorKey(key.sym);
  return MapPcKey(press);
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
