// Pixel sets for tests of the graphics surface and the screens drawn on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "font8x8.h"

using Pixels = std::set<std::pair<int, int>>;

// The dots of a text in the 8x8 font at size n, its first cell's top-left
// corner at (left, top).
inline Pixels TextDots(const std::string& s, int left, int top, int n = 1) {
  Pixels out;
  for (size_t i = 0; i < s.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (kFont8x8[static_cast<uint8_t>(s[i])][row] & (0x80 >> col))
          for (int dy = 0; dy < n; ++dy)
            for (int dx = 0; dx < n; ++dx)
              out.insert({left + (static_cast<int>(i) * 8 + col) * n + dx, top + row * n + dy});
  return out;
}

// Bounding box of a pixel set.
struct Box {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -(1 << 30), y2 = -(1 << 30);
  bool operator==(const Box&) const = default;
};

inline Box BoxOf(const Pixels& p) {
  Box b;
  for (auto [x, y] : p) {
    b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
    b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
  }
  return b;
}

inline std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "[" << b.x1 << "," << b.y1 << " - " << b.x2 << "," << b.y2 << "]";
}
