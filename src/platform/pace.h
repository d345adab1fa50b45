// The pace of the animation: how long each newly shown graphics page stays
// up on a display that shows it to a person.
#pragma once

// One refresh of a 60 Hz display.
inline constexpr double kRefreshMs = 1000.0 / 60.0;

// How long the page being shown stays up, in milliseconds.
inline double PageHoldMs() { return kRefreshMs; }
