/*
 * Paints text cells as palette numbers, one byte a pixel, for the whole screen or a single cell,
 * both by way of CellOrigin and PaintCell.
 */
#include "platform/picture.h"

#include "font8x14.h"

namespace {

// The underline cursor covers these glyph rows of its cell.
constexpr int kCursorFirstRow = 11;
constexpr int kCursorLastRow = 12;

void PaintCell(const TextCell& cell, bool cursor, uint8_t* out) {
  const uint8_t* glyph = kFont8x14[cell.ch];
  const uint8_t colour = cell.colour & 15;
  for (int y = 0; y < kCellHeight; ++y, out += kScreenWidth) {
    unsigned bits = glyph[y];
    if (cursor && y >= kCursorFirstRow && y <= kCursorLastRow) bits = 0xFF;
    // The top bit is the leftmost pixel: glyph byte 0xC0 colours x 0 and 1 and sets the other six
    // to 0.
    for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80u >> x)) ? colour : 0;
  }
}

uint8_t* CellOrigin(uint8_t* picture, int col, int row) {
  // Column 2 of row 1 starts at 14 * 640 + 2 * 8 = 8976.
  return picture + row * kCellHeight * kScreenWidth + col * kCellWidth;
}

}  // namespace

void PaintTextScreen(const ScreenState& screen, bool cursorOn, uint8_t* picture) {
  for (int row = 0; row < kTextRows; ++row)
    for (int col = 0; col < kTextCols; ++col)
      PaintCell(screen.cells[row][col], cursorOn && row == screen.cursorRow && col == screen.cursorCol,
                CellOrigin(picture, col, row));
}

// The cursor is drawn in this cell whenever cursorOn is set, without a look at the screen's cursor
// position.
void PaintTextCell(const ScreenState& screen, int col, int row, bool cursorOn, uint8_t* picture) {
  PaintCell(screen.cells[row][col], cursorOn, CellOrigin(picture, col, row));
}
