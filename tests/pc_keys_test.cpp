// The keys that the window's and the web page's keyboards share, in one
// table run through both: each must give the PC keyboard's codes, as its
// BIOS hands them to a program (ASCII control codes, and 0 with the scan
// code for the extended keys).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_cases.h"

#include "platform/backends/browser_keys.h"
#include "platform/backends/window_keys.h"

namespace {

// One row of the shared table. The label appears in failure messages only, while the key's place
// and modifiers are turned into one event for each keyboard, and both must produce the same action
// and bytes.
struct KeyCase {
  const char* what;
  const char* code;  // the key by its place, as the page names it
  int mods;
  KeyAction action;
  // Empty when the action is not to deliver bytes, so the test also checks that a break, hold,
  // step or full-screen key sends nothing to the program.
  std::string bytes;
};

// Ctrl with a letter gives the letter's position in the alphabet, with or without Shift: A is 1, H
// is 8, Z is 26. The function keys run in sequence up to F10 (F1 is 59, F10 is 68) but F11 jumps
// to 133, so the rows sample both sides of that step.
const std::vector<KeyCase> kShared = {
    {"Enter", "Enter", kNone, kBytes, One(13)},
    {"Ctrl+Enter", "Enter", kCtrl, kBytes, One(10)},
    {"Alt+Enter", "Enter", kAlt, KeyAction::ToggleFullScreen, ""},
    {"Esc", "Escape", kNone, kBytes, One(27)},
    {"Backspace", "Backspace", kNone, kBytes, One(8)},
    {"Ctrl+Backspace", "Backspace", kCtrl, kBytes, One(127)},
    {"Ctrl+A", "KeyA", kCtrl, kBytes, One(1)},
    {"Ctrl+Shift+H", "KeyH", kCtrl | kShift, kBytes, One(8)},
    {"Ctrl+Z", "KeyZ", kCtrl, kBytes, One(26)},
    {"Ctrl+C", "KeyC", kCtrl, kBreak, ""},
    {"Ctrl+Pause", "Pause", kCtrl, kBreak, ""},
    {"Pause: the display's hold", "Pause", kNone, KeyAction::Hold, ""},
    {"Shift+Pause: the display's step", "Pause", kShift, KeyAction::Step, ""},
    {"F1", "F1", kNone, kBytes, Two(59)},
    {"F10", "F10", kNone, kBytes, Two(68)},
    {"F11", "F11", kNone, kBytes, Two(133)},
    {"F12", "F12", kNone, kBytes, Two(134)},
    {"Shift+F1", "F1", kShift, kBytes, Two(84)},
    {"Ctrl+F5", "F5", kCtrl, kBytes, Two(98)},
    {"Alt+F10", "F10", kAlt, kBytes, Two(113)},
    {"Ctrl+F12", "F12", kCtrl, kBytes, Two(138)},
    {"Home", "Home", kNone, kBytes, Two(71)},
    {"Up", "ArrowUp", kNone, kBytes, Two(72)},
    {"PgUp", "PageUp", kNone, kBytes, Two(73)},
    {"Left", "ArrowLeft", kNone, kBytes, Two(75)},
    {"Right", "ArrowRight", kNone, kBytes, Two(77)},
    {"End", "End", kNone, kBytes, Two(79)},
    {"Down", "ArrowDown", kNone, kBytes, Two(80)},
    {"PgDn", "PageDown", kNone, kBytes, Two(81)},
    {"Ins", "Insert", kNone, kBytes, Two(82)},
    {"Del", "Delete", kNone, kBytes, Two(83)},
    {"Shift+Del", "Delete", kShift, kBytes, Two(83)},
    {"Ctrl+Left", "ArrowLeft", kCtrl, kBytes, Two(115)},
    {"Ctrl+PgUp", "PageUp", kCtrl, kBytes, Two(132)},
    {"Alt+Down", "ArrowDown", kAlt, kBytes, Two(154)},
    {"Alt+Q", "KeyQ", kAlt, kBytes, Two(16)},
    {"Alt+A", "KeyA", kAlt, kBytes, Two(30)},
    {"Alt+M", "KeyM", kAlt, kBytes, Two(50)},
    {"Alt+Z", "KeyZ", kAlt, kBytes, Two(44)},
    {"Alt+1", "Digit1", kAlt, kBytes, Two(120)},
    {"Alt+0", "Digit0", kAlt, kBytes, Two(129)},
    {"Alt+-", "Minus", kAlt, kBytes, Two(130)},
    {"Alt+=", "Equal", kAlt, kBytes, Two(131)},
};

// The page's event for a key: its value on a US layout, and its code.
BrowserKey PageEvent(const KeyCase& c, std::string& value) {
  // The text goes into the caller's string, so it is still alive while the returned event is being
  // mapped.
  const std::string code = c.code;
  if (code.starts_with("Key")) {
    // The letter after "Key" is a capital. Without Shift it is moved to lower case, so KeyQ gives
    // "q"; Ctrl and Alt leave the value as it is.
    value = std::string(1, static_cast<char>((c.mods & kShift) ? code[3] : code[3] - 'A' + 'a'));
  } else if (code.starts_with("Digit")) {
    value = code.substr(5);
  } else if (code == "Minus" || code == "Equal") {
    value = code == "Minus" ? "-" : "=";
  } else {
    value = code;  // named keys report their name
  }
  // The event gets c.code, a string literal, and not the local copy, which is destroyed on return.
  return {value, c.code, (c.mods & kShift) != 0, (c.mods & kCtrl) != 0, (c.mods & kAlt) != 0, false};
}

// The window's event for a key: SDL's symbol and scan code.
KeyPress WindowEvent(const KeyCase& c) {
  const std::string code = c.code;
  uint16_t mod = KMOD_NONE;
  // The left-hand modifier keys stand for both sides here; the right-hand ones are not exercised.
  if (c.mods & kShift) mod |= KMOD_LSHIFT;
  if (c.mods & kCtrl) mod |= KMOD_LCTRL;
  if (c.mods & kAlt) mod |= KMOD_LALT;
  if (code.starts_with("Key")) {
    const int i = code[3] - 'A';
    // SDL numbers its letters in order in both enumerations, so one offset serves for both: KeyH
    // is 7 past A. The symbol stays the lower-case one even with Shift, which shows in mod alone.
    return {SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), mod};
  }
  if (code.starts_with("Digit")) {
    const int d = code[5] - '0';
    // SDL's digit symbols follow ASCII from 0 to 9, but its scan codes run from 1 to 9 and then 0,
    // as on the keyboard. Digit1 is therefore offset 0 from SDL_SCANCODE_1, and 0 is chosen by
    // itself.
    return {SDLK_0 + d, d == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + d - 1), mod};
  }
  // A code that starts with F must go on with a number, since std::stoi throws when it finds no
  // digits.
  if (code.size() >= 2 && code[0] == 'F' && code[1] != 'F') {
    const int n = std::stoi(code.substr(1));
    if (n <= 10) return {SDLK_F1 + n - 1, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + n - 1), mod};
    // Reached from 11 up: 11 gives F11 and any other number gives F12, so the table's function
    // keys must end at F12.
    return {n == 11 ? SDLK_F11 : SDLK_F12, n == 11 ? SDL_SCANCODE_F11 : SDL_SCANCODE_F12, mod};
  }
  struct Named {
    const char* code;
    SDL_Keycode sym;
    SDL_Scancode scancode;
  };
  // Keys whose symbol and scan code follow no pattern in the name. A new named key in the shared
  // table needs an entry here as well.
  static const Named kNamed[] = {
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN},       {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE}, {"Tab", SDLK_TAB, SDL_SCANCODE_TAB},
      {"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE},         {"Home", SDLK_HOME, SDL_SCANCODE_HOME},
      {"ArrowUp", SDLK_UP, SDL_SCANCODE_UP},             {"PageUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},
      {"ArrowLeft", SDLK_LEFT, SDL_SCANCODE_LEFT},       {"ArrowRight", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
      {"End", SDLK_END, SDL_SCANCODE_END},               {"ArrowDown", SDLK_DOWN, SDL_SCANCODE_DOWN},
      {"PageDown", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN}, {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT},
      {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE},      {"Minus", SDLK_MINUS, SDL_SCANCODE_MINUS},
      {"Equal", SDLK_EQUALS, SDL_SCANCODE_EQUALS},
  };
  for (const Named& n : kNamed)
    if (code == n.code) return {n.sym, n.scancode, mod};
  // This marks the test as failed but does not stop it: the empty event is still mapped, and the
  // rows after it are still checked.
  ADD_FAILURE() << "no window key for " << code;
  return {};
}

TEST(PcKeys, BothKeyboardsGiveThePcKeyCodes) {
  for (const KeyCase& c : kShared) {
    std::string value;
    const MappedKey page = MapBrowserKey(PageEvent(c, value));
    // Expectations rather than assertions, so one wrong row does not hide the others, and the
    // prefix tells which keyboard was wrong.
    EXPECT_EQ(page.action, c.action) << "page: " << c.what;
    EXPECT_EQ(page.bytes, c.bytes) << "page: " << c.what;
    const MappedKey window = MapKeyDown(WindowEvent(c));
    EXPECT_EQ(window.action, c.action) << "window: " << c.what;
    EXPECT_EQ(window.bytes, c.bytes) << "window: " << c.what;
  }
}

}  // namespace
