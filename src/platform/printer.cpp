#include "platform/printer.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/end_report.h"
#include "platform/exit.h"
#include "platform/fault.h"
#include "platform/output_paths.h"
#include "platform/signals.h"
#include "platform/settings.h"
#include "platform/outputs/trace.h"
#include "platform/write_fully.h"

namespace {

constexpr size_t kBufferSize = 128;

int gFd = -1;
char gBuffer[kBufferSize];
size_t gHeld = 0;            // bytes waiting in gBuffer
size_t gStatementBytes = 0;  // bytes given in the current statement
int gFault = 0;              // fault code of a refused write in this statement
termios gTerminalMode{};     // the mode a terminal as printer had before

int FaultOfError(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the process's file-size limit
      return 159;  // out of paper
    case EIO:
      return 160;  // write fault
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return 152;  // not ready
    default:
      return 162;  // general failure
  }
}

// Hands the held bytes to the device. After a refusal the rest of the
// statement is dropped.
void HandOver() {
  if (gHeld > 0 && gFault == 0) {
    if (gFd < 0) {
      gFault = 152;
    } else if (int err = WriteFully(gFd, gBuffer, gHeld); err != 0) {
      // The channel does not block: while the device takes nothing the write
      // waits in poll, and a signal to stop ends the program during the
      // wait, with the bytes taken so far kept.
      if (err == EINTR && StopRequested()) BreakProgram();
      gFault = FaultOfError(err);
    }
  }
  gHeld = 0;
}

// A terminal line as printer port: no translation of any byte. Its mode is
// restored when the program ends.
void SetRawMode(int fd) {
  if (tcgetattr(fd, &gTerminalMode) != 0) return;
  termios tio = gTerminalMode;
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
  AtProgramExit([](int) { tcsetattr(gFd, TCSANOW, &gTerminalMode); });
}

}  // namespace

void OpenPrinter() {
  // A reader that goes away must come back as a refused write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string path = gSettings.printer.empty() ? std::string(kDefaultPrinterFile) : gSettings.printer;
  // Opened without waiting (a FIFO without reader, a line without carrier
  // fails at once) and kept so: hand-overs wait for the device in poll.
  // A missing name among the devices is a device that is not there (an
  // unplugged printer), not a file to create; so is a dangling link to one.
  const int create = AmongDevices(CreationPath(path)) ? 0 : O_CREAT;
  gFd = open(path.c_str(), O_WRONLY | O_APPEND | create | O_CLOEXEC | O_NONBLOCK, 0666);
  if (gFd >= 0 && isatty(gFd)) SetRawMode(gFd);
  gHeld = 0;
  gStatementBytes = 0;
  gFault = 0;
}

void PrinterWrite(std::string_view bytes) {
  gStatementBytes += bytes.size();
  while (!bytes.empty()) {
    size_t n = std::min(kBufferSize - gHeld, bytes.size());
    std::memcpy(gBuffer + gHeld, bytes.data(), n);
    gHeld += n;
    bytes.remove_prefix(n);
    if (gHeld == kBufferSize) HandOver();
  }
}

void PrinterEndStatement([[maybe_unused]] FaultSite site) {
  if (StopRequested()) BreakProgram();
  HandOver();
  if (gFd < 0) gFault = 152;  // the opening failed at start-up
  const size_t bytes = gStatementBytes;
  gStatementBytes = 0;
  if (gFault != 0) {
    int code = gFault;
    gFault = 0;
    FatalRuntimeError(code, CALLER_LOCATION(site));
  }
  TraceEvent("print %zu", bytes);
}
