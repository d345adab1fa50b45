/*
 * Turns a ScreenState into 32-bit pixels in the caller's buffer, keeping no state between calls.
 * PaintScreen chooses the path: text cells drawn through the font, or the visual page looked up in
 * the palette, or a plain fill.
 */
#include "platform/backends/paint.h"

#include "font8x14.h"

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
// The underline cursor covers these glyph rows of its cell.
constexpr int kCursorFirstRow = 11;
constexpr int kCursorLastRow = 12;

void PaintText(const ScreenState& screen, bool cursorOn, uint32_t* pixels, int pitch) {
  const uint32_t background = kArgb[0];
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const TextCell& cell = screen.cells[row][col];
      // The mask keeps the index inside the 16 colours: 0x1F gives 15.
      const uint32_t foreground = kArgb[cell.colour & 15];
      const uint8_t* glyph = kFont8x14[cell.ch];
      const bool cursorHere = cursorOn && screen.lineInput && row == screen.cursorRow && col == screen.cursorCol;
      // With a pitch of 640, row 2, column 3 starts at 2 * 14 * 640 + 3 * 8 = 17944.
      uint32_t* out = pixels + static_cast<std::ptrdiff_t>(row) * kCellHeight * pitch + col * kCellWidth;
      for (int y = 0; y < kCellHeight; ++y, out += pitch) {
        unsigned bits = glyph[y];
        // The cursor replaces the glyph's rows, in the cell's own foreground.
        if (cursorHere && y >= kCursorFirstRow && y <= kCursorLastRow) bits = 0xFF;
        // The top bit is the leftmost pixel: 0x81 lights x = 0 and 7.
        for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80u >> x)) ? foreground : background;
      }
    }
  }
}

void PaintPage(const uint8_t* page, uint32_t* pixels, int pitch) {
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* in = page + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kScreenWidth; ++x) out[x] = kArgb[in[x] & 15];
  }
}

}  // namespace

void PaintScreen(const ScreenState& screen, bool cursorOn, uint32_t* pixels, int pitch) {
  if (!screen.graphics) {
    PaintText(screen, cursorOn, pixels, pitch);
  } else if (screen.visualPage != nullptr) {
    PaintPage(screen.visualPage, pixels, pitch);
  } else {
    // Without a page, colour 0 overwrites whatever the buffer held.
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) pixels[static_cast<std::ptrdiff_t>(y) * pitch + x] = kArgb[0];
  }
}

