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

  // Outputs beside the printout.
  std::string gif;  // SLIDERCRANK_GIF: directory for animation-NNN.gif
  std::string csv;  // SLIDERCRANK_CSV: file that report rows are appended to
};

extern Settings gSettings;

// Reads and checks the settings; a malformed one writes a message on standard
// error and ends the process with status 2.
void ReadSettings();

// --- Outputs beside the printout ---------------------------------------------
// SLIDERCRANK_GIF: a directory that exists (or is created) and can be written.
// SLIDERCRANK_CSV: a file that can be appended to, or created in a writable
// directory; it is not created before a report writes to it.
void ReadOutputSettings();
