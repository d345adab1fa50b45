// Environment settings, read once at start-up.
#pragma once

#include <string>

enum class VideoKind { Default, Headless, Window };

// --- the window's size and the animation's pace ---------------------------
// How long each newly shown animation page stays up.
enum class PaceKind {
  Refresh,   // one display refresh (the default)
  Realtime,  // the frame's model step, one time unit taken as one second
  Fps,       // a fixed number of frames per second
};

struct PaceSetting {
  PaceKind kind = PaceKind::Refresh;
  double fps = 0;         // for Fps
  bool explicit_ = false;  // SLIDERCRANK_PACE was given
};

// Parsers of the values of SLIDERCRANK_SCALE (a whole factor 1-16),
// SLIDERCRANK_FULLSCREEN (0 or 1) and SLIDERCRANK_PACE ("refresh",
// "realtime" or frames per second, 0 < FPS <= 1000). False when malformed,
// with `why` saying what was expected.
bool ParseScale(const char* value, int& scale, const char*& why);
bool ParseFullscreen(const char* value, bool& fullscreen, const char*& why);
bool ParsePace(const char* value, PaceSetting& pace, const char*& why);
// ---------------------------------------------------------------------------

struct Settings {
  VideoKind video = VideoKind::Default;  // SLIDERCRANK_VIDEO
  std::string trace;                     // SLIDERCRANK_TRACE: file
  std::string snapshots;                 // SLIDERCRANK_SNAPSHOTS: directory
  std::string frames;                    // SLIDERCRANK_FRAMES: directory
  std::string printer;                   // SLIDERCRANK_PRINTER: file or device
  int scale = 0;                         // SLIDERCRANK_SCALE: 0 when the desktop decides
  bool fullscreen = false;               // SLIDERCRANK_FULLSCREEN
  PaceSetting pace;                      // SLIDERCRANK_PACE
};

extern Settings gSettings;

// Reads and checks the settings; a malformed one writes a message on standard
// error and ends the process with status 2.
void ReadSettings();
