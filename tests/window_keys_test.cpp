#include "platform/backends/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::string Two(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string One(int b) { return std::string(1, static_cast<char>(b)); }

// Expected codes: the PC keyboard's, as the BIOS hands them to a program
// (ASCII control codes, and 0 with the scan code for the extended keys).
const std::vector<KeyCase> kKeyCases = {
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, KeyAction::Bytes, One(13)},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, KeyAction::Bytes, One(13)},
    {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, KeyAction::Bytes, One(10)},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, KeyAction::Bytes, One(27)},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, KeyAction::Bytes, One(8)},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, KeyAction::Bytes, One(9)},
    {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, KeyAction::Bytes, Two(15)},
    {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, KeyAction::Bytes, One(1)},
    {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, KeyAction::Bytes, One(26)},
    {"Ctrl+Shift+H", SDLK_h, SDL_SCANCODE_H, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::Bytes, One(8)},
    // A Cyrillic layout: the key of D reports the letter "в".
    {"Ctrl+D, Cyrillic layout", 0x0432, SDL_SCANCODE_D, KMOD_LCTRL, KeyAction::Bytes, One(4)},
    {"Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, KeyAction::Break, ""},
    {"Ctrl+C, Cyrillic layout", 0x0441, SDL_SCANCODE_C, KMOD_RCTRL, KeyAction::Break, ""},
    {"Ctrl+Break", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL, KeyAction::Break, ""},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, KeyAction::Bytes, Two(59)},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, KeyAction::Bytes, Two(68)},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, KeyAction::Bytes, Two(133)},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, KeyAction::Bytes, Two(134)},
    {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, KeyAction::Bytes, Two(84)},
    {"Ctrl+F5", SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL, KeyAction::Bytes, Two(98)},
    {"Alt+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_LALT, KeyAction::Bytes, Two(113)},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, KeyAction::Bytes, Two(71)},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, KeyAction::Bytes, Two(72)},
    {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, KeyAction::Bytes, Two(73)},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, KeyAction::Bytes, Two(75)},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, KeyAction::Bytes, Two(77)},
    {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, KeyAction::Bytes, Two(79)},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, KeyAction::Bytes, Two(80)},
    {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, KeyAction::Bytes, Two(81)},
    {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, KeyAction::Bytes, Two(82)},
    {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, KeyAction::Bytes, Two(83)},
    {"Shift+Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_LSHIFT, KeyAction::Bytes, Two(83)},
    {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, KeyAction::Bytes, Two(115)},
    {"Ctrl+PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LCTRL, KeyAction::Bytes, Two(132)},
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
    {"the main keyboard's comma stays text", ',', SDL_SCANCODE_COMMA, KMOD_NUM, KeyAction::None, ""},
    {"the main keyboard's period stays text", '.', SDL_SCANCODE_PERIOD, KMOD_NUM, KeyAction::None, ""},
    {"keypad 7 with Num Lock: text", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, KeyAction::None, ""},
    {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, KeyAction::Bytes, Two(16), true},
    {"Alt+A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, KeyAction::Bytes, Two(30), true},
    {"Alt+M", SDLK_m, SDL_SCANCODE_M, KMOD_RALT, KeyAction::Bytes, Two(50), true},
    {"Alt+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT, KeyAction::Bytes, Two(44), true},
    {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, KeyAction::Bytes, Two(120), true},
    {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, KeyAction::Bytes, Two(129), true},
    {"AltGr+Q: text", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT | KMOD_MODE, KeyAction::None, ""},
    {"Alt+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, KeyAction::ToggleFullScreen, ""},
    {"Alt+keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, KeyAction::ToggleFullScreen, ""},
    {"a: text", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, KeyAction::None, ""},
    {"Shift+5: text", SDLK_5, SDL_SCANCODE_5, KMOD_LSHIFT, KeyAction::None, ""},
    {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, KeyAction::None, ""},
    {"Pause without Ctrl", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, KeyAction::None, ""},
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
