/*
 * Keeps a record, gShown, of the picture last shown and answers each new one with the areas to
 * repaint. ShowPage compares graphics pages by their drawn boxes, ShowTextScreen compares cells,
 * and both then store the new picture as the record. Drawing on a page must be reported through
 * ShownPageDrawnOn, or showing that page again yields no areas.
 */
#include "platform/shown_picture.h"

#include <algorithm>

#include "platform/picture.h"

namespace {

struct ShownPicture {
  ShownPicture() {}  // leaves the cells unmade
  bool known = false;             // else the next picture is shown whole
  bool graphics = false;          // a graphics page, else the text screen
  const uint8_t* page = nullptr;  // the graphics page shown
  bool intact = false;            // nothing was drawn on it since
  int boxes = -1;                 // its drawn boxes then; -1: not known
  PixelBox box[kMaxDrawnBoxes];
  union {  // the text screen shown, written whole before it is read
    decltype(ScreenState::cells) cells;
  };
  int cursorCol = 0, cursorRow = 0;
  bool cursor = false;  // with the cursor
};

ShownPicture gShown;

constexpr PictureArea kWhole{0, 0, kScreenWidth, kScreenHeight};

}  // namespace

int ShowPage(const uint8_t* page, PictureArea* areas) {
  // Room for the boxes of both the new page and the one shown before.
  PixelBox box[2 * kMaxDrawnBoxes];
  const int drawn = RasterDrawnBoxes(page, box);
  int n = -1;
  if (drawn >= 0 && gShown.known && gShown.graphics && gShown.boxes >= 0) {
    if (gShown.page == page && gShown.intact) return 0;
    // Both pages are 0 outside their own boxes, so they can differ only inside the two sets
    // together. The old boxes count too, since what they held must be wiped.
    std::copy_n(gShown.box, gShown.boxes, box + drawn);
    n = MergeBoxes(box, drawn + gShown.boxes);
    // Comparing needs the old pixels. If the old page was drawn on since, they are gone and the
    // merged boxes stand as they are.
    if (gShown.page != page && gShown.intact) n = DifferingBoxes(page, gShown.page, box, n, box);
  }
  gShown.known = true;
  gShown.graphics = true;
  gShown.page = page;
  gShown.intact = true;
  gShown.boxes = RasterDrawnBoxes(page, gShown.box);
  if (n < 0) {
    areas[0] = kWhole;
    return 1;
  }
  for (int i = 0; i < n; ++i) areas[i] = {box[i].x, box[i].y, box[i].w, box[i].h};
  return n;
}

int ShowTextScreen(const ScreenState& screen, bool cursor, uint8_t* picture, PictureArea* areas) {
  // The stored cells are valid only if a text screen was shown last, so they are not read in any
  // other case.
  const bool whole = !gShown.known || gShown.graphics;
  int n = 0;
  if (whole) {
    PaintTextScreen(screen, cursor, picture);
    areas[n++] = kWhole;
  }
  for (int row = 0; row < kTextRows && !whole; ++row) {
    int first = kTextCols, last = -1;
    for (int col = 0; col < kTextCols; ++col) {
      const TextCell& now = screen.cells[row][col];
      const TextCell& was = gShown.cells[row][col];
      // A moved cursor changes two cells, the one it left and the one it entered, even when their
      // text is the same.
      const bool cursorNow = cursor && row == screen.cursorRow && col == screen.cursorCol;
      const bool cursorWas = gShown.cursor && row == gShown.cursorRow && col == gShown.cursorCol;
      if (now.ch == was.ch && now.colour == was.colour && cursorNow == cursorWas) continue;
      PaintTextCell(screen, col, row, cursorNow, picture);
      first = std::min(first, col);
      last = col;
    }
    if (last < 0) continue;
    // Spans the first to the last changed cell: changes in columns 3 and 7 give a width of five
    // cells. The unchanged ones between are not painted, so picture must still hold them from
    // earlier calls.
    const PictureArea cells{first * kCellWidth, row * kCellHeight, (last - first + 1) * kCellWidth, kCellHeight};
    if (n > 0 && areas[n - 1].y + areas[n - 1].h == cells.y) {  // the row under the band before: one band
      PictureArea& band = areas[n - 1];
      const int right = std::max(band.x + band.w, cells.x + cells.w);
      band.x = std::min(band.x, cells.x);
      band.w = right - band.x;
      band.h += kCellHeight;
    } else {
      areas[n++] = cells;
    }
  }
  gShown.known = true;
  gShown.graphics = false;
  gShown.page = nullptr;
  gShown.cells = screen.cells;
  gShown.cursorCol = screen.cursorCol;
  gShown.cursorRow = screen.cursorRow;
  gShown.cursor = cursor;
  return n;
}

void ShownPageDrawnOn(const uint8_t* page) {
  if (gShown.graphics && gShown.page == page) gShown.intact = false;
}

// Clearing known is enough, as both show functions test it before they trust the other fields.
void ForgetShownPicture() { gShown.known = false; }
