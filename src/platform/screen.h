// The picture that the display shows: the 80x25 text screen and, while
// graphics are on, the visual page of the graphics surface. The text writer
// (platform/text_out.h) and the graphics surface write it; the present core
// shows it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kTextCols = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
// A text cell on the screen, in pixels: 80 x 25 cells of 8 x 14 cover the
// 640 x 350 graphics screen exactly.
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

struct TextCell {
  uint8_t ch = ' ';     // code page 866
  uint8_t colour = 7;   // palette number 0-15
};

struct ScreenState {
  // Blank, made by code in screen.cpp when one is constructed rather than
  // stored in the program's data (4 KB in the web build).
  ScreenState();
  std::array<std::array<TextCell, kTextCols>, kTextRows> cells{};
  int cursorCol = 0;          // 0-based
  int cursorRow = 0;          // 0-based
  bool lineInput = false;     // a line read is under way: the cursor is shown
  bool graphics = false;      // the graphics surface is shown instead of text
  uint8_t* visualPage = nullptr;  // kScreenWidth * kScreenHeight palette numbers
  int textColour = 7;         // colour of later text and echo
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
