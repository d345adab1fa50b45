// The geometry of the mechanism's frames: the display state that the scene
// and the animation share, and where a frame puts its points, its wheel and
// its ground, by the rules of the scene (so that drawings over the scene,
// and a look ahead at the frames of a run, find them as the scene does).
#pragma once

#include <cstdint>

#include "display/world_scale.h"
#include "platform/real.h"

// Display state, kept for the whole life of the program. (A namespace keeps
// x0 and y0 apart from the C library's Bessel functions of those names.)
namespace scene {
extern int16_t x0, y0;                  // pixel position of O, the screen centre
extern int16_t activePage, visualPage;  // the page drawn and the page shown
extern int16_t groundX, groundY;        // ground anchor: B at t = 2 dt
}  // namespace scene

// The ground: a hatched strip kGroundDepth + 1 rows high and kGroundReach
// beyond the crank's length either side of its anchor, its top line two
// pixels longer at each end.
inline constexpr int kGroundReach = 50;
inline constexpr int kGroundDepth = 5;

// The pixels of a frame: the points as drawn, the wheel's radius r, the
// crank's length a and the wheel's vertical radius g, by the rules of the
// scene (a fault here is the frame's fault).
struct ScenePixels {
  int16_t xO, yO, xA, yA, xB, yB, xM, yM, xC, yC;
  int16_t r, a, g;
};
ScenePixels PixelsOfScene(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
                          Real Cx, Real Cy);

// What a frame of the mechanism covers, for drawings that keep clear of it:
// the marks with their letters, the wheel, the ground, and the crank and rod
// as segments.
struct SceneArea {
  struct Rect {
    int x1, y1, x2, y2;
  };
  static constexpr int kRects = 6;
  Rect rects[kRects];
  struct Segment {
    int x1, y1, x2, y2;
  };
  Segment crank, rod;
};
SceneArea AreaOfScene(const ScenePixels& px, int16_t groundX, int16_t groundY);

// Whether the frame at time t of a run with the step dt anchors the ground
// under its wheel: t = 2 dt, a comparison of reals.
bool AnchorsGround(Real t, Real dt);

