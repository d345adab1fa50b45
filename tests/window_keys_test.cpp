#include "platform/backends/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_cases.h"

namespace {

struct KeyCase {
  const char* what;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  uint16_t mod;
  KeyAction action;
  std::string bytes;
  bool swallowText = false;  // the letter SDL also sends as text is not typed
};


// The window's own cases; the keys that both keyboards share are in
// pc_keys_test.cpp.
const std::vector<KeyCase> kKeyCases = {
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyAction::Bytes, One(13)},
    // A Cyrillic layout: the key of D reports the letter "в".
    {"Ctrl+D, Cyrillic layout", 0x0432, SDL_SCANCODE_D, KMOD_LCTRL, KeyAction::Bytes, One(4)},
    {"Ctrl+C, Cyrillic layout", 0x0441, SDL_SCANCODE_C, KMOD_RCTRL, KeyAction::Break, ""},
    {"Ctrl+Z, right Ctrl", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, KeyAction::Bytes, One(26)},
    {"keypad 7 without Num Lock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, KeyAction::Bytes, Two(71)},
    {"keypad . without Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, KeyAction::Bytes, Two(83), true},
    // With Num Lock the keypad's decimal key types a point, and the text the
    // layout gives it (a comma under a Russian one) is not typed.
    {"keypad . with Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, KeyAction::Bytes, One('.'), true},
    {"keypad decimal reported as a comma", SDLK_KP_COMMA, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, KeyAction::Bytes,
     One('.'), true},
    {"keypad decimal reported as ','", ',', SDL_SCANCODE_KP_PERIOD, KMOD_NUM | KMOD_LSHIFT, KeyAction::Bytes, One('.'),
     true},
    {"keypad decimal key of its own", SDLK_KP_DECIMAL, SDL_SCANCODE_KP_DECIMAL, KMOD_NUM, KeyAction::Bytes, One('.'),
     true},
    {"keypad decimal reported as a comma, no Num Lock", SDLK_KP_COMMA, SDL_SCANCODE_KP_PERIOD, KMOD_NONE,
     KeyAction::Bytes, Two(83), true},
    {"Ctrl+keypad decimal without Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_LCTRL, KeyAction::Bytes,
     Two(147), true},
    {"Ctrl+keypad decimal with Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_LCTRL | KMOD_NUM,
     KeyAction::None, ""},
    {"the main keyboard's comma stays text", ',', SDL_SCANCODE_COMMA, KMOD_NUM, KeyAction::None, ""},
    {"the main keyboard's period stays text", '.', SDL_SCANCODE_PERIOD, KMOD_NUM, KeyAction::None, ""},
    {"keypad 7 with Num Lock: text", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, KeyAction::None, ""},
    // Alt+letter: SDL sends the letter as text as well; it is not typed.
    {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, KeyAction::Bytes, Two(16), true},
    {"Alt+M, right Alt", SDLK_m, SDL_SCANCODE_M, KMOD_RALT, KeyAction::Bytes, Two(50), true},
    {"AltGr+Q: text", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT | KMOD_MODE, KeyAction::None, ""},
    {"Alt+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, KeyAction::ToggleFullScreen, ""},
    {"a: text", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, KeyAction::None, ""},
    {"Shift+5: text", SDLK_5, SDL_SCANCODE_5, KMOD_LSHIFT, KeyAction::None, ""},
    {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyAction::None, ""},
    // The window keeps Tab as a key (the page leaves it to the browser).
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, KeyAction::Bytes, One(9)},
    {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, KeyAction::Bytes, Two(15)},
    {"Ctrl+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LCTRL, KeyAction::Bytes, Two(148)},
    {"Alt+Tab: the desktop's", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LALT, KeyAction::None, ""},
};

TEST(WindowKeys, KeyPressesGiveThePcKeyCodes) {
  for (const KeyCase& c : kKeyCases) {
    MappedKey m = MapKeyDown({c.sym, c.scancode, c.mod});
    EXPECT_EQ(m.action, c.action) << c.what;
    EXPECT_EQ(m.bytes, c.bytes) << c.what;
    EXPECT_EQ(m.swallowText, c.swallowText) << c.what;
  }
}

TEST(WindowKeys, TextInputBecomesCodePage866) {
  struct TextCase {
    const char* utf8;
    std::string bytes;
  };
  const std::vector<TextCase> cases = {
      {"7", "7"},
      {"-1.5e3", "-1.5e3"},
      {"\xD0\x90", "\x80"},          // А
      {"\xD1\x8F", "\xEF"},          // я
      {"\xD0\x81\xD1\x91", "\xF0\xF1"},  // Ё ё
      {"\xE2\x82\xAC", ""},           // the euro sign has no code page 866 form
      {"a\xE2\x82\xAC" "b", "ab"},
      {"\xD0", ""},                   // a cut-off sequence
      {"\x01", ""},                   // control characters come as key presses
      {"\xD0" "5", "5"},              // the byte after a cut-off sequence is kept
      {"\xC0\x8D" "1", "1"},          // an overlong CR is no CR
      {"\xED\xA0\x80" "2", "2"},      // a surrogate
      {"\x80\xD0\x90", "\x80"},        // a stray continuation byte, then А
  };
  for (const TextCase& c : cases) EXPECT_EQ(MapTextInput(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
