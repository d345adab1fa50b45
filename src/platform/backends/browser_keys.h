// The web page's keyboard: browser key-down events turned into the bytes of
// the console's key queue, as a PC keyboard delivers them (the same codes as
// the window's keyboard).
#pragma once

#include <string>
#include <string_view>

#include "platform/backends/pc_keys.h"

// One key-down event, as the browser reports it (KeyboardEvent).
struct BrowserKey {
  std::string_view key;   // the key's value: a character, or a name like "Enter", "F1"
  std::string_view code;  // the key's place: "KeyA", "Digit1", "NumpadDecimal"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The key's bytes, as the window's keyboard gives them; KeyAction::None for
// a key that is not the program's (left to the browser).
MappedKey MapBrowserKey(const BrowserKey& key);
