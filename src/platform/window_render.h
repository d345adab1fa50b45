// The picture of the window: what gScreen shows, painted as true-colour
// pixels in the standard palette.
#pragma once

#include <cstdint>

#include "platform/screen.h"

// The text cursor is shown and hidden for this long each (8 frames at 60 Hz).
inline constexpr uint32_t kCursorBlinkMs = 133;

// Paints kScreenWidth x kScreenHeight pixels of 0xAARRGGBB, `pitch` pixels
// apart from row to row: the text screen in the 8x14 font (with the cursor
// when `cursorOn` and a line read is under way) or the visual page.
void PaintScreen(const ScreenState& screen, bool cursorOn, uint32_t* pixels, int pitch);
