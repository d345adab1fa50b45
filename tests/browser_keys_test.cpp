/*
 * Feeds a table of browser key events to MapBrowserKey and checks both the action and the bytes it
 * returns. Each row pairs what the layout typed with the physical key, since the expected result
 * may follow either: Cyrillic letters typed plainly go by the character, while Ctrl+D on a
 * Cyrillic layout goes by KeyD. The rows are independent of one another, so they may stand in any
 * order.
 */
#include "platform/backends/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_cases.h"

namespace {

// Rows fill this by position, so a field moved or inserted here means changing every row of the
// table.
struct KeyCase {
  const char* what;
  const char* key;   // KeyboardEvent.key, UTF-8
  const char* code;  // KeyboardEvent.code
  // Bits joined with |, as in kCtrl | kAlt for AltGr; kNone when no modifier is held.
  int mods;
  KeyAction action;
  // Code page 866, not UTF-8: the capital A row takes D0 90 in and expects the single byte 80.
  // Empty in the rows whose action is not kBytes.
  std::string bytes;
};

// The page's own cases; the keys that both keyboards share are in
// pc_keys_test.cpp.
const std::vector<KeyCase> kKeyCases = {
    {"keypad Enter", "Enter", "NumpadEnter", kNone, kBytes, One(13)},
    // A Cyrillic layout: the key of D reports the letter "в".
    {"Ctrl+D, Cyrillic layout", "\xD0\xB2", "KeyD", kCtrl, kBytes, One(4)},
    {"Ctrl+C, Cyrillic layout", "\xD1\x81", "KeyC", kCtrl, kBreak, ""},
    {"Ctrl+Break", "Cancel", "Pause", kCtrl, kBreak, ""},
    {"F13: none", "F13", "F13", kNone, kNoKey, ""},
    {"keypad 7 without Num Lock", "Home", "Numpad7", kNone, kBytes, Two(71)},
    {"keypad . without Num Lock", "Delete", "NumpadDecimal", kNone, kBytes, Two(83)},
    {"keypad 7 with Num Lock", "7", "Numpad7", kNone, kBytes, "7"},
    {"keypad decimal key, English layout", ".", "NumpadDecimal", kNone, kBytes, "."},
    {"keypad decimal key, Russian layout", ",", "NumpadDecimal", kNone, kBytes, "."},
    {"Alt+A, Cyrillic layout", "\xD1\x84", "KeyA", kAlt, kBytes, Two(30)},
    {"Alt+keypad Enter", "Enter", "NumpadEnter", kAlt, KeyAction::ToggleFullScreen, ""},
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
    {"a broken character", "\xD1", "KeyZ", kNone, kNoKey, ""},
    {"an overlong slash", "\xC0\xAF", "Slash", kNone, kNoKey, ""},
    {"dead key", "Dead", "BracketLeft", kNone, kNoKey, ""},
    {"Shift alone", "Shift", "ShiftLeft", kShift, kNoKey, ""},
    {"Meta+R: the browser's", "r", "KeyR", kMeta, kNoKey, ""},
    // Tab moves the focus on, out of the screen and back, as on any page.
    {"Tab: the browser's", "Tab", "Tab", kNone, kNoKey, ""},
    {"Shift+Tab: the browser's", "Tab", "Tab", kShift, kNoKey, ""},
    {"Ctrl+Tab: the browser's", "Tab", "Tab", kCtrl, kNoKey, ""},
};

TEST(BrowserKeys, KeyEventsGiveThePcKeyCodes) {
  for (const KeyCase& c : kKeyCases) {
    // The flags go in as shift, ctrl, alt, meta; all are bool, so a swapped pair would still
    // compile. kCtrl | kAlt gives false, true, true, false.
    MappedKey m = MapBrowserKey({c.key, c.code, (c.mods & kShift) != 0, (c.mods & kCtrl) != 0,
                                        (c.mods & kAlt) != 0, (c.mods & kMeta) != 0});
    EXPECT_EQ(m.action, c.action) << c.what;
    // Compared for every action, so a key that is ignored must also leave no bytes behind.
    EXPECT_EQ(m.bytes, c.bytes) << c.what;
  }
}

}  // namespace
