// The pixel routines of the graphics surface, over a plain page of
// kScreenWidth x kScreenHeight palette numbers, row by row. Every routine
// clips at the page edge; the pixel rules are those of graph.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"

// Fill patterns (SetFillStyle); any other fills solid.
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;
inline constexpr int kLtSlashFill = 3;

// A fill pattern and its colour.
struct FillStyle {
  int pattern = kSolidFill;
  uint8_t colour = 15;
};

// Tracks a page that is wholly 0 now and that, from now on, only these
// routines write: the boxes drawn on since are kept (the last two pages
// tracked), so that a Bar of colour 0 sets only the pixels in them that it
// covers, the others being 0 already. Drawing in colour 0 records nothing.
void RasterTrackPage(uint8_t* page);
// Whether a wide text drawn whole on blank cells of a tracked page is kept as
// its pixels and copied the next time rather than drawn again: on where a
// block copy is quicker than the glyphs' stores (WebAssembly), off where they
// are alike (natively).
void RasterKeepTexts(bool keep);

// A layer under the tracked pages, for drawings that only grow (the paths of
// a run): while it is set, the pixels outside a tracked page's boxes are the
// layer's, and a Bar of 0 lays the layer's pixels instead of 0, so that a
// frame costs the same however much the layer holds. Set it while the layer
// is all 0; RasterLayerPixel adds a pixel to it and to the tracked pages.
// Unset (nullptr), the pages are as drawn on all over.
void RasterSetLayer(const uint8_t* layer);
void RasterLayerPixel(uint8_t* layer, int x, int y, uint8_t c);

void RasterPixel(uint8_t* page, int x, int y, uint8_t c);
void RasterLine(uint8_t* page, int x1, int y1, int x2, int y2, uint8_t c);
// Fills x1..x2 of row y (x1 <= x2) in the fill style.
void RasterSpan(uint8_t* page, int y, int x1, int x2, FillStyle fill);
// Fills x1..x2 by y1..y2, corners included, in either order.
void RasterBar(uint8_t* page, int x1, int y1, int x2, int y2, FillStyle fill);
// The outline of the ellipse about (cx, cy), limited to the arc from start to
// end degrees, counter-clockwise.
void RasterEllipseOutline(uint8_t* page, int cx, int cy, int rx, int ry, uint8_t c, int start = 0, int end = 360);
void RasterEllipseArea(uint8_t* page, int cx, int cy, int rx, int ry, FillStyle fill);
// Text in the 8x8 font, each dot n x n pixels, the first cell's top-left
// corner at (left, top); only set dots are drawn.
void RasterText(uint8_t* page, int left, int top, std::string_view text, int n, uint8_t c);
// Fills the 4-connected region around (x, y) of pixels not of colour b.
void RasterFloodFill(uint8_t* page, int x, int y, uint8_t b, FillStyle fill);

// A rectangle of pixels; empty when w is 0.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// The boxes drawn on since a tracked page was last wholly 0, at most
// kMaxDrawnBoxes of them (they may overlap): every pixel outside them is 0.
// Their count, or -1 when the page is not tracked.
inline constexpr int kMaxDrawnBoxes = 64;
int RasterDrawnBoxes(const uint8_t* page, PixelBox* boxes);
// Pixels of a tracked page in `box` were set by other code than these
// routines (text written over the page on screen): the box counts as drawn.
void RasterDrawnOn(const uint8_t* page, PixelBox box);

// The bounding box of the pixels within `within` where two pictures of
// `width` pixels a row differ; empty when none does.
PixelBox DifferingBox(const uint8_t* a, const uint8_t* b, int width, PixelBox within);

// Boxes that cover the n boxes given, in place: boxes that overlap become
// their bounding box where it is no larger than the two. The new count.
int MergeBoxes(PixelBox* boxes, int n);
// The boxes where two pictures of kScreenWidth pixels a row differ, when they
// differ only within the n boxes `within` (each picture 0 outside the boxes
// drawn on it, say): the differences' bounding box in each, merged. Their
// count, at most n, written to `out` (which may be `within`).
int DifferingBoxes(const uint8_t* a, const uint8_t* b, const PixelBox* within, int n, PixelBox* out);
