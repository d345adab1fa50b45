// The keyboard buffer of a display that a person types on: key bytes in the
// order typed, and a Ctrl-Break waiting to be taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/backends/backend.h"

struct KeyQueue {
  static constexpr size_t kMaxKeys = 4096;

  std::deque<uint8_t> keys;
  bool breakTyped = false;

  // The bytes of one key; a full buffer drops the key.
  void Add(std::string_view bytes) {
    if (keys.size() + bytes.size() > kMaxKeys) return;
    for (char b : bytes) keys.push_back(static_cast<uint8_t>(b));
  }

  // kKeyBreak after a Ctrl-Break, else the next key byte; nothing when no
  // key waits.
  std::optional<int> Take() {
    if (TakeBreak()) return kKeyBreak;
    if (keys.empty()) return std::nullopt;
    const int k = keys.front();
    keys.pop_front();
    return k;
  }

  bool TakeBreak() { return std::exchange(breakTyped, false); }
};
