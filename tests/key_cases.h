// The vocabulary of the keyboard tests' tables: modifiers, the expected
// actions, and the bytes of a one-byte and a two-byte key.
#pragma once

#include <string>

#include "platform/backends/pc_keys.h"

enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

constexpr auto kBytes = KeyAction::Bytes;
constexpr auto kBreak = KeyAction::Break;
constexpr auto kNoKey = KeyAction::None;

inline std::string Two(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline std::string One(int b) { return std::string(1, static_cast<char>(b)); }
