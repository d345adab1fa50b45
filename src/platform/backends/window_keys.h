// The window's keyboard: SDL key presses and text input turned into the
// bytes of the console's key queue, as a PC keyboard delivers them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

// One key-down event, as SDL reports it.
struct KeyPress {
  SDL_Keycode sym = SDLK_UNKNOWN;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  uint16_t mod = KMOD_NONE;
};

enum class KeyAction {
  None,              // no key of its own: a character comes as text input, if at all
  Bytes,             // bytes for the key queue
  Break,             // Ctrl-Break
  ToggleFullScreen,  // Alt+Enter, kept from the program
};

struct MappedKey {
  KeyAction action = KeyAction::None;
  std::string bytes;  // for Bytes: one byte, or 0 and a PC scan code
  // The text input that SDL sends right after this key press is no
  // character of its own: Alt+letter gives both the key and the letter.
  bool swallowText = false;
};

MappedKey MapKeyDown(const KeyPress& key);

// Typed characters as code page 866 bytes; characters without a code page
// 866 form are dropped.
std::string MapTextInput(std::string_view utf8);
