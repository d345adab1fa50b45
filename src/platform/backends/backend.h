// The display backend: where keys, time, sound and the picture go. Each
// backend (the headless display, the window, the web page) has its files in
// this folder; nothing outside platform/ sees which one runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// WaitKey's result for Ctrl-Break (and, headless, for the end of input).
inline constexpr int kKeyBreak = -1;

struct DisplayBackend {
  virtual ~DisplayBackend() = default;
  // Blocks until a key byte is available and returns it (0-255), or
  // kKeyBreak. A two-byte key arrives as 0 followed by its scan code.
  virtual int WaitKey() = 0;
  // True once when a Ctrl-Break was typed since the last call; polled at
  // every text write.
  virtual bool TakeBreak() = 0;
  // Waits the given time; typed keys stay queued. Pause(0) only lets the
  // display take its events.
  virtual void Pause(uint32_t ms) = 0;
  // Milliseconds since start (virtual when headless).
  virtual uint64_t NowMs() = 0;
  virtual void Tone(unsigned hz) = 0;
  virtual void NoTone() = 0;
  // What gScreen shows has changed (its change counters say how): a new
  // visual page is kept up for the display's pace before it is shown; other
  // changes are shown when the display next can.
  virtual void Present() = 0;
  // True when a graphics display can be opened.
  virtual bool GraphicsAvailable() = 0;
  // A seed for the program's random numbers: the time of day on a display
  // that a person watches, fixed where runs must repeat.
  virtual uint64_t Seed() { return 0; }
  // Called once just before the process ends with `status`. `report` is set
  // when the screen holds a report the user must be able to read (a fault,
  // Ctrl-Break, the graphics message).
  virtual void Shutdown(int status, bool report) = 0;
};

// The current backend; the headless display until one is installed.
DisplayBackend& Display();
// Makes the backend current (and deletes the previous one).
void InstallBackend(DisplayBackend* backend);

// Keys from standard input, or from `input` when given; virtual time.
// graphics=false when no graphics display can be had.
DisplayBackend* MakeHeadlessBackend(bool graphics = true, std::optional<std::string> input = {});
// A window; nullptr when none can be opened.
DisplayBackend* MakeWindowBackend();
// The web page's canvas (WebAssembly builds only).
DisplayBackend* MakeBrowserBackend();
