// The PC keyboard as a program sees it: the bytes that its BIOS hands over
// for a key press (ASCII control codes, and 0 with a scan code for the
// function, cursor and Alt keys). The window's and the web page's keyboards
// describe their key presses in these terms and share this one table.
#pragma once

#include <cstdint>
#include <string>

enum class KeyAction {
  None,              // no key of its own: a character comes as text, if at all
  Bytes,             // bytes for the key queue
  Break,             // Ctrl-Break
  ToggleFullScreen,  // Alt+Enter, kept from the program
  Hold,              // Pause: holds the animation or lets it go on, kept from the program
  Step,              // Shift+Pause: one more frame of a held animation
};

struct MappedKey {
  KeyAction action = KeyAction::None;
  std::string bytes;  // for Bytes: one byte, or 0 and a PC scan code
  // The character that the display reports for the same press is no
  // character of its own (Alt+letter gives both the key and the letter).
  bool swallowText = false;
};

// The keys that are no character, and the keys of characters that Ctrl and
// Alt turn into codes.
enum class PcKey : uint8_t {
  Other,  // a key of a character, or none the PC knows
  Enter, Escape, Backspace, Tab, Pause,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
};

struct PcKeyPress {
  PcKey key = PcKey::Other;
  // For Ctrl: the letter 'a' to 'z' that the key types (by the layout, else
  // by its place, so that Ctrl+letter works under a Cyrillic layout); 0 if
  // none.
  char letter = 0;
  // For Alt: the key's place on a US keyboard, 'a' to 'z', '0' to '9', '-'
  // or '='; 0 for any other place.
  char place = 0;
  bool shift = false, ctrl = false, alt = false;
};

// The bytes of a key press; KeyAction::None for a key whose character the
// display delivers as text.
MappedKey MapPcKey(const PcKeyPress& press);

// One byte; 0 and a scan code.
MappedKey OneByteKey(uint8_t b);
MappedKey TwoByteKey(uint8_t scan);
