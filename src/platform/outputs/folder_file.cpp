#include "platform/outputs/folder_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/output_paths.h"
#include "platform/settings.h"

int OpenFolderFile(const std::string& path) {
  const std::string folder = path.substr(0, path.find_last_of('/'));
  const bool mustBeNew = std::ranges::find(gSettings.madeFolders, FileIdentity(folder)) != gSettings.madeFolders.end();
  // Without O_TRUNC: a file is emptied only once it is known to be one of
  // the folder's own. Without blocking: a FIFO is refused, not waited for.
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (mustBeNew ? O_EXCL : 0);
  const int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int err = errno;
    struct stat st {};
    const bool link = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (link && (err == ELOOP || err == EEXIST)) OutputRefused(path, "a symbolic link, never followed in an output folder");
    if (err == EEXIST) OutputRefused(path, "already there in the output folder this run made");
    if (err == ENXIO) OutputRefused(path, "not a regular file");  // a FIFO without a reader, a socket
    OutputFailed(path, err);
  }
  struct stat st {};
  const char* refused = nullptr;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    OutputFailed(path, err);
  }
  if (!S_ISREG(st.st_mode)) refused = "not a regular file";
  else if (st.st_nlink != 1) refused = "a second name of another file (a hard link), never written in an output folder";
  if (refused != nullptr) {
    close(fd);
    OutputRefused(path, refused);
  }
  if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int err = errno;
    close(fd);
    OutputFailed(path, err);
  }
  return fd;
}
