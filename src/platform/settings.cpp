#include "platform/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/exit.h"
#include "platform/help_rows.h"
#include "platform/output_paths.h"
#include "platform/signals.h"
#include "platform/utf8.h"

Settings gSettings;

// --- the window's size and the animation's pace ---------------------------

bool ParseScale(const char* value, int& scale, const char*& why) {
  why = "expected a whole factor from 1 to 16";
  int n = 0;
  for (const char* c = value; *c != '\0'; ++c) {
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
  why = "expected \"refresh\", \"realtime\" or frames per second (at least one a day, at most 1000)";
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
    if (digits == 0 || points > 1) return false;
    double fps = std::strtod(value, nullptr);
    // A frame stays up at most a day, as with realtime.
    if (!(fps > 0) || fps > 1000 || 1000 / fps > kLongestHoldMs) return false;
    p.kind = PaceKind::Fps;
    p.fps = fps;
  }
  pace = p;
  return true;
}

// --- the overlay on the animation -----------------------------------------

bool ParseVectors(const char* value, VectorsSetting& vectors, const char*& why) {
  why = "expected \"off\", \"velocities\", \"accelerations\" or \"both\", the last three optionally with \",centre\"";
  constexpr std::string_view kCentre = ",centre";
  std::string_view text = value;
  const bool centre = text.size() > kCentre.size() && text.ends_with(kCentre);
  if (centre) text.remove_suffix(kCentre.size());
  static constexpr struct {
    const char* name;
    VectorsKind kind;
  } kNames[] = {{"off", VectorsKind::Off},
                {"velocities", VectorsKind::Velocities},
                {"accelerations", VectorsKind::Accelerations},
                {"both", VectorsKind::Both}};
  for (const auto& n : kNames) {
    if (text == n.name && !(centre && n.kind == VectorsKind::Off)) {
      vectors = {n.kind, centre};
      return true;
    }
  }
  return false;
}

bool ParsePaths(const char* value, bool& paths, const char*& why) {
  why = "expected \"off\" or \"on\"";
  if (std::strcmp(value, "on") == 0) {
    paths = true;
  } else if (std::strcmp(value, "off") == 0) {
    paths = false;
  } else {
    return false;
  }
  return true;
}

// --- the language of the texts ---------------------------------------------

bool ParseLanguage(const char* value, Language& language, const char*& why) {
  static const std::string expected = [] {  // "expected \"ru\" or \"en\""
    std::string text = "expected";
    for (size_t i = 0; i < kLanguages; ++i)
      text += std::string(i == 0 ? " \"" : i + 1 < kLanguages ? ", \"" : " or \"") + std::string(kLanguageCodes[i]) + "\"";
    return text;
  }();
  why = expected.c_str();
  for (size_t i = 0; i < kLanguages; ++i) {
    if (kLanguageCodes[i] == value) {
      language = static_cast<Language>(i);
      return true;
    }
  }
  return false;
}

namespace {

// Work that the parse step of a setting leaves for the create step.
std::vector<std::function<void()>> gCreateSteps;

// An output folder: an existing folder that takes files, or a missing one in
// such a folder, made in the create step.
std::string OutputFolder(std::string_view name, std::string_view value) {
  std::string path(value);
  bool missing = false;
  if (const std::string why = OutputFolderProblem(path, missing); !why.empty()) MalformedSetting(name, path, why);
  if (missing) {
    // Several outputs may share one folder: their names never collide.
    gCreateSteps.push_back([name, path] {
      struct stat made {};
      if (mkdir(path.c_str(), 0777) == 0) {
        gSettings.madeFolders.push_back(FileIdentity(path));
      } else if (!(errno == EEXIST && stat(path.c_str(), &made) == 0 && S_ISDIR(made.st_mode))) {
        MalformedSetting(name, path, std::strerror(errno));
      }
    });
  }
  return path;
}

// An output file: an existing file or device that may be written, or a
// missing file in a folder that takes files. Its writer opens it.
std::string OutputFile(std::string_view name, std::string_view value) {
  std::string path(value);
  if (const std::string why = OutputFileProblem(path); !why.empty()) MalformedSetting(name, path, why);
  return path;
}

// A value through its parser into `field`; a malformed one ends the process.
template <typename T>
void Parsed(bool (*parse)(const char*, T&, const char*&), T& field, std::string_view name, std::string_view value) {
  const char* why = nullptr;
  if (!parse(std::string(value).c_str(), field, why)) MalformedSetting(name, value, why);
}

// One setting: its name, the form of its value and what it does (for
// --help), and its parse step, which checks the value and stores it in
// gSettings; anything to create goes to gCreateSteps; and for an output
// folder, the pattern of its files' names that ends its help. A table of
// constants: a program that reads no settings (the web page) links none of
// its parsers.
struct Setting {
  const char* name;
  const char* form;
  const char* help;
  void (*parse)(std::string_view name, std::string_view value);
  const NumberedNames* files = nullptr;
};

constexpr Setting kSettings[] = {
    {"SLIDERCRANK_VIDEO", "window|headless",
     "the SDL2 window (default), or keys from standard input with virtual time, for scripts",
     [](std::string_view name, std::string_view v) {
       if (v == "headless") {
         gSettings.video = VideoKind::Headless;
       } else if (v == "window") {
         gSettings.video = VideoKind::Window;
       } else {
         MalformedSetting(name, v, "expected \"headless\" or \"window\"");
       }
     }},
    {"SLIDERCRANK_TRACE", "FILE",
     "one line per platform event, with its time",
     [](std::string_view name, std::string_view v) { gSettings.trace = OutputFile(name, v); }},
    {"SLIDERCRANK_SNAPSHOTS", "DIR",
     "the screen at every key and line read",
     [](std::string_view name, std::string_view v) { gSettings.snapshots = OutputFolder(name, v); }},
    {"SLIDERCRANK_FRAMES", "DIR",
     "every shown graphics page as a PNG",
     [](std::string_view name, std::string_view v) { gSettings.frames = OutputFolder(name, v); }},
    {"SLIDERCRANK_PRINTER", "PATH",
     "the printer: a file or device, appended to (default LPT1.PRN in the current folder)",
     [](std::string_view, std::string_view v) { gSettings.printer = v; }},
    {"SLIDERCRANK_GIF", "DIR",
     "every animation run as DIR/",
     [](std::string_view name, std::string_view v) { gSettings.gif = OutputFolder(name, v); }, &kGifNames},
    {"SLIDERCRANK_CSV", "PATH",
     "every printed step appended to PATH as CSV",
     [](std::string_view name, std::string_view v) { gSettings.csv = OutputFile(name, v); }},
    {"SLIDERCRANK_SCALE", "N",
     "the first window at N times 640x480",
     [](std::string_view name, std::string_view v) { Parsed(ParseScale, gSettings.scale, name, v); }},
    {"SLIDERCRANK_FULLSCREEN", "1",
     "start full screen (Alt+Enter toggles; Pause holds the animation, Shift+Pause steps it)",
     [](std::string_view name, std::string_view v) { Parsed(ParseFullscreen, gSettings.fullscreen, name, v); }},
    {"SLIDERCRANK_PACE", "refresh|realtime|FPS",
     "how long each animation frame stays up",
     [](std::string_view name, std::string_view v) { Parsed(ParsePace, gSettings.pace, name, v); }},
    {"SLIDERCRANK_VECTORS", "off|velocities|accelerations|both[,centre]",
     "velocity and acceleration vectors of B, M and C drawn on the animation, with C's and M's constructions "
     "and a key (default off); with \",centre\" also the rod's instantaneous centre of velocities P",
     [](std::string_view name, std::string_view v) { Parsed(ParseVectors, gSettings.vectors, name, v); }},
    {"SLIDERCRANK_PATHS", "off|on",
     "the paths of M and C and M's centre of curvature drawn on the animation (default off)",
     [](std::string_view name, std::string_view v) { Parsed(ParsePaths, gSettings.paths, name, v); }},
    {"SLIDERCRANK_LANGUAGE", "ru|en",
     "the language of the screens and the printout's legend: Russian (default) or English",
     [](std::string_view name, std::string_view v) { Parsed(ParseLanguage, gSettings.language, name, v); }},
};

// No two outputs write one file: two file outputs on the same file, a file
// output on an output folder or on a name that such a folder gives its
// files.
void CheckOutputsApart() {
  const FileOutput files[] = {
      {"SLIDERCRANK_PRINTER", gSettings.printer.empty() ? std::string(kDefaultPrinterFile) : gSettings.printer},
      {"SLIDERCRANK_TRACE", gSettings.trace},
      {"SLIDERCRANK_CSV", gSettings.csv},
  };
  const FolderOutput folders[] = {
      {"SLIDERCRANK_SNAPSHOTS", gSettings.snapshots, &kSnapshotNames},
      {"SLIDERCRANK_FRAMES", gSettings.frames, &kFrameNames},
      {"SLIDERCRANK_GIF", gSettings.gif, &kGifNames},
  };
  const std::optional<OutputClash> clash = SharedOutput(files, folders);
  if (!clash) return;
  const FileOutput& file = files[clash->file];
  const std::string other(clash->kind == ClashKind::SameFile ? files[clash->other].name : folders[clash->other].name);
  const char* what = clash->kind == ClashKind::SameFile ? "the same file as "
                     : clash->kind == ClashKind::Folder ? "the folder of "
                                                        : "a file that ";
  MalformedSetting(file.name, file.path, what + other + (clash->kind == ClashKind::FolderFile ? " writes" : ""));
}

}  // namespace

std::string SettingsHelp() {
  std::vector<HelpRow> rows;
  for (const Setting& s : kSettings)
    rows.push_back({std::string(s.name) + "=" + s.form, s.help + (s.files ? NumberedNamePattern(*s.files) : "")});
  return WrappedHelp(rows);
}

void ReadSettings() {
  for (const Setting& s : kSettings) {
    const char* v = std::getenv(s.name);
    if (v == nullptr) continue;
    if (*v == '\0') MalformedSetting(s.name, v, kEmptySetting);
    s.parse(s.name, v);
  }
  CheckOutputsApart();
  for (const auto& create : gCreateSteps) create();
  gCreateSteps.clear();
}

std::string Escaped(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const Utf8Char c = DecodeUtf8(text);
    const size_t n = c.status == Utf8Status::Ok ? c.length : 1;
    const bool control = c.status != Utf8Status::Ok || c.cp < 0x20 || (c.cp >= 0x7F && c.cp < 0xA0);
    if (control) {
      for (size_t i = 0; i < n; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i]));
        out += hex;
      }
    } else if (text[0] == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out;
}

void MalformedSetting(std::string_view name, std::string_view value, std::string_view why) {
  std::fprintf(stderr, "slidercrank: %s=\"%s\": %.*s\n", Escaped(name).c_str(), Escaped(value).c_str(),
               static_cast<int>(why.size()), why.data());
  ExitProgram(2);
}

void OutputFailed(const std::string& path, int err) {
  if (err == EINTR && StopRequested()) EndByStopSignal();  // a wait for the output, ended by a stop
  OutputRefused(path, std::strerror(err));
}

void OutputRefused(const std::string& path, std::string_view why) {
  std::fprintf(stderr, "slidercrank: cannot write %s: %.*s\n", Escaped(path).c_str(), static_cast<int>(why.size()),
               why.data());
  ExitProgram(2);
}
