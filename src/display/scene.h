// The mechanism scene: one frame of the animation, drawn on the hidden page
// and then shown by swapping the pages.
#pragma once

#include <cstdint>

#include "display/world_scale.h"
#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"
#include "platform/real.h"

// Display state, kept for the whole life of the program. (A namespace keeps
// x0 and y0 apart from the C library's Bessel functions of those names.)
namespace scene {
extern int16_t x0, y0;                  // pixel position of O, the screen centre
extern int16_t activePage, visualPage;  // the page drawn and the page shown
extern int16_t groundX, groundY;        // ground anchor: B at t = 2 dt
}  // namespace scene

// Opens the graphics surface for an animation run: the opening's outcome read
// and dropped, page 1 drawn while the blank page 0 is shown, and O at the
// screen's centre (x0, y0).
void StartScene();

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

// The frame of an animation step: DrawMechanism with the step's values, the
// parameters' R and OA and the centre (x0, y0).
void DrawStep(const MechanismParams& p, Real t, Real dt, const KinematicState& s);

// Draws one frame on the active page and shows it. Leaves drawing colour 2,
// the size-1 font and fill pattern 3 in colour 7.
void DrawMechanism(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
                   Real t, Real dt, Real Vb, Real Vm, Real Wb, Real Wm, Real Cx, Real Cy, Real Wmn, Real Wmt);

// The two axes through the centre, with their letters, on the active page.
void DrawAxes(int16_t x0, int16_t y0);

// Shows the page just drawn and makes the other one the drawing page.
void FlipPages();
