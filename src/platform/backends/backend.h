// A display backend: the primitives of one kind of display (the headless
// display, the window, the web page). What is shown when, the pace, the
// cursor's blink and the recordings are decided above it, in the present
// core (platform/present.h); a backend only does what it is told and reports
// what happened. Nothing outside platform/ sees which backend runs.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/hold.h"

// A key read's result for Ctrl-Break (and, headless, for the end of input).
inline constexpr int kKeyBreak = -1;

// Wait's deadline for "until an event comes".
inline constexpr double kForever = std::numeric_limits<double>::infinity();

// A rectangle of the picture, in picture pixels.
struct PictureArea {
  int x = 0, y = 0, w = 0, h = 0;
};

struct DisplayBackend {
  virtual ~DisplayBackend() = default;

  // A person watches this display: pictures are shown, new pages are paced
  // and the cursor blinks. False for the headless display.
  virtual bool Watched() const = 0;
  // True when a graphics screen can be had.
  virtual bool GraphicsAvailable() const { return true; }

  // Shows the picture: kScreenWidth x kScreenHeight palette numbers, row by
  // row. Outside the `changed` areas (which may overlap; none when nothing
  // changed) it equals the picture shown before. With `atRefresh` a display
  // that has a refresh of its own (the page) shows it with its next
  // refresh, and returns once it is up.
  virtual void Show(const uint8_t* picture, std::span<const PictureArea> changed, bool atRefresh) = 0;
  // True when Show(atRefresh) waits for the display's refresh.
  virtual bool ShowsAtRefresh() const { return false; }

  // Milliseconds since start (virtual when headless).
  virtual double NowMs() = 0;
  // Waits until NowMs() reaches `untilMs`, or less when an event comes (a
  // key, a closing, a lost picture, a signal); a deadline already past only
  // takes the events that wait. kForever waits for an event alone.
  virtual void Wait(double untilMs) = 0;

  // The next typed key byte (0-255), or kKeyBreak for a typed Ctrl-Break;
  // nothing when no key waits. A two-byte key arrives as 0 and its scan code.
  virtual std::optional<int> TakeKey() = 0;
  // True once when a Ctrl-Break was typed and not yet taken.
  virtual bool TakeBreak() = 0;
  // Forgets the keys typed so far.
  virtual void DropKeys() = 0;
  // The user has closed the display.
  virtual bool Closed() { return false; }
  // True once when the picture shown was lost (exposed, resized) and must
  // be shown again.
  virtual bool TakeRepaint() { return false; }

  virtual void Tone(unsigned hz) = 0;
  virtual void NoTone() = 0;

  // A display that mirrors the screen's text for its user (the page's
  // screen reader view and large line, platform/mirror.h) takes each line
  // said as it appears and the current line, UTF-8 in the language `lang`
  // ("ru", "en").
  virtual bool MirrorsText() const { return false; }
  virtual void SayLine(std::string_view /*utf8*/, std::string_view /*lang*/) {}
  virtual void ShowCurrentLine(std::string_view /*utf8*/, std::string_view /*lang*/) {}

  // The program has ended with `status`, a report on the screen: true when
  // the display then keeps the screen until a key or its closing (it says
  // so, in the window's title).
  virtual bool HoldEndedScreen(int /*status*/) { return false; }
  // The process ends with `status`; the last picture has been shown.
  virtual void Shutdown(int status) = 0;
};

// The current backend; the headless display until one is installed.
DisplayBackend& Display();
// Makes the backend current (and deletes the previous one).
void InstallBackend(DisplayBackend* backend);
// The current backend's time in whole milliseconds since start: real time on
// a watched display, virtual time in the headless display (it advances only
// by waits).
uint64_t DisplayClockMs();

// Keys from standard input, or from `input` when given; virtual time.
// graphics=false when no graphics display can be had.
DisplayBackend* MakeHeadlessBackend(bool graphics = true, std::optional<std::string> input = {});
// A window; nullptr when none can be opened.
DisplayBackend* MakeWindowBackend();
// The web page's canvas.
DisplayBackend* MakeBrowserBackend();
