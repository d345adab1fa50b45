// Writing every byte to a file, pipe or device.
#pragma once

#include <cstddef>

// Writes all `size` bytes to `fd`: 0, or the error number of the write that
// failed. A descriptor that takes nothing for now (a full pipe, a busy
// device opened without blocking) is waited for in poll. A signal to stop
// (platform/signals.h) ends such a wait, and the write, with EINTR; the bytes
// taken so far stay written. A write that does not wait (a file) is done
// whatever signal came.
int WriteFully(int fd, const void* data, size_t size);
