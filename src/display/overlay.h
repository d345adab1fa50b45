// The motion overlay, drawn over the animation's frames when the settings
// SLIDERCRANK_VECTORS and SLIDERCRANK_PATHS ask for it: the velocity and
// acceleration vectors of B, M and C with their symbols at the tips (C's as
// the composition of its relative, transport and Coriolis motion), an inset
// with C's and M's constructions each at its own scale and with their
// values, the angular rates as curved arrows, the rod's instantaneous centre
// of velocities, the paths of M and C so far in the run, M's centre of
// curvature, and a key that explains every mark.
//
// Its values are the march's own: the state of the step drawn, and before
// the first frame a look over the whole run by the same march (which ends
// where the run itself would fault, without ending the program) for the
// scales and the corners that the mechanism keeps clear of. It changes no
// value, step or skipped frame of the animation, and never faults. With both
// settings off none of it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/overlay_marks.h"
#include "display/scene_geometry.h"
#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"
#include "platform/settings.h"

// One colour for each kind of motion, the same for velocities and
// accelerations (which differ by their style). B's and M's motions are
// absolute.
inline constexpr int kAbsoluteColour = 15;     // white: Vb Vm Vc, Wb Wm Wc
inline constexpr int kTransportColour = 11;    // light cyan: Ve (Vcx1, Vcy1), We
inline constexpr int kRelativeColour = 14;     // yellow: Vrc, Wrc
inline constexpr int kCoriolisColour = 9;      // light blue: Wcor
inline constexpr int kPartsColour = 10;        // light green: Wmt, Wmn, M's centre of curvature
inline constexpr int kConstructionColour = 8;  // dark grey: the far sides of C's velocity parallelogram
inline constexpr int kKeyColour = 7;           // light grey: the key's words and scales
inline constexpr int kRateColour = 13;         // light magenta: the angular rates
inline constexpr int kCentreColour = 12;       // light red: the instantaneous centre P and its lines

// The longest arrow of a run on the mechanism is kLongestArrow pixels,
// velocities and accelerations each on their own scale.
inline constexpr int kLongestArrow = 120;
inline constexpr int kScaleArrow = 50;  // the key shows the value of this length

// The inset: up to three constructions side by side, each in a cell `cell`
// pixels wide and `drawing` high with its value rows below, its longest
// member `arrow` pixels long, or less where the chain of its members would
// not keep kInsetMargin pixels inside the drawing's part. The large one
// where a corner has as much room for it as for the small one (the inset
// and the key fit two corners of the screen beside the mechanism).
struct InsetShape {
  int arrow, cell, drawing;
};
inline constexpr InsetShape kLargeInset{80, 112, 88}, kSmallInset{56, 100, 64};
inline constexpr int kInsetMargin = 6;
inline constexpr int kInsetRows = 4;
inline constexpr int kInsetRow = 9;

namespace overlay {

// The constructions of the inset, left to right.
enum Construction { kVelocityOfC, kAccelerationOfC, kAccelerationOfM, kConstructions };

struct Run {
  // The settings, as they stood when the run began.
  VectorsSetting vectors;
  bool paths = false;
  double velocityScale = 0;                    // pixels per unit of velocity; 0 when none
  double accelerationScale = 0;                // pixels per unit of acceleration; 0 when none
  std::string velocityText, accelerationText;  // what kScaleArrow pixels stand for
  Box key, inset;                              // where the key and the inset are drawn
  InsetShape insetShape = kLargeInset;
  // The paths so far, on the surface's kept layer: the colour of each pixel
  // (y * width + x) there, 0 for none.
  std::vector<uint8_t> paths_;
  // The key's own pixels in its box (row by row, 1 where the key drew), on
  // the kept layer over the paths.
  std::vector<uint8_t> keyPixels;
  // The step whose frame is drawn next: set by SetOverlayStep, used and
  // cleared by DrawOverlay.
  const KinematicState* step = nullptr;
  MechanismParams params{};
  Real t;
};
extern Run run;

// What the last frame drew, for tests: each arrow with its symbol, the
// labels, the inset's constructions.
struct DrawnArrow {
  std::string symbol;
  Drawn at;
  int colour = 0;
  Style style = Style::Velocity;
  double length = 0;  // in pixels, as the scale makes it (before the shortest length or the edge)
  bool labelled = false;
};
struct InsetMember {
  std::string symbol, value;
  Drawn at;
};
struct LastFrame {
  std::vector<DrawnArrow> arrows;
  std::vector<Box> labels;
  std::vector<InsetMember> inset[kConstructions];
};
extern LastFrame lastFrame;

}  // namespace overlay

// Whether the settings ask for the overlay.
bool OverlayOn();

// The start of an animation run with the step dt, the scene started: the
// settings are taken as they stand (a change shows from the next run on);
// the look over the run finds the scales and the corners for the key and the
// inset; the paths start empty. It keeps the display responsive as the
// march does, so that a stop ends the program during it.
void BeginOverlayRun(const MechanismParams& p, Real dt);

// The step whose frame the scene draws next.
void SetOverlayStep(const MechanismParams& p, Real t, const KinematicState& s);

// Draws the overlay of the step set last on the active page over the frame
// whose pixels are given, and forgets the step; nothing when no step is set.
// Leaves the drawing colour 2.
void DrawOverlay(const ScenePixels& px);

// The run is over: no step is set and the paths are dropped.
void EndOverlayRun();
