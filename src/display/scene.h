// The mechanism scene: one frame of the animation, drawn on the hidden page
// and then shown by swapping the pages.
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

// Draws one frame on the active page and shows it. Leaves drawing colour 2,
// the size-1 font and fill pattern 3 in colour 7.
void DrawMechanism(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
                   Real t, Real dt, Real Vb, Real Vm, Real Wb, Real Wm, Real Cx, Real Cy, Real Wmn, Real Wmt);

// The two axes through the centre, with their letters, on the active page.
void DrawAxes(int16_t x0, int16_t y0);

// Shows the page just drawn and makes the other one the drawing page.
void FlipPages();
