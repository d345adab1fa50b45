#include "platform/backends/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

struct KeyCase {
  const char* what;
  const char* key;   // KeyboardEvent.key, UTF-8
  const char* code;  // KeyboardEvent.code
  int mods;
  BrowserKeyAction action;
  std::string bytes;
};

std::string Two(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string One(int b) { return std::string(1, static_cast<char>(b)); }

constexpr auto kBytes = BrowserKeyAction::Bytes;
constexpr auto kBreak = BrowserKeyAction::Break;
constexpr auto kNoKey = BrowserKeyAction::None;

// Expected codes: the PC keyboard's, as the window's keyboard gives them.
const std::vector<KeyCase> kKeyCases = {
    {"Enter", "Enter", "Enter", kNone, kBytes, One(13)},
    {"keypad Enter", "Enter", "NumpadEnter", kNone, kBytes, One(13)},
    {"Ctrl+Enter", "Enter", "Enter", kCtrl, kBytes, One(10)},
    {"Esc", "Escape", "Escape", kNone, kBytes, One(27)},
    {"Backspace", "Backspace", "Backspace", kNone, kBytes, One(8)},
    {"Ctrl+Backspace", "Backspace", "Backspace", kCtrl, kBytes, One(127)},
    {"Tab", "Tab", "Tab", kNone, kBytes, One(9)},
    {"Shift+Tab", "Tab", "Tab", kShift, kBytes, Two(15)},
    {"Ctrl+Tab", "Tab", "Tab", kCtrl, kBytes, Two(148)},
    {"Alt+Tab: the desktop's", "Tab", "Tab", kAlt, kNoKey, ""},
    {"Ctrl+A", "a", "KeyA", kCtrl, kBytes, One(1)},
    {"Ctrl+Shift+H", "H", "KeyH", kCtrl | kShift, kBytes, One(8)},
    {"Ctrl+Z", "z", "KeyZ", kCtrl, kBytes, One(26)},
    // A Cyrillic layout: the key of D reports the letter "в".
    {"Ctrl+D, Cyrillic layout", "\xD0\xB2", "KeyD", kCtrl, kBytes, One(4)},
    {"Ctrl+C", "c", "KeyC", kCtrl, kBreak, ""},
    {"Ctrl+C, Cyrillic layout", "\xD1\x81", "KeyC", kCtrl, kBreak, ""},
    {"Ctrl+Break", "Cancel", "Pause", kCtrl, kBreak, ""},
    {"Ctrl+Pause", "Pause", "Pause", kCtrl, kBreak, ""},
    {"Pause without Ctrl", "Pause", "Pause", kNone, kNoKey, ""},
    {"F1", "F1", "F1", kNone, kBytes, Two(59)},
    {"F10", "F10", "F10", kNone, kBytes, Two(68)},
    {"F11", "F11", "F11", kNone, kBytes, Two(133)},
    {"F12", "F12", "F12", kNone, kBytes, Two(134)},
    {"Shift+F1", "F1", "F1", kShift, kBytes, Two(84)},
    {"Ctrl+F5", "F5", "F5", kCtrl, kBytes, Two(98)},
    {"Alt+F10", "F10", "F10", kAlt, kBytes, Two(113)},
    {"Ctrl+F12", "F12", "F12", kCtrl, kBytes, Two(138)},
    {"F13: none", "F13", "F13", kNone, kNoKey, ""},
    {"Home", "Home", "Home", kNone, kBytes, Two(71)},
    {"Up", "ArrowUp", "ArrowUp", kNone, kBytes, Two(72)},
    {"PgUp", "PageUp", "PageUp", kNone, kBytes, Two(73)},
    {"Left", "ArrowLeft", "ArrowLeft", kNone, kBytes, Two(75)},
    {"Right", "ArrowRight", "ArrowRight", kNone, kBytes, Two(77)},
    {"End", "End", "End", kNone, kBytes, Two(79)},
    {"Down", "ArrowDown", "ArrowDown", kNone, kBytes, Two(80)},
    {"PgDn", "PageDown", "PageDown", kNone, kBytes, Two(81)},
    {"Ins", "Insert", "Insert", kNone, kBytes, Two(82)},
    {"Del", "Delete", "Delete", kNone, kBytes, Two(83)},
    {"Shift+Del", "Delete", "Delete", kShift, kBytes, Two(83)},
    {"Ctrl+Left", "ArrowLeft", "ArrowLeft", kCtrl, kBytes, Two(115)},
    {"Ctrl+PgUp", "PageUp", "PageUp", kCtrl, kBytes, Two(132)},
    {"Alt+Down", "ArrowDown", "ArrowDown", kAlt, kBytes, Two(154)},
    {"keypad 7 without Num Lock", "Home", "Numpad7", kNone, kBytes, Two(71)},
    {"keypad . without Num Lock", "Delete", "NumpadDecimal", kNone, kBytes, Two(83)},
    {"keypad 7 with Num Lock", "7", "Numpad7", kNone, kBytes, "7"},
    {"keypad decimal key, English layout", ".", "NumpadDecimal", kNone, kBytes, "."},
    {"keypad decimal key, Russian layout", ",", "NumpadDecimal", kNone, kBytes, "."},
    {"Alt+Q", "q", "KeyQ", kAlt, kBytes, Two(16)},
    {"Alt+A, Cyrillic layout", "\xD1\x84", "KeyA", kAlt, kBytes, Two(30)},
    {"Alt+M", "m", "KeyM", kAlt, kBytes, Two(50)},
    {"Alt+1", "1", "Digit1", kAlt, kBytes, Two(120)},
    {"Alt+0", "0", "Digit0", kAlt, kBytes, Two(129)},
    {"Alt+-", "-", "Minus", kAlt, kBytes, Two(130)},
    {"Alt+=", "=", "Equal", kAlt, kBytes, Two(131)},
    {"Alt+Enter", "Enter", "Enter", kAlt, BrowserKeyAction::ToggleFullScreen, ""},
    {"Alt+keypad Enter", "Enter", "NumpadEnter", kAlt, BrowserKeyAction::ToggleFullScreen, ""},
    // Windows reports AltGr as Ctrl+Alt with the character of the layout.
    {"AltGr+E: the character", "\xE2\x82\xAC", "KeyE", kCtrl | kAlt, kNoKey, ""},
    {"AltGr+Q under Windows: the character", "@", "KeyQ", kCtrl | kAlt, kBytes, "@"},
    {"a", "a", "KeyA", kNone, kBytes, "a"},
    {"Shift+5", "%", "Digit5", kShift, kBytes, "%"},
    {"space", " ", "Space", kNone, kBytes, " "},
    {"Cyrillic capital A", "\xD0\x90", "KeyF", kShift, kBytes, "\x80"},
    {"Cyrillic small ya", "\xD1\x8F", "KeyZ", kNone, kBytes, "\xEF"},
    {"Cyrillic small yo", "\xD1\x91", "Backquote", kNone, kBytes, "\xF1"},
    {"euro sign: no code page 866 form", "\xE2\x82\xAC", "KeyE", kNone, kNoKey, ""},
    {"dead key", "Dead", "BracketLeft", kNone, kNoKey, ""},
    {"Shift alone", "Shift", "ShiftLeft", kShift, kNoKey, ""},
    {"Meta+R: the browser's", "r", "KeyR", kMeta, kNoKey, ""},
};

TEST(BrowserKeys, KeyEventsGiveThePcKeyCodes) {
  for (const KeyCase& c : kKeyCases) {
    BrowserMappedKey m = MapBrowserKey({c.key, c.code, (c.mods & kShift) != 0, (c.mods & kCtrl) != 0,
                                        (c.mods & kAlt) != 0, (c.mods & kMeta) != 0});
    EXPECT_EQ(m.action, c.action) << c.what;
    EXPECT_EQ(m.bytes, c.bytes) << c.what;
  }
}

}  // namespace
