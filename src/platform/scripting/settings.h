// Environment settings, read once at start-up.
#pragma once

#include <string>

enum class VideoKind { Default, Headless, Window };

struct Settings {
  VideoKind video = VideoKind::Default;  // SLIDERCRANK_VIDEO
  std::string trace;                     // SLIDERCRANK_TRACE: file
  std::string snapshots;                 // SLIDERCRANK_SNAPSHOTS: directory
  std::string frames;                    // SLIDERCRANK_FRAMES: directory
  std::string printer;                   // SLIDERCRANK_PRINTER: file or device
};

extern Settings gSettings;

// Reads and checks the settings; a malformed one writes a message on standard
// error and ends the process with status 2.
void ReadSettings();
