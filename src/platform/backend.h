// The display backend: where keys, time, sound and the picture go. The
// headless display and the window both implement it; nothing outside
// platform/ sees which one runs.
#pragma once

#include <cstdint>
#include <string_view>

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
  // Waits the given time; typed keys stay queued.
  virtual void Pause(uint32_t ms) = 0;
  // Milliseconds since start (virtual when headless).
  virtual uint64_t NowMs() = 0;
  virtual void Tone(unsigned hz) = 0;
  virtual void NoTone() = 0;
  // The picture in gScreen changed; the window redraws when it next can.
  virtual void Refresh() = 0;
  // A new visual page was set; the window keeps it up for one refresh.
  virtual void PageShown() = 0;
  // True when a graphics display can be opened.
  virtual bool GraphicsAvailable() = 0;
  // Called once just before the process ends.
  virtual void Shutdown() = 0;
};

DisplayBackend& Display();

// Backends, chosen by the settings at start-up.
// Keys from standard input, virtual time; graphics=false when no graphics
// display can be had.
DisplayBackend* MakeHeadlessBackend(bool graphics = true);
// Makes the backend current (and deletes the previous one).
void InstallBackend(DisplayBackend* backend);
DisplayBackend* MakeWindowBackend();  // nullptr when no window can be opened

// Tests: starts the headless display in-process with the given key bytes as
// its input (instead of standard input), with fresh screen and clock.
void StartHeadlessForTest(std::string_view input);
