// The pace of the animation: how long each newly shown graphics page stays
// up on a display that shows it to a person, by SLIDERCRANK_PACE.
#pragma once

#include <cstdint>

struct PaceSetting;

// One refresh of a 60 Hz display.
inline constexpr double kRefreshMs = 1000.0 / 60.0;

// The model time step between the frames now being shown (the animation's
// step, in time units); until it is told, 0. Told at the start of each
// animation, which then takes a pace chosen while the program ran.
void SetFrameStep(double step);

// A pace chosen while the program runs (the web page's control): it holds
// from the next animation on, as SLIDERCRANK_PACE would have.
void ChoosePace(const PaceSetting& pace);

// How long the page being shown stays up, in milliseconds: one refresh; or
// with realtime pacing the frame step taken as seconds, at least one refresh
// (and at most a day); or 1000 / FPS.
double PageHoldMs();

// n page holds exactly: ms + rest / unit milliseconds (rest < unit).
struct PageHolds {
  uint64_t ms, rest, unit;
};
PageHolds HoldsOf(uint64_t n);

// The time n page holds after `anchorMs`: the exact time rounded up to a
// 2^-20 ms, but never into the next whole millisecond, so that its whole
// milliseconds are the exact time's (for any n: the holds are counted, not
// summed).
double PageDueMs(double anchorMs, uint64_t n);

// True when SLIDERCRANK_PACE was given: the headless display then advances
// its virtual clock by PageHoldMs() at every newly shown page.
bool PaceGiven();
