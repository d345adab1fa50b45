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

// Opens `path` for writing with `flags` (O_WRONLY and the like) as open(2)
// does, but a FIFO without a reader is waited for with the stop signals in
// view: -1 with errno EINTR when one has come and it would wait. The
// descriptor blocks as open(2) would have given it.
int OpenForWriting(const char* path, int flags, unsigned mode = 0666);
