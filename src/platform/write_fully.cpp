#include "platform/write_fully.h"

#include <poll.h>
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
