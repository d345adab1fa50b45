// The picture of the PC screen as true-colour pixels, shared by the displays
// that show it to a person (the window, the web page).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/screen.h"

// The text cursor is shown and hidden for this long each (8 frames at 60 Hz).
inline constexpr uint32_t kCursorBlinkMs = 133;

// The standard palette as 0xAARRGGBB.
constexpr std::array<uint32_t, 16> MakeArgbPalette() {
  std::array<uint32_t, 16> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000u | (uint32_t{kPaletteRgb[i].r} << 16) | (uint32_t{kPaletteRgb[i].g} << 8) | kPaletteRgb[i].b;
  return argb;
}
inline constexpr std::array<uint32_t, 16> kArgb = MakeArgbPalette();

// Paints kScreenWidth x kScreenHeight pixels of 0xAARRGGBB, `pitch` pixels
// apart from row to row: the text screen in the 8x14 font (with the cursor
// when `cursorOn` and a line read is under way) or the visual page.
void PaintScreen(const ScreenState& screen, bool cursorOn, uint32_t* pixels, int pitch);
