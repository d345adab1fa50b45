// The motion overlay, drawn over the animation's frames when the settings
// SLIDERCRANK_VECTORS and SLIDERCRANK_PATHS ask for it: the velocity and
// acceleration vectors of B, M and C (C's as the composition of its relative,
// transport and Coriolis motion), the paths of M and C so far in the run,
// M's centre of curvature, and a key naming the colours with the scales.
//
// It works in double, from the state's values and the kinematic formulas for
// what the animation does not compute, and never in Real: it cannot fault,
// and it changes no value, step or skipped frame of the animation. With both
// settings off none of it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"
#include "platform/settings.h"

// One colour for each kind of motion, the same for velocities and
// accelerations. B's and M's motions are absolute.
inline constexpr int kAbsoluteColour = 15;     // white: Vb Vm Vc, Wb Wm Wc
inline constexpr int kTransportColour = 11;    // light cyan: Ve (Vcx1, Vcy1), We
inline constexpr int kRelativeColour = 14;     // yellow: Vrc, Wrc
inline constexpr int kCoriolisColour = 9;      // light blue: Wcor
inline constexpr int kPartsColour = 10;        // light green: Wmt, Wmn, M's centre of curvature
inline constexpr int kConstructionColour = 8;  // dark grey: the far sides of C's velocity parallelogram
inline constexpr int kKeyColour = 7;           // light grey: the key's scales

// Arrows. The longest arrow of a run is kLongestArrow pixels, velocities and
// accelerations each on their own scale. A velocity has one head, an
// acceleration two, kSecondHead pixels apart; an arrow shorter than its head
// is drawn as a dot at its point.
inline constexpr int kLongestArrow = 120;
inline constexpr int kScaleArrow = 50;  // the key shows the value of this length
inline constexpr int kBarb = 7;         // length of a barb
inline constexpr int kSecondHead = 4;
inline constexpr int kVelocityHead = kBarb;
inline constexpr int kAccelerationHead = kBarb + kSecondHead;

// The overlay's state for one animation run.
namespace overlay {
struct Run {
  // The settings, as they stood when the run began.
  VectorsKind vectors = VectorsKind::Off;
  bool paths = false;
  double velocityScale = 0;                    // pixels per unit of velocity; 0 when none
  double accelerationScale = 0;                // pixels per unit of acceleration; 0 when none
  std::string velocityText, accelerationText;  // what kScaleArrow pixels stand for
  int keyLeft = 0, keyTop = 0;                 // the key's corner
  // The paths so far: pixel numbers y * width + x, each pixel once.
  std::vector<int32_t> pathM, pathC;
  std::vector<bool> seenM, seenC;
  // The step whose frame is drawn next: set by SetOverlayStep, used and
  // cleared by DrawOverlay.
  const KinematicState* step = nullptr;
  MechanismParams params{};
  double t = 0;
};
extern Run run;
}  // namespace overlay

// Whether the settings ask for the overlay.
bool OverlayOn();

// The start of an animation run with the step dt: the settings are taken as
// they stand (a change shows from the next run on); the pre-pass, a march in
// double over the run's steps, finds the largest magnitudes (the scales) and
// a corner of the screen that the mechanism keeps clear of (the key's); the
// paths start empty. (x0, y0) is the screen centre, (groundX, groundY) the
// ground anchor that the run starts with.
void BeginOverlayRun(const MechanismParams& p, Real dt, int x0, int y0, int groundX, int groundY);

// The step whose frame the scene draws next.
void SetOverlayStep(const MechanismParams& p, Real t, const KinematicState& s);

// Draws the overlay of the step set last on the active page, B, M and C at
// the pixels given, and forgets the step; nothing when no step is set.
// Leaves the drawing colour 2.
void DrawOverlay(int xB, int yB, int xM, int yM, int xC, int yC);

// The run is over: no step is set and the paths are dropped.
void EndOverlayRun();
