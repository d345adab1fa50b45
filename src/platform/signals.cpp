/*
 * Records a stop signal in a flag that ordinary code polls, so output and exit run outside the
 * handler.
 */
#include "platform/signals.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>

#include "platform/exit.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnStopSignal(int) { gStop = 1; }

}  // namespace

void InstallSignalHandlers() {
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = 0;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);
  // With the signal ignored, a write past the limit fails with EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool StopRequested() { return gStop != 0; }

void EndByStopSignal() {
  std::fputs("^C\r\n", stdout);
  ExitProgram(255);
}
