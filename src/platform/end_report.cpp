#include "platform/end_report.h"

#include <cstdio>

#include "platform/exit.h"
#include "platform/fault.h"
#include "platform/present.h"
#include "platform/text_out.h"

void EndWithReport(std::string_view line, int code) {
  PutText(line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  ReportShown();
  ExitProgram(code);
}

void BreakProgram() { EndWithReport("^C\r\n", 255); }

// Set before main: the real type's faults (the library below the platform)
// show on the screen, in the trace and in the recordings as every other end.
[[maybe_unused]] const bool gFaultsEndHere = (SetReportEnd(EndWithReport), true);
