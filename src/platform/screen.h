// The picture that the display shows: the 80x25 text screen and, while
// graphics are on, the visual page of the graphics surface. The console and
// the graphics surface write it and count their changes; the display
// backends only read it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kTextCols = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;

struct TextCell {
  uint8_t ch = ' ';     // code page 866
  uint8_t colour = 7;   // palette number 0-15
};

struct ScreenState {
  std::array<std::array<TextCell, kTextCols>, kTextRows> cells{};
  int cursorCol = 0;          // 0-based
  int cursorRow = 0;          // 0-based
  bool lineInput = false;     // a line read is under way: the cursor is shown
  bool graphics = false;      // the graphics surface is shown instead of text
  const uint8_t* visualPage = nullptr;  // kScreenWidth * kScreenHeight palette numbers
  int textColour = 7;         // colour of later text and echo
  // Bumped at every change of what is shown, and at every new visual page.
  uint32_t changes = 0;
  uint32_t pagesShown = 0;
};

extern ScreenState gScreen;

struct Rgb {
  uint8_t r, g, b;
};

// The standard 16-colour palette.
inline constexpr std::array<Rgb, 16> kPaletteRgb = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
