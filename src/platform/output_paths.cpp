/*
 * Turns output paths into comparable identities and finds out whether they can be written.
 * CreationPath works out where a new file would appear, and the checks on missing files and
 * folders hand its result to ParentProblem, which tries the folder above with a short-lived probe
 * file. FileIdentity names what exists by device and inode and falls back on CreationPath for the
 * rest; SharedOutput compares these names to find clashes. The checks return their problem as
 * text, empty when there is none.
 */
#include "platform/output_paths.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

std::string Identity(const struct stat& st) {
  return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Writes a byte into a new file in `dir` and removes it again: 0, or the
// error number that shows the folder cannot take files.
int ProbeFolder(const std::string& dir) {
  const std::string probe = dir + "/.slidercrank-probe-" + std::to_string(getpid());
  // O_EXCL makes the probe fail rather than open a file that already has this name, so the unlink
  // below removes only what was made here.
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int err = write(fd, "", 1) == 1 ? 0 : (errno != 0 ? errno : EIO);
  // A delayed write error may surface only at close; an earlier error is kept over it.
  if (close(fd) != 0 && err == 0) err = errno;
  unlink(probe.c_str());
  return err;
}

// The folder that a new file or folder at `path` goes into must exist and
// take files, and lie outside the devices. `path` is a creation path.
std::string ParentProblem(const std::string& path) {
  // Comes before the probe, which would otherwise try to create a file among the devices.
  if (AmongDevices(path)) return std::strerror(ENODEV);
  const std::string parent = Folder(path);
  struct stat st {};
  if (stat(parent.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (int err = ProbeFolder(parent)) return std::strerror(err);
  return "";
}

}  // namespace

std::string CreationPath(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
    struct stat st {};
    // A missing name ends the walk as well, so a dangling link yields its target.
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), target, sizeof target - 1);
    if (n < 0) break;
    target[n] = '\0';
    // A relative target counts from the link's own folder: out/a pointing to b gives out/b.
    p = target[0] == '/' ? std::string(target) : Folder(p) + "/" + target;
  }
  // Only the folder is resolved, because realpath fails when the last part does not exist yet.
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
  if (stat(path.c_str(), &st) == 0) return Identity(st);
  return "path " + CreationPath(path);
}

std::string FileIdentity(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 ? Identity(st) : "fd " + std::to_string(fd);
}

std::string OutputFileProblem(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
  }
  if (errno != ENOENT) return std::strerror(errno);
  return ParentProblem(CreationPath(path));
}

std::string OutputFolderProblem(const std::string& path, bool& missing) {
  missing = false;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return "not a directory";
    // AmongDevices judges the folder that holds its argument, so a placeholder name is added to
    // ask about this folder itself.
    if (AmongDevices(path + "/-")) return "a folder of the devices";
    if (int err = ProbeFolder(path)) return std::strerror(err);
    return "";
  }
  if (errno != ENOENT) return std::strerror(errno);
  missing = true;
  return ParentProblem(CreationPath(path));
}

std::optional<OutputClash> SharedOutput(std::span<const FileOutput> files, std::span<const FolderOutput> folders) {
  const std::string devNull = FileIdentity("/dev/null");
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].path.empty()) continue;
    const std::string id = FileIdentity(files[i].path);
    if (id == devNull) continue;
    // Looking only at earlier files compares a pair once and reports it under the later one.
    for (size_t j = 0; j < i; ++j) {
      if (!files[j].path.empty() && FileIdentity(files[j].path) == id) return OutputClash{i, ClashKind::SameFile, j};
    }
    const std::string created = CreationPath(files[i].path);
    const std::string folderOfFile = FileIdentity(Folder(created));
    for (size_t k = 0; k < folders.size(); ++k) {
      if (folders[k].path.empty()) continue;
      const std::string folderId = FileIdentity(folders[k].path);
      if (folderId == id) return OutputClash{i, ClashKind::Folder, k};
      // With a folder out that takes frames, the file out/frame-00003.png clashes and
      // out/notes.txt does not. This works before out exists, as both sides then compare by path.
      if (folderId == folderOfFile && IsNumberedName(*folders[k].names, Name(created)))
        return OutputClash{i, ClashKind::FolderFile, k};
    }
  }
  return std::nullopt;
}
