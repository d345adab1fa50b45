/*
 * Turns world positions into the pixels of a frame, and those into the boxes and segments the
 * frame covers; it also holds the display state shared with the drawing code. PixelsOfScene does
 * the first step and AreaOfScene the second. The caller passes the ground's place separately,
 * because the anchor outlasts the frame that set it.
 */
#include "display/scene_geometry.h"

#include <algorithm>

#include "platform/graph.h"

namespace scene {
int16_t x0 = 0, y0 = 0;
int16_t activePage = 0, visualPage = 0;
int16_t groundX = 0, groundY = 0;
}  // namespace scene

namespace {

// A world position to a pixel number: [centre + 100 v] across, [centre - 100 v] down.
inline int16_t PixelX(Real centre, Real v) { return RoundToPixel(centre + Real(kPixelsPerUnit) * v); }
// Rows grow downwards, so the world's upward y is subtracted: centre 175 and v = 0.5 give row 125.
inline int16_t PixelY(Real centre, Real v) { return RoundToPixel(centre - Real(kPixelsPerUnit) * v); }

}  // namespace

ScenePixels PixelsOfScene(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
                          Real Cx, Real Cy) {
  ScenePixels px;
  px.xO = RoundToPixel(x0), px.yO = RoundToPixel(y0);
  px.xA = PixelX(x0, Ax), px.yA = PixelY(y0, Ay);
  px.xB = PixelX(x0, Bx), px.yB = PixelY(y0, By);
  px.xM = PixelX(x0, Xm), px.yM = PixelY(y0, Ym);
  px.xC = PixelX(x0, Cx), px.yC = PixelY(y0, Cy);
  px.r = RoundToPixel(Real(kPixelsPerUnit) * R);
  px.a = RoundToPixel(Real(kPixelsPerUnit) * OA);
  uint16_t xasp, yasp;
  GetAspectRatio(xasp, yasp);
  const int32_t rx = int32_t{px.r} * int32_t{xasp};  // exact in 32 bits
  // The aspect ratio turns the radius across into one in rows: r = 100 with a ratio of 3 to 4
  // gives g = 75.
  px.g = RoundToPixel(Real(rx) / Real(int{yasp}));
  return px;
}

SceneArea AreaOfScene(const ScenePixels& px, int16_t groundX, int16_t groundY) {
  // Marks of radius 3; letters 8x8 at (x + 8, y), A's at (x - 8, y).
  const int wheel = std::max<int>(px.r, 3) + 1;
  SceneArea area{};
  // The radius-3 mark and the letter's columns x + 8 to x + 15 each get one pixel to spare, hence
  // -4 and +16.
  area.rects[0] = {px.xO - 4, px.yO - 4, px.xO + 16, px.yO + 8};
  area.rects[1] = {px.xA - 8, px.yA - 4, px.xA + 4, px.yA + 8};
  area.rects[2] = {px.xM - 4, px.yM - 4, px.xM + 16, px.yM + 8};
  area.rects[3] = {px.xC - 4, px.yC - 4, px.xC + 16, px.yC + 8};
  area.rects[4] = {px.xB - wheel, px.yB - wheel, px.xB + std::max(wheel, 16), px.yB + wheel};
  area.rects[5] = {groundX - px.a - kGroundReach - 2, groundY + px.g, groundX + px.a + kGroundReach + 2,
                   groundY + px.g + kGroundDepth};
  area.crank = {px.xO, px.yO, px.xA, px.yA};
  area.rod = {px.xA, px.yA, px.xB, px.yB};
  return area;
}

// There is no tolerance: with dt = 0.5 only t = 1 matches.
bool AnchorsGround(Real t, Real dt) { return t == Real(2) * dt; }

