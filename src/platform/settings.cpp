#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "platform/exit.h"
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

bool ParseVectors(const char* value, VectorsKind& vectors, const char*& why) {
  why = "expected \"off\", \"velocities\", \"accelerations\" or \"both\"";
  static constexpr struct {
    const char* name;
    VectorsKind kind;
  } kNames[] = {{"off", VectorsKind::Off},
                {"velocities", VectorsKind::Velocities},
                {"accelerations", VectorsKind::Accelerations},
                {"both", VectorsKind::Both}};
  for (const auto& n : kNames) {
    if (std::strcmp(value, n.name) == 0) {
      vectors = n.kind;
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

// Writes a byte into a new file in `dir` and removes it again: 0, or the
// error number that shows the folder cannot take files.
int ProbeFolder(const std::string& dir) {
  const std::string probe = dir + "/.slidercrank-probe-" + std::to_string(getpid());
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = write(fd, "", 1) == 1 ? 0 : (errno != 0 ? errno : EIO);
  if (close(fd) != 0 && err == 0) err = errno;
  unlink(probe.c_str());
  return err;
}

std::string ParentOf(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// The folder that a new file or folder at `path` goes into must exist and
// take files, and lie outside the devices. `path` is a creation path.
void CheckParent(std::string_view name, std::string_view value, const std::string& path) {
  if (AmongDevices(path)) MalformedSetting(name, value, std::strerror(ENODEV));
  const std::string parent = ParentOf(path);
  struct stat st {};
  if (stat(parent.c_str(), &st) != 0) MalformedSetting(name, value, std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) MalformedSetting(name, value, std::strerror(ENOTDIR));
  if (int err = ProbeFolder(parent)) MalformedSetting(name, value, std::strerror(err));
}

// An output folder: an existing folder that takes files, or a missing one in
// such a folder, made in the create step.
std::string OutputFolder(std::string_view name, std::string_view value) {
  std::string path(value);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) MalformedSetting(name, path, "not a directory");
    if (AmongDevices(path + "/-")) MalformedSetting(name, path, "a folder of the devices");
    if (int err = ProbeFolder(path)) MalformedSetting(name, path, std::strerror(err));
  } else if (errno == ENOENT) {
    CheckParent(name, path, CreationPath(path));
    // Several outputs may share one folder: their names never collide.
    gCreateSteps.push_back([name, path] {
      struct stat made {};
      if (mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && stat(path.c_str(), &made) == 0 && S_ISDIR(made.st_mode)))
        MalformedSetting(name, path, std::strerror(errno));
    });
  } else {
    MalformedSetting(name, path, std::strerror(errno));
  }
  return path;
}

// An output file: an existing file or device that may be written, or a
// missing file in a folder that takes files. Its writer opens it.
std::string OutputFile(std::string_view name, std::string_view value) {
  std::string path(value);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) MalformedSetting(name, path, std::strerror(EISDIR));
    if (access(path.c_str(), W_OK) != 0) MalformedSetting(name, path, std::strerror(errno));
  } else if (errno == ENOENT) {
    CheckParent(name, path, CreationPath(path));
  } else {
    MalformedSetting(name, path, std::strerror(errno));
  }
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
// gSettings; anything to create goes to gCreateSteps.
struct Setting {
  const char* name;
  const char* form;
  const char* help;
  void (*parse)(std::string_view name, std::string_view value);
};

const Setting kSettings[] = {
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
     "every animation run as DIR/animation-NNN.gif",
     [](std::string_view name, std::string_view v) { gSettings.gif = OutputFolder(name, v); }},
    {"SLIDERCRANK_CSV", "PATH",
     "every printed step appended to PATH as CSV",
     [](std::string_view name, std::string_view v) { gSettings.csv = OutputFile(name, v); }},
    {"SLIDERCRANK_SCALE", "N",
     "the first window at N times 640x480",
     [](std::string_view name, std::string_view v) { Parsed(ParseScale, gSettings.scale, name, v); }},
    {"SLIDERCRANK_FULLSCREEN", "1",
     "start full screen (Alt+Enter toggles)",
     [](std::string_view name, std::string_view v) { Parsed(ParseFullscreen, gSettings.fullscreen, name, v); }},
    {"SLIDERCRANK_PACE", "refresh|realtime|FPS",
     "how long each animation frame stays up",
     [](std::string_view name, std::string_view v) { Parsed(ParsePace, gSettings.pace, name, v); }},
    {"SLIDERCRANK_VECTORS", "off|velocities|accelerations|both",
     "velocity and acceleration vectors of B, M and C drawn on the animation, with a key (default off)",
     [](std::string_view name, std::string_view v) { Parsed(ParseVectors, gSettings.vectors, name, v); }},
    {"SLIDERCRANK_PATHS", "off|on",
     "the paths of M and C and M's centre of curvature drawn on the animation (default off)",
     [](std::string_view name, std::string_view v) { Parsed(ParsePaths, gSettings.paths, name, v); }},
    {"SLIDERCRANK_LANGUAGE", "ru|en",
     "the language of the screens and the printout's legend: Russian (default) or English",
     [](std::string_view name, std::string_view v) { Parsed(ParseLanguage, gSettings.language, name, v); }},
};

// The outputs that write files of their own, and the folders that take
// numbered files, with a test of the names they give them.
struct NamedOutput {
  const char* name;
  const std::string* value;
};

bool Numbered(std::string_view name, std::string_view prefix, size_t digits, std::initializer_list<std::string_view> ends) {
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  size_t n = 0;
  while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
  if (n < digits) return false;
  for (std::string_view end : ends)
    if (name.substr(n) == end) return true;
  return false;
}

bool FolderNames(const char* folder, std::string_view name) {
  if (std::strcmp(folder, "SLIDERCRANK_SNAPSHOTS") == 0) return Numbered(name, "", 4, {".png", ".txt", ".attr"});
  if (std::strcmp(folder, "SLIDERCRANK_FRAMES") == 0) return Numbered(name, "frame-", 5, {".png"});
  return Numbered(name, "animation-", 3, {".gif"});
}

// No two outputs write one file: two file outputs on the same file, a file
// output on an output folder or on a name that such a folder gives its
// files. (Discarding into /dev/null may be shared.)
void CheckOutputsApart() {
  static const std::string kPrinterDefault = kDefaultPrinterFile;
  const NamedOutput files[] = {
      {"SLIDERCRANK_PRINTER", gSettings.printer.empty() ? &kPrinterDefault : &gSettings.printer},
      {"SLIDERCRANK_TRACE", &gSettings.trace},
      {"SLIDERCRANK_CSV", &gSettings.csv},
  };
  const NamedOutput folders[] = {
      {"SLIDERCRANK_SNAPSHOTS", &gSettings.snapshots},
      {"SLIDERCRANK_FRAMES", &gSettings.frames},
      {"SLIDERCRANK_GIF", &gSettings.gif},
  };
  const std::string devNull = FileIdentity("/dev/null");
  for (size_t i = 0; i < std::size(files); ++i) {
    if (files[i].value->empty()) continue;
    const std::string id = FileIdentity(*files[i].value);
    if (id == devNull) continue;
    for (size_t j = 0; j < i; ++j) {
      if (!files[j].value->empty() && FileIdentity(*files[j].value) == id)
        MalformedSetting(files[i].name, *files[i].value, std::string("the same file as ") + files[j].name);
    }
    const std::string created = CreationPath(*files[i].value);
    const std::string folderOfFile = FileIdentity(ParentOf(created));
    const std::string nameOfFile = std::filesystem::path(created).filename().string();
    for (const NamedOutput& folder : folders) {
      if (folder.value->empty()) continue;
      const std::string folderId = FileIdentity(*folder.value);
      if (folderId == id) MalformedSetting(files[i].name, *files[i].value, std::string("the folder of ") + folder.name);
      if (folderId == folderOfFile && FolderNames(folder.name, nameOfFile))
        MalformedSetting(files[i].name, *files[i].value, std::string("a file that ") + folder.name + " writes");
    }
  }
}

}  // namespace

std::string SettingsHelp() {
  constexpr size_t kWidth = 79, kColumn = 31;  // the text's width, and where the help starts
  std::string out;
  for (const Setting& s : kSettings) {
    std::string line = std::string("  ") + s.name + "=" + s.form;
    // The help's words, wrapped at the width; a long name puts the help on
    // its own rows.
    std::string_view words = s.help;
    line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : std::string("  ");
    bool first = true;
    while (!words.empty()) {
      const size_t end = words.find(' ');
      const std::string_view word = words.substr(0, end);
      if (!first && line.size() + 1 + word.size() > kWidth) {
        out += line + "\n";
        line = std::string(kColumn, ' ');
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
      words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
    }
    out += line + "\n";
  }
  return out;
}

void ReadSettings() {
  for (const Setting& s : kSettings) {
    const char* v = std::getenv(s.name);
    if (v == nullptr) continue;
    if (*v == '\0') MalformedSetting(s.name, v, "empty value");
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
  std::fprintf(stderr, "slidercrank: cannot write %s: %s\n", Escaped(path).c_str(), std::strerror(err));
  ExitProgram(2);
}
