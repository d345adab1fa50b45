// The present core: what the display shows and when. It owns the policy that
// every display shares: a change is shown at once, or within a refresh of
// the last present by the next wait; a new graphics page is recorded (frames,
// GIF), shown and held for its pace; the text cursor blinks during a line
// read; a closed display, a stop signal and a typed Ctrl-Break are reported
// to the caller at the next key read, wait or page. The backends below it
// only show pictures, wait, keep time, sound and collect keys.
#pragma once

#include <cstdint>

// Starts the core over the installed backend (at start-up, and again after a
// test installs a backend of its own). The display is shut down at the
// process's exit, after the other exit work.
void StartPresent();

// What the screen shows has changed.
void ScreenChanged();
// A new visual page is up (gScreen.visualPage). True when a stop came while
// the page was held for its pace.
[[nodiscard]] bool PageShown();
// The graphics surface has opened, or closed.
void SurfaceOpened();
void SurfaceClosed();
// A report that ends the program (a fault, Ctrl-Break, the graphics
// message) is on the screen: on the graphics screen it goes into the frames
// and the GIF as their last picture, and a display that a person watches
// keeps it up after the end.
void ReportShown();

// The next key byte (0-255); kKeyBreak for a typed Ctrl-Break, a stop
// signal, a closed display, or the end of the headless input.
int WaitKeyByte();
// Waits `ms` milliseconds; typed keys stay queued. True when a stop signal
// came or the display was closed.
[[nodiscard]] bool WaitMs(uint32_t ms);
// A typed Ctrl-Break (taken), a stop signal or a closed display.
bool BreakPending();
// Long work that shows nothing calls this often (every step of a time
// march, every print statement): it lets the display take its events now and
// then. True when a stop signal came or the display was closed; a typed
// Ctrl-Break waits for the next key read.
[[nodiscard]] bool StopDuringWork();

// A seed for random numbers: the time of day on a display a person watches,
// fixed in the headless display so that its runs repeat.
uint64_t DisplaySeed();
void Tone(unsigned hz);
void NoTone();
bool GraphicsAvailable();
