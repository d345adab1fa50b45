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
#include <vector>

#include "platform/exit.h"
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
  why = "expected \"refresh\", \"realtime\" or frames per second (above 0, at most 1000)";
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
    if (!(fps > 0) || fps > 1000) return false;
    p.kind = PaceKind::Fps;
    p.fps = fps;
  }
  pace = p;
  return true;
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
// take files.
void CheckParent(std::string_view name, const std::string& path) {
  const std::string parent = ParentOf(path);
  struct stat st {};
  if (stat(parent.c_str(), &st) != 0) MalformedSetting(name, path, std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) MalformedSetting(name, path, std::strerror(ENOTDIR));
  if (int err = ProbeFolder(parent)) MalformedSetting(name, path, std::strerror(err));
}

// An output folder: an existing folder that takes files, or a missing one in
// such a folder, made in the create step.
std::string OutputFolder(std::string_view name, std::string_view value) {
  std::string path(value);
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) MalformedSetting(name, path, "not a directory");
    if (int err = ProbeFolder(path)) MalformedSetting(name, path, std::strerror(err));
  } else if (errno == ENOENT) {
    CheckParent(name, path);
    gCreateSteps.push_back([name, path] {
      if (mkdir(path.c_str(), 0777) != 0) MalformedSetting(name, path, std::strerror(errno));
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
    CheckParent(name, path);
  } else {
    MalformedSetting(name, path, std::strerror(errno));
  }
  return path;
}

// One setting: its name and its parse step, which checks the value and
// stores it in gSettings; anything to create goes to gCreateSteps.
struct Setting {
  const char* name;
  void (*parse)(std::string_view name, std::string_view value);
};

const Setting kSettings[] = {
    {"SLIDERCRANK_VIDEO",
     [](std::string_view name, std::string_view v) {
       if (v == "headless") {
         gSettings.video = VideoKind::Headless;
       } else if (v == "window") {
         gSettings.video = VideoKind::Window;
       } else {
         MalformedSetting(name, v, "expected \"headless\" or \"window\"");
       }
     }},
    {"SLIDERCRANK_TRACE", [](std::string_view name, std::string_view v) { gSettings.trace = OutputFile(name, v); }},
    {"SLIDERCRANK_SNAPSHOTS",
     [](std::string_view name, std::string_view v) { gSettings.snapshots = OutputFolder(name, v); }},
    {"SLIDERCRANK_FRAMES", [](std::string_view name, std::string_view v) { gSettings.frames = OutputFolder(name, v); }},
    {"SLIDERCRANK_PRINTER", [](std::string_view, std::string_view v) { gSettings.printer = v; }},
    {"SLIDERCRANK_GIF", [](std::string_view name, std::string_view v) { gSettings.gif = OutputFolder(name, v); }},
    {"SLIDERCRANK_CSV", [](std::string_view name, std::string_view v) { gSettings.csv = OutputFile(name, v); }},
    {"SLIDERCRANK_SCALE",
     [](std::string_view name, std::string_view v) {
       const char* why = nullptr;
       if (!ParseScale(std::string(v).c_str(), gSettings.scale, why)) MalformedSetting(name, v, why);
     }},
    {"SLIDERCRANK_FULLSCREEN",
     [](std::string_view name, std::string_view v) {
       const char* why = nullptr;
       if (!ParseFullscreen(std::string(v).c_str(), gSettings.fullscreen, why)) MalformedSetting(name, v, why);
     }},
    {"SLIDERCRANK_PACE",
     [](std::string_view name, std::string_view v) {
       const char* why = nullptr;
       if (!ParsePace(std::string(v).c_str(), gSettings.pace, why)) MalformedSetting(name, v, why);
     }},
};

}  // namespace

void ReadSettings() {
  for (const Setting& s : kSettings) {
    const char* v = std::getenv(s.name);
    if (v == nullptr) continue;
    if (*v == '\0') MalformedSetting(s.name, v, "empty value");
    s.parse(s.name, v);
  }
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
  std::fprintf(stderr, "slidercrank: cannot write %s: %s\n", Escaped(path).c_str(), std::strerror(err));
  ExitProgram(2);
}
