#include "platform/scripting/settings.h"

#include <sys/stat.h>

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
}
