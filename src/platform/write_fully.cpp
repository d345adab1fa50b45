#include "platform/write_fully.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

int WriteFully(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0) {
      const int err = errno;
      if (err != EINTR && err != EAGAIN && err != EWOULDBLOCK) return err;
      if (StopRequested()) return EINTR;
      if (err != EINTR) {
        // A signal interrupts the wait; one that arrives just before it is
        // seen within the timeout.
        pollfd out = {fd, POLLOUT, 0};
        poll(&out, 1, 250);
      }
      continue;
    }
    if (n == 0) return EIO;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int OpenForWriting(const char* path, int flags, unsigned mode) {
  for (;;) {
    // Without blocking: a FIFO with no reader fails at once (ENXIO) and is
    // tried again, so that a stop signal is seen while it waits.
    const int fd = open(path, flags | O_NONBLOCK, mode);
    if (fd >= 0) {
      if ((flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    const int err = errno;
    struct stat st {};
    const bool noReader = err == ENXIO && stat(path, &st) == 0 && S_ISFIFO(st.st_mode);
    if (err != EINTR && !noReader) {
      errno = err;
      return -1;
    }
    if (StopRequested()) {
      errno = EINTR;
      return -1;
    }
    if (noReader) poll(nullptr, 0, 100);
  }
}
