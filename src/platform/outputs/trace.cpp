/*
 * Keeps the trace stream in gTrace, which is null while tracing is off, so that TraceEvent and
 * CloseTrace then return at once. OpenTrace comes first and registers the exit hook that writes
 * the last line and closes the file. A failed write drops the stream and ends the process.
 */
#include "platform/outputs/trace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backends/backend.h"
#include "platform/exit.h"
#include "platform/settings.h"
#include "platform/write_fully.h"

namespace {

FILE* gTrace = nullptr;

// A write to the trace failed: what is left cannot be written either.
[[noreturn]] void TraceFailed(int err) {
  std::fclose(gTrace);
  gTrace = nullptr;
  OutputFailed(gSettings.trace, err != 0 ? err : EIO);
}

}  // namespace

void OpenTrace() {
  if (gSettings.trace.empty()) return;
  const int fd = OpenForWriting(gSettings.trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  gTrace = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (gTrace == nullptr) {
    if (errno == EINTR) OutputFailed(gSettings.trace, EINTR);  // waiting for a FIFO's reader, ended by a stop
    MalformedSetting("SLIDERCRANK_TRACE", gSettings.trace, std::strerror(errno));
  }
  // A device or pipe shows a failed write at the first line.
  struct stat st {};
  // A regular file stays fully buffered, so a failed write there may surface only at a later event
  // or at the flush in CloseTrace.
  if (fstat(fileno(gTrace), &st) == 0 && !S_ISREG(st.st_mode)) std::setvbuf(gTrace, nullptr, _IOLBF, BUFSIZ);
  // Opening the trace again adds no second hook, which would write to a stream already closed or
  // repeat the exit line.
  static bool closesAtExit = false;
  if (!closesAtExit) {
    closesAtExit = true;
    AtProgramExit([](int code) {
      TraceEvent("exit %d", code);
      CloseTrace();
    });
  }
}

bool TraceOn() { return gTrace != nullptr; }

void TraceEvent(const char* format, ...) {
  if (gTrace == nullptr) return;
  std::fprintf(gTrace, "%llu ", static_cast<unsigned long long>(DisplayClockMs()));
  va_list args;
  va_start(args, format);
  std::vfprintf(gTrace, format, args);
  va_end(args);
  std::fputc('\n', gTrace);
  if (std::ferror(gTrace)) TraceFailed(errno);
}

void CloseTrace() {
  if (gTrace == nullptr) return;
  if (std::fflush(gTrace) != 0 || std::ferror(gTrace)) TraceFailed(errno);
  FILE* f = gTrace;
  // Cleared before fclose, so that nothing run from OutputFailed can reach the closed stream.
  gTrace = nullptr;
  if (std::fclose(f) != 0) OutputFailed(gSettings.trace, errno);
}
