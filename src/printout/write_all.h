// Writing every byte to a file, pipe or device, for both outputs of the
// converter. It does without the program's WriteFully (platform/write_fully.h),
// which waits in poll and stops on the program's own stop signals; here a
// stop signal removes the temporary files and ends the process at once.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

// Writes all of `bytes` to `fd` unless `error` is set already; a write that
// fails leaves its errno in `error`. True when `error` is still 0.
inline bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty() && error == 0) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno != EINTR) error = errno;
    } else if (n == 0) {
      error = EIO;
    } else {
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
  return error == 0;
}
