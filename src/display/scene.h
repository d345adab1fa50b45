// The mechanism scene: one frame of the animation, drawn on the hidden page
// and then shown by swapping the pages.
#pragma once

#include <cstdint>

#include "display/scene_geometry.h"
#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"
#include "platform/real.h"

// Opens the graphics surface for an animation run: the opening's outcome read
// and dropped, page 1 drawn while the blank page 0 is shown, and O at the
// screen's centre (x0, y0).
void StartScene();

// The frame of an animation step: DrawMechanism with the step's values, the
// parameters' R and OA and the centre (x0, y0).
void DrawStep(const MechanismParams& p, Real t, Real dt, const KinematicState& s);

// Draws one frame on the active page and shows it. Leaves drawing colour 2,
// the size-1 font and fill pattern 3 in colour 7.
void DrawMechanism(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
                   Real t, Real dt, Real Vb, Real Vm, Real Wb, Real Wm, Real Cx, Real Cy, Real Wmn, Real Wmt);

// DrawMechanism's drawing, without showing the page: it never waits.
void DrawScene(Real Bx, Real By, Real Ax, Real Ay, Real Xm, Real Ym, Real R, Real OA, Real x0, Real y0,
               Real t, Real dt, Real Vb, Real Vm, Real Wb, Real Wm, Real Cx, Real Cy, Real Wmn, Real Wmt);

// The two axes through the centre, with their letters, on the active page.
void DrawAxes(int16_t x0, int16_t y0);

// Shows the page just drawn and makes the other one the drawing page.
void FlipPages();
