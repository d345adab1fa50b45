// The picture of the text screen: its 80x25 cells painted as 640x350
// palette numbers in the 8x14 font, as the window and the page show it.
#pragma once

#include <cstdint>

#include "platform/screen.h"

// The text cursor is shown and hidden for this long each (8 frames at 60 Hz).
inline constexpr uint32_t kCursorBlinkMs = 133;

// Paints every cell of `screen` into `picture` (kScreenWidth x kScreenHeight
// palette numbers), with the underline cursor at the cursor's cell when
// `cursorOn`.
void PaintTextScreen(const ScreenState& screen, bool cursorOn, uint8_t* picture);
// Paints the cell (col, row) alone, with the cursor when `cursorOn`.
void PaintTextCell(const ScreenState& screen, int col, int row, bool cursorOn, uint8_t* picture);
