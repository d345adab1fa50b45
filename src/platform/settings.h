// Environment settings, read once at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/output_names.h"

#include "platform/language.h"

enum class VideoKind { Default, Headless, Window };

// --- the window's size and the animation's pace ---------------------------
// How long each newly shown animation page stays up.
enum class PaceKind {
  Refresh,   // one display refresh (the default)
  Realtime,  // the frame's model step, one time unit taken as one second
  Fps,       // a fixed number of frames per second
};

// The longest that one frame stays up: a day.
inline constexpr double kLongestHoldMs = 24.0 * 3600 * 1000;

struct PaceSetting {
  PaceKind kind = PaceKind::Refresh;
  double fps = 0;         // for Fps
  bool explicit_ = false;  // SLIDERCRANK_PACE was given
};

// Parsers of the values of SLIDERCRANK_SCALE (a whole factor 1-16),
// SLIDERCRANK_FULLSCREEN (0 or 1) and SLIDERCRANK_PACE ("refresh",
// "realtime" or frames per second, 1 / 86400 <= FPS <= 1000). False when malformed,
// with `why` saying what was expected.
bool ParseScale(const char* value, int& scale, const char*& why);
bool ParseFullscreen(const char* value, bool& fullscreen, const char*& why);
bool ParsePace(const char* value, PaceSetting& pace, const char*& why);
// ---------------------------------------------------------------------------

// --- the overlay on the animation -----------------------------------------
// Which motion vectors of B, M and C are drawn over the animation's frames.
enum class VectorsKind { Off, Velocities, Accelerations, Both };
struct VectorsSetting {
  VectorsKind kind = VectorsKind::Off;
  bool centre = false;  // and the rod's instantaneous centre of velocities
};

// Parsers of the values of SLIDERCRANK_VECTORS ("off", "velocities",
// "accelerations" or "both", the last three optionally followed by
// ",centre") and SLIDERCRANK_PATHS ("off" or "on"). False
// when malformed, with `why` saying what was expected; a malformed value
// changes nothing.
bool ParseVectors(const char* value, VectorsSetting& vectors, const char*& why);
bool ParsePaths(const char* value, bool& paths, const char*& why);
// ---------------------------------------------------------------------------

// The parser of SLIDERCRANK_LANGUAGE's value, one of kLanguageCodes. False
// when malformed, with `why` saying what was expected.
bool ParseLanguage(const char* value, Language& language, const char*& why);

struct Settings {
  VideoKind video = VideoKind::Default;  // SLIDERCRANK_VIDEO
  std::string trace;                     // SLIDERCRANK_TRACE: file
  std::string snapshots;                 // SLIDERCRANK_SNAPSHOTS: directory
  std::string frames;                    // SLIDERCRANK_FRAMES: directory
  std::string printer;                   // SLIDERCRANK_PRINTER: file or device
  int scale = 0;                         // SLIDERCRANK_SCALE: 0 when the desktop decides
  bool fullscreen = false;               // SLIDERCRANK_FULLSCREEN
  PaceSetting pace;                      // SLIDERCRANK_PACE
  VectorsSetting vectors;                  // SLIDERCRANK_VECTORS
  bool paths = false;                      // SLIDERCRANK_PATHS
  Language language = Language::Russian;   // SLIDERCRANK_LANGUAGE

  // Outputs beside the printout.
  std::string gif;  // SLIDERCRANK_GIF: directory for animation-NNN.gif
  std::string csv;  // SLIDERCRANK_CSV: file that report rows are appended to

  // The identities (FileIdentity) of the output folders that this run made:
  // every file in them is new.
  std::vector<std::string> madeFolders;
};

extern Settings gSettings;

// Why a setting given empty is refused, before its parser sees it.
inline constexpr const char* kEmptySetting = "empty value";

// Reads the settings in two steps: every setting is parsed and checked first
// (an output it asks for must be writable), then the outputs are created. A
// malformed setting ends the process with status 2 and a one-line message on
// standard error, before anything has been created.
void ReadSettings();

// The settings as --help lists them: a row (or more) for each, its name, the
// form of its value and what it does.
std::string SettingsHelp();

// Ends the process with status 2: `slidercrank: NAME="VALUE": WHY`.
[[noreturn]] void MalformedSetting(std::string_view name, std::string_view value, std::string_view why);

// A write to an output file failed with the error number `err`: a one-line
// message naming the file on standard error, and status 2 at once.
[[noreturn]] void OutputFailed(const std::string& path, int err);
// The same with the reason in words: an output file that may not be written.
[[noreturn]] void OutputRefused(const std::string& path, std::string_view why);

// Text as it may be echoed in a message: control characters and bytes that
// are no UTF-8 as \xNN, a backslash as \\.
std::string Escaped(std::string_view text);
