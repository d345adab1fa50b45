#include "platform/fault.h"

#include <csetjmp>
#include <cstdio>

#include "platform/exit.h"
#include "platform/present.h"
#include "platform/screen.h"
#include "platform/text_out.h"

extern "C" const char __executable_start;  // start of the program image (GNU linkers)

FaultLocation LocationOfAddress(const void* address) {
  auto offset = static_cast<uintptr_t>(static_cast<const char*>(address) - &__executable_start);
  return {static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
}

void EndWithReport(std::string_view line, int code) {
  PutText(line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  ReportShown();
  ExitProgram(code);
}

namespace {
std::jmp_buf* gTrap = nullptr;  // the innermost RunTrapped
}  // namespace

bool RunTrapped(void (*work)(void*), void* arg) {
  std::jmp_buf here;
  std::jmp_buf* const outer = gTrap;
  gTrap = &here;
  if (setjmp(here) != 0) {
    gTrap = outer;
    return false;
  }
  work(arg);
  gTrap = outer;
  return true;
}

void BreakProgram() { EndWithReport("^C\r\n", 255); }

void FatalRuntimeError(int code, FaultLocation where) {
  if (gTrap != nullptr) std::longjmp(*gTrap, 1);
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code, where.segment, where.offset);
  EndWithReport(line, code);
}
