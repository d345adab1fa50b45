/*
 * Keeps the text screen in gScreen as a grid of character and colour cells with a cursor, passing
 * changes on to the mirror. Written characters and scrolls also reach the visual page while
 * graphics are on. PutText and EraseLastCell write through SetCell, and the public calls end in
 * ScreenChanged, so a whole string is announced once.
 */
#include "platform/text_out.h"

#include <cstring>

#include "font8x14.h"
#include "platform/mirror.h"
#include "platform/present.h"
#include "platform/raster.h"
#include "platform/screen.h"

namespace {

// The cell (col, row) of the page on screen shows `ch`.
void DrawCell(int col, int row, uint8_t ch, uint8_t colour) {
  uint8_t* page = gScreen.visualPage;
  if (page == nullptr) return;
  const uint8_t* glyph = kFont8x14[ch];
  uint8_t* out = page + (row * kCellHeight) * kScreenWidth + col * kCellWidth;
  // Bit 7 of a glyph row is its leftmost pixel: x = 0 tests 0x80, x = 7 tests 0x01.
  for (int y = 0; y < kCellHeight; ++y, out += kScreenWidth)
    for (int x = 0; x < kCellWidth; ++x) out[x] = (glyph[y] & (0x80u >> x)) ? colour : 0;
  RasterDrawnOn(page, {col * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight});
}

void SetCell(int col, int row, uint8_t ch) {
  const auto colour = static_cast<uint8_t>(gScreen.textColour);
  gScreen.cells[row][col] = {ch, colour};
  if (gScreen.graphics) DrawCell(col, row, ch, colour);
  MirrorCellWritten(col, row);
}

void ScrollUp() {
  // Going upwards from row 1 copies each row before it is overwritten.
  for (int r = 1; r < kTextRows; ++r) gScreen.cells[r - 1] = gScreen.cells[r];
  for (auto& cell : gScreen.cells[kTextRows - 1]) cell = {' ', static_cast<uint8_t>(gScreen.textColour)};
  MirrorScrolled();
  if (gScreen.graphics && gScreen.visualPage != nullptr) {
    constexpr int kRowBytes = kCellHeight * kScreenWidth;
    // Source and destination overlap, hence memmove.
    std::memmove(gScreen.visualPage, gScreen.visualPage + kRowBytes, (kTextRows - 1) * kRowBytes);
    std::memset(gScreen.visualPage + (kTextRows - 1) * kRowBytes, 0, kRowBytes);
    RasterDrawnOn(gScreen.visualPage, {0, 0, kScreenWidth, kScreenHeight});
  }
}

void NewRow() {
  gScreen.cursorCol = 0;
  if (++gScreen.cursorRow == kTextRows) {
    gScreen.cursorRow = kTextRows - 1;
    ScrollUp();
  }
}

void Blank(uint8_t colour) {
  for (auto& row : gScreen.cells)
    for (auto& cell : row) cell = {' ', colour};
  gScreen.cursorCol = gScreen.cursorRow = 0;
  MirrorCleared();
}

}  // namespace

void PutText(std::string_view text) {
  for (char ch : text) {
    if (ch == '\r') {
      gScreen.cursorCol = 0;
    } else if (ch == '\n') {
      // LF keeps its column, but NewRow sets it to 0: from column 5 the cursor lands on column 5
      // below.
      const int col = gScreen.cursorCol;
      NewRow();
      gScreen.cursorCol = col;
    } else {
      SetCell(gScreen.cursorCol, gScreen.cursorRow, static_cast<uint8_t>(ch));
      // Wrapping happens at once, so cursorCol stays a valid index; filling the bottom right cell
      // scrolls immediately.
      if (++gScreen.cursorCol == kTextCols) NewRow();
    }
  }
  ScreenChanged();
}

// From column 0 it steps back to the end of the row above; at the top left the cursor stays and
// that cell is blanked.
void EraseLastCell() {
  if (gScreen.cursorCol > 0) {
    --gScreen.cursorCol;
  } else if (gScreen.cursorRow > 0) {
    --gScreen.cursorRow;
    gScreen.cursorCol = kTextCols - 1;
  }
  SetCell(gScreen.cursorCol, gScreen.cursorRow, ' ');
  ScreenChanged();
}

void ClearTextScreen() {
  Blank(static_cast<uint8_t>(gScreen.textColour));
  ScreenChanged();
}

void ResetTextScreen() {
  Blank(7);
  gScreen.lineInput = false;
  gScreen.graphics = false;
  ScreenChanged();
}
