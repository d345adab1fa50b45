/*
 * Fills gSettings from environment variables and ends the process with status 2 at the first value
 * it cannot accept. The variables are read through Value, which returns nullptr for an absent one;
 * an absent window setting leaves its field as it was. The Parse functions never exit: they return
 * false with the reason in why, and ReadWindowSettings passes that to Malformed.
 */
#include "platform/scripting/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Settings gSettings;

namespace {

[[noreturn]] void Malformed(const char* name, const char* value, const char* why) {
  std::fprintf(stderr, "slidercrank: %s=\"%s\": %s\n", name, value, why);
  std::exit(2);
}

// A non-empty value, or nullptr when the setting is absent.
const char* Value(const char* name) {
  const char* v = std::getenv(name);
  if (v != nullptr && *v == '\0') Malformed(name, v, "empty value");
  return v;
}

// A directory for picture files: created when missing.
std::string Directory(const char* name) {
  const char* v = Value(name);
  if (v == nullptr) return {};
  struct stat st {};
  if (stat(v, &st) != 0) {
    // Makes only the last level of the path: a missing parent fails here and is reported with
    // mkdir's own error.
    if (mkdir(v, 0777) != 0) Malformed(name, v, std::strerror(errno));
  } else if (!S_ISDIR(st.st_mode)) {
    Malformed(name, v, "not a directory");
  }
  return v;
}

}  // namespace

// --- the window's size and the animation's pace ---------------------------

bool ParseScale(const char* value, int& scale, const char*& why) {
  // Set before any check, so every false return has its reason; on success it means nothing.
  why = "expected a whole factor from 1 to 16";
  int n = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    // At most two digits, so n stays below 100 and cannot overflow: "07" gives 7, "016" is refused
    // at its third character. An empty string leaves n at 0 and fails the range test.
    if (*c < '0' || *c > '9' || c - value >= 2) return false;
    n = n * 10 + (*c - '0');
  }
  if (n < 1 || n > 16) return false;
  scale = n;
  return true;
}

bool ParseFullscreen(const char* value, bool& fullscreen, const char*& why) {
  why = "expected 1 (full screen) or 0 (a window)";
  if (std::strcmp(value, "1") == 0) {
    fullscreen = true;
  } else if (std::strcmp(value, "0") == 0) {
    fullscreen = false;
  } else {
    return false;
  }
  return true;
}

bool ParsePace(const char* value, PaceSetting& pace, const char*& why) {
  why = "expected \"refresh\", \"realtime\" or frames per second (above 0, at most 1000)";
  // Filled in apart and copied to pace only at the end, so a refused value leaves the caller's
  // setting unchanged.
  PaceSetting p;
  p.explicit_ = true;
  if (std::strcmp(value, "refresh") == 0) {
    p.kind = PaceKind::Refresh;
  } else if (std::strcmp(value, "realtime") == 0) {
    p.kind = PaceKind::Realtime;
  } else {
    // Digits with at most one point: no sign, exponent, blank or hex form.
    int points = 0, digits = 0;
    for (const char* c = value; *c != '\0'; ++c) {
      if (*c == '.') {
        ++points;
      } else if (*c >= '0' && *c <= '9') {
        ++digits;
      } else {
        return false;
      }
    }
    // "." has no digit and "1.5.2" two points, so both fail; "5." and ".5" pass.
    if (digits == 0 || points > 1) return false;
    double fps = std::strtod(value, nullptr);
    // Refuses "0" and "0.0"; a digit string too long for a double becomes infinity and fails the
    // upper limit.
    if (!(fps > 0) || fps > 1000) return false;
    p.kind = PaceKind::Fps;
    p.fps = fps;
  }
  pace = p;
  return true;
}

namespace {

// SLIDERCRANK_SCALE, SLIDERCRANK_FULLSCREEN, SLIDERCRANK_PACE.
void ReadWindowSettings() {
  const char* why = nullptr;
  if (const char* v = Value("SLIDERCRANK_SCALE"); v != nullptr && !ParseScale(v, gSettings.scale, why))
    Malformed("SLIDERCRANK_SCALE", v, why);
  if (const char* v = Value("SLIDERCRANK_FULLSCREEN"); v != nullptr && !ParseFullscreen(v, gSettings.fullscreen, why))
    Malformed("SLIDERCRANK_FULLSCREEN", v, why);
  if (const char* v = Value("SLIDERCRANK_PACE"); v != nullptr && !ParsePace(v, gSettings.pace, why))
    Malformed("SLIDERCRANK_PACE", v, why);
}

}  // namespace
// ---------------------------------------------------------------------------

void ReadSettings() {
  if (const char* v = Value("SLIDERCRANK_VIDEO")) {
    if (std::strcmp(v, "headless") == 0) {
      gSettings.video = VideoKind::Headless;
    } else if (std::strcmp(v, "window") == 0) {
      gSettings.video = VideoKind::Window;
    } else {
      Malformed("SLIDERCRANK_VIDEO", v, "expected \"headless\" or \"window\"");
    }
  }
  if (const char* v = Value("SLIDERCRANK_TRACE")) gSettings.trace = v;
  // Directories are made at once, so they may remain when a later setting proves malformed and
  // ends the process.
  gSettings.snapshots = Directory("SLIDERCRANK_SNAPSHOTS");
  gSettings.frames = Directory("SLIDERCRANK_FRAMES");
  if (const char* v = Value("SLIDERCRANK_PRINTER")) gSettings.printer = v;
  ReadWindowSettings();
}
