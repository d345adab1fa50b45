#include "platform/scripting/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    if (mkdir(v, 0777) != 0) Malformed(name, v, std::strerror(errno));
  } else if (!S_ISDIR(st.st_mode)) {
    Malformed(name, v, "not a directory");
  }
  return v;
}

}  // namespace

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
  gSettings.snapshots = Directory("SLIDERCRANK_SNAPSHOTS");
  gSettings.frames = Directory("SLIDERCRANK_FRAMES");
  if (const char* v = Value("SLIDERCRANK_PRINTER")) gSettings.printer = v;
  ReadOutputSettings();
}

// --- Outputs beside the printout ---------------------------------------------

namespace {

// A directory that output files are written into: created when missing, and
// writable.
std::string OutputDirectory(const char* name) {
  std::string dir = Directory(name);
  if (!dir.empty() && access(dir.c_str(), W_OK | X_OK) != 0) Malformed(name, dir.c_str(), std::strerror(errno));
  return dir;
}

// A file that rows are appended to: an existing one must be writable and no
// directory; a missing one needs a writable directory to be made in.
std::string AppendFile(const char* name) {
  const char* v = Value(name);
  if (v == nullptr) return {};
  const std::string path = v;
  struct stat st {};
  if (stat(v, &st) == 0) {
    if (S_ISDIR(st.st_mode)) Malformed(name, v, std::strerror(EISDIR));
    if (access(v, W_OK) != 0) Malformed(name, v, std::strerror(errno));
    return path;
  }
  if (errno != ENOENT) Malformed(name, v, std::strerror(errno));
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (stat(dir.c_str(), &st) != 0) Malformed(name, v, std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) Malformed(name, v, std::strerror(ENOTDIR));
  if (access(dir.c_str(), W_OK | X_OK) != 0) Malformed(name, v, std::strerror(errno));
  return path;
}

}  // namespace

void ReadOutputSettings() {
  gSettings.gif = OutputDirectory("SLIDERCRANK_GIF");
  gSettings.csv = AppendFile("SLIDERCRANK_CSV");
}
