// The overlay's marks on the screen: arrows in the styles of velocities and
// accelerations, at least kShortestArrow pixels long and never leaving the
// screen; curved arrows of angular rates; dotted lines; labels placed off
// their lines and off each other; value texts that fit and never lie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace overlay {

// Velocities: a solid shaft and an open head. Accelerations: a dashed shaft
// and a filled head.
enum class Style { Velocity, Acceleration };

inline constexpr int kShortestArrow = 6;  // a shorter vector is drawn this long, marked not to scale
inline constexpr int kEdgeMargin = 4;     // an arrow's tip keeps this far inside the screen

// Whether an arrow can start at the pixel: inside the screen's margin.
inline bool ArrowCanStart(int x, int y) {
  return x >= kEdgeMargin && x <= 639 - kEdgeMargin && y >= kEdgeMargin && y <= 349 - kEdgeMargin;
}

// A rectangle of pixels, corners included.
struct Box {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1 || y2 < y1; }
};
inline bool Overlap(const Box& a, const Box& b) { return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2; }

// An arrow as drawn: its tip, and whether it is not to scale (shortened up
// to kShortestArrow) or cut at the screen's edge.
struct Drawn {
  bool drawn = false;
  int x = 0, y = 0;        // the tail
  int tipX = 0, tipY = 0;  // the tip
  bool notToScale = false, cut = false;
};

// The arrow of the screen vector (dx, dy) pixels (y down) from (x, y). A
// vector of length 0 (or not finite), or one from a point off the screen or
// within kEdgeMargin of its edge, is not drawn.
Drawn DrawArrow(int x, int y, double dx, double dy, int colour, Style style);
// The marks alone, for the key: the not-to-scale bar and the edge's slashes
// on the arrow drawn.
void DrawNotToScaleMark(const Drawn& a, int colour);
void DrawCutMark(const Drawn& a, int colour);

// A curved arrow about (cx, cy) of radius r (round on a 4:3 display), from
// the angle `from` (radians, counter-clockwise) through `sweep` radians
// (signed: its sense), with a head of the style at its end.
void DrawCurvedArrow(int cx, int cy, int r, double from, double sweep, int colour, Style style);

// Every third pixel of the line from (x1, y1) to (x2, y2).
void DrawDotted(double x1, double y1, double x2, double y2, int colour);

// The labels of one frame: each placed near its anchor, off the boxes taken
// so far (other labels, the key, the inset, lines given) and inside the screen.
struct Labels {
  std::vector<Box> taken;  // the labels placed
  std::vector<Box> kept;   // boxes to keep off where there is room
  Box within{0, 0, 639, 349};  // the screen
  // Places `text` (8x8 font) near the tip of an arrow from (x, y) to (tipX,
  // tipY), preferring the side beyond the tip, and draws it: off the other
  // labels and its own line always, off the kept boxes where a place near
  // enough is free; false when none is.
  bool Place(std::string_view text, int x, int y, int tipX, int tipY, int colour);

 private:
  bool Put(const Box& box, std::string_view text, int colour);
};

// Sorts the few items from `first` to `last` by `less`, keeping the order of
// equal ones (an insertion sort): the overlay's arrows, in a fraction of the
// code of std::stable_sort.
template <class T, class Less>
void SortFew(T* first, T* last, Less less) {
  for (T* i = first; i < last; ++i) {
    const T item = *i;
    T* j = i;
    for (; j > first && less(item, j[-1]); --j) *j = j[-1];
    *j = item;
  }
}

// A value as text of at most kValueChars characters that shows at least two
// significant digits: as FormatFixed writes it with 2 decimals where that
// does, else in exponent form (3.5e-03, -1.2e+12).
inline constexpr int kValueChars = 8;
std::string ValueText(double v);

}  // namespace overlay
