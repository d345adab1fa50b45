// Start-up of the platform layer.
#pragma once

// Starts the display and the console (on the desktop after reading the
// settings: a malformed one ends the process with status 2 before anything
// else). Called once, first; the stop signals' handlers are installed before
// it, at the very start of the process (platform/signals.h).
void StartPlatform();
