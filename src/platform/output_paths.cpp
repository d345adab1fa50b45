#include "platform/output_paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string CreationPath(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), target, sizeof target - 1);
    if (n < 0) break;
    target[n] = '\0';
    p = target[0] == '/' ? std::string(target) : Folder(p) + "/" + target;
  }
  char* folder = realpath(Folder(p).c_str(), nullptr);
  if (folder == nullptr) return p;
  std::string resolved = folder;
  std::free(folder);
  return (resolved == "/" ? "" : resolved) + "/" + Name(p);
}

bool AmongDevices(const std::string& creationPath) {
  struct stat devices {}, root {}, folder {};
  if (stat("/dev", &devices) != 0) return false;
  const std::string dir = Folder(creationPath);
  // /dev on a filesystem of its own: the folder is on it. Else: under /dev.
  if (stat("/", &root) == 0 && root.st_dev != devices.st_dev)
    return stat(dir.c_str(), &folder) == 0 && folder.st_dev == devices.st_dev;
  return dir == "/dev" || dir.starts_with("/dev/");
}

std::string FileIdentity(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0)
    return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  return "path " + CreationPath(path);
}
