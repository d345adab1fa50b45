/*
 * Appends timed lines to one file held in gTrace, which stays null until OpenTrace succeeds, so
 * TraceEvent costs little when tracing is off.
 */
#include "platform/scripting/trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/backend.h"
#include "platform/scripting/settings.h"

namespace {
FILE* gTrace = nullptr;
}

void OpenTrace() {
  if (gSettings.trace.empty()) return;
  // Mode "w" empties a trace left by an earlier run.
  gTrace = std::fopen(gSettings.trace.c_str(), "w");
  if (gTrace == nullptr) {
    std::fprintf(stderr, "slidercrank: SLIDERCRANK_TRACE=\"%s\": %s\n", gSettings.trace.c_str(), std::strerror(errno));
    std::exit(2);
  }
}

bool TraceOn() { return gTrace != nullptr; }

void TraceEvent(const char* format, ...) {
  if (gTrace == nullptr) return;
  std::fprintf(gTrace, "%llu ", static_cast<unsigned long long>(Display().NowMs()));
  va_list args;
  va_start(args, format);
  std::vfprintf(gTrace, format, args);
  va_end(args);
  std::fputc('\n', gTrace);
}

void CloseTrace() {
  if (gTrace != nullptr) std::fclose(gTrace);
  // Back to null, so later events are dropped and a second close does nothing.
  gTrace = nullptr;
}
