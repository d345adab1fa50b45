// The window's keyboard: SDL key presses and text input turned into the
// bytes of the console's key queue, as a PC keyboard delivers them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backends/pc_keys.h"

// One key-down event, as SDL reports it.
struct KeyPress {
  SDL_Keycode sym = SDLK_UNKNOWN;
  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
  uint16_t mod = KMOD_NONE;
};

MappedKey MapKeyDown(const KeyPress& key);

// Typed characters as code page 866 bytes; characters without a code page
// 866 form are dropped.
std::string MapTextInput(std::string_view utf8);
