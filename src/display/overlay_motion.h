// What the overlay draws for one step of the animation, taken from the
// march's own state: B's and M's motion as the march computed it, C's motion
// by the report's own computation on a copy of the state, the rod's
// instantaneous centre, all in the program's reals. The overlay only turns
// them into vectors (directions in the plane) for drawing.
#pragma once

#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"
#include "platform/real.h"

namespace overlay {

// A vector in world units, x to the right, y up.
struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Length(Vec v);

struct Motion {
  KinematicState s;  // the step's state, with C's motion when hasC
  Vec Vb, Wb;            // along the ground
  Vec Vm, Wm, Wmt, Wmn;  // M, with the tangential and normal parts of its acceleration
  bool hasC = false;     // C's motion is within the range of reals
  Vec Vrc, Ve, Vc;       // C: relative, transport, absolute velocity
  Vec Wrc, We, Wcor, Wc; // C: relative, transport, Coriolis, absolute acceleration
  bool hasCentre = false;  // M's path is curved: its centre of curvature
  Vec centre;              // relative to M
  bool hasP = false;       // the rod turns: its instantaneous centre of velocities
  Vec P;                   // absolute
  double w1 = 0, E = 0, w2 = 0, E2 = 0;  // the angular rates, signed (counter-clockwise positive)
};

// The motion of the animation step at t with the state s (the march's, with
// the sign rule of the animation). Never faults: what is beyond the range of
// reals is left out (hasC, hasP false).
Motion MotionOf(const MechanismParams& p, Real t, const KinematicState& s);

// The longest velocity and acceleration of a step drawn at the points that
// are on the screen, in world units.
struct PointsShown {
  bool B = true, M = true, C = true;
};
double LongestVelocity(const Motion& m, PointsShown shown = {});
double LongestAcceleration(const Motion& m, PointsShown shown = {});

}  // namespace overlay
