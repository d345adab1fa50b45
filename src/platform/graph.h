// The graphics surface: two 640x350 pages of 16 colours with the classic
// BGI-style drawing operations. Drawing goes to the active page; the visual
// page is what the display shows.
//
// Pixel rules:
// - Every drawing operation clips at the screen edge, pixel by pixel, and
//   overwrites the pixels it sets. Coordinates outside the screen are fine.
// - Line includes both end points. Along its longer axis it sets one pixel per
//   step; across it takes the pixel nearest to the exact line, a tie going to
//   the larger coordinate. The pixels do not depend on the order of the ends.
// - Rectangle is the four lines of its edges, corners included.
// - Bar fills x1..x2 by y1..y2, corners included, with no outline.
// - Fills use the fill style: pattern 1 sets every pixel in the fill colour;
//   pattern 3 (thin lines rising to the right) sets the pixels with
//   (x + y) mod 8 = 0 in the fill colour and the others to 0, a tile fixed to
//   the screen, not to the shape. Pattern 0 sets 0; others fill solid.
// - Ellipse outlines: the pixels (dx, dy) from the centre with
//   (dx / (rx + 1/2))^2 + (dy / (ry + 1/2))^2 <= 1 form the ellipse's area;
//   its outline is every area pixel with a 4-neighbour (away from the centre)
//   outside the area. So the outline reaches x +- rx and y +- ry exactly.
//   Radii are 16-bit unsigned numbers.
// - Circle(x, y, r) is that ellipse with rx = r, ry = r * xasp div yasp.
// - FillEllipse fills the area in the fill style, then draws the outline in
//   the drawing colour.
// - FloodFill fills, in the fill style, the 4-connected region of pixels not
//   of the border colour that holds the seed; nothing when the seed is off
//   the screen or of the border colour.
// - Text: the 8x8 font, each dot n x n pixels at size n; only set dots are
//   drawn. Left-top places the first cell's top-left corner at (x, y);
//   centred text starts at x - width / 2 and y - height / 2.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/raster.h"
#include "platform/screen.h"

inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;

// What InitGraph reports as opened: the 640x350 16-colour two-page mode.
inline constexpr int kGraphDriver = 3;
inline constexpr int kGraphMode = 1;

// Aspect ratio: a pixel is xasp / yasp as wide as it is high when the 640x350
// screen fills a 4:3 display, (4 / 640) / (3 / 350) = 35 / 48.
inline constexpr uint16_t kAspectX = 8750;
inline constexpr uint16_t kAspectY = 12000;

// SetTextJustify values.
inline constexpr int kLeftText = 0;
inline constexpr int kCenterText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;

struct PaletteType {
  uint8_t size = 0;
  int8_t colors[16] = {};
};

// driver 0 detects the hardware; on return driver and mode name what opened
// (driver grNotDetected when nothing could be opened).
void InitGraph(int& driver, int& mode, std::string_view path);
void CloseGraph();
int GraphResult();  // the outcome of the last opening; reading it clears it

// Queries: they report stored values and work with no surface open.
int GetMaxX();
int GetMaxY();
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);
void GetPalette(PaletteType& palette);

// Need an open surface.
void SetActivePage(int page);
void SetVisualPage(int page);

// Settings: stored for later drawing; they need no open surface.
void SetColor(int colour);
void SetBkColor(int colour);
void SetLineStyle(int style, unsigned pattern, int thickness);  // solid, thickness 1 drawn
void SetFillStyle(int pattern, int colour);  // 1 solid, 3 thin lines rising right
void SetTextStyle(int font, int direction, int size);  // the 8x8 font, horizontal
void SetTextJustify(int horizontal, int vertical);  // default kLeftText, kTopText

// Drawing: on the active page; with no surface open they write the surface's
// message on the console and end the program with status 1.
void OutTextXY(int x, int y, std::string_view text);  // code page 866
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int rx, int ry);  // degrees, counter-clockwise
void FillEllipse(int x, int y, int rx, int ry);
void FloodFill(int x, int y, int border);
void PutPixel(int x, int y, int colour);
// A hint for a drawing of many small parts: what follows draws within
// x1..x2 by y1..y2 (either order), so that the page's next clear need not
// keep track of each part. Changes no pixel.
void WillDraw(int x1, int y1, int x2, int y2);

// A layer kept under both pages for drawings that only grow, such as paths:
// its pixels show on every page where nothing is drawn over them, and cost a
// frame nothing. Opened empty; ended with the surface at the latest.
void OpenKeptLayer();
void PutKeptPixel(int x, int y, int colour);
// Between these the drawing operations draw on the open layer instead of the
// active page (for what stays the same over a run); what they drew within
// x1..x2 by y1..y2 shows on each page from its next Bar of 0 over it. With
// no layer open they draw on the active page as ever.
void BeginKeptDrawing();
void EndKeptDrawing(int x1, int y1, int x2, int y2);
int GetKeptPixel(int x, int y);  // 0 off the screen or with no layer open
void CloseKeptLayer();

int TextWidth(std::string_view text);   // in pixels, at the current size
int TextHeight(std::string_view text);
