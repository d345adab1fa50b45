/*
 * Turns a fault into a report line and a process end, or into a long jump back to the innermost
 * trap. FatalRuntimeError tests gTrap first, so a trapped fault never reaches gReportEnd.
 */
#include "platform/fault.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" const char __executable_start;  // start of the program image (GNU linkers)

namespace {

void WriteReport(std::string_view line, int code) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  std::_Exit(code);
}

ReportEnd gReportEnd = WriteReport;
std::jmp_buf* gTrap = nullptr;  // the innermost RunTrapped

}  // namespace

FaultLocation LocationOfAddress(const void* address) {
  // Keeps the low 32 bits of the offset: 0x12345 becomes 0001:2345.
  auto offset = static_cast<uintptr_t>(static_cast<const char*>(address) - &__executable_start);
  return {static_cast<uint16_t>(offset >> 16), static_cast<uint16_t>(offset)};
}

void SetReportEnd(ReportEnd end) { gReportEnd = end; }

bool RunTrapped(void (*work)(void*), void* arg) {
  std::jmp_buf here;
  std::jmp_buf* const outer = gTrap;
  gTrap = &here;
  if (setjmp(here) != 0) {
    // Restored here too, or a later fault would jump into a frame that has returned.
    gTrap = outer;
    return false;
  }
  work(arg);
  gTrap = outer;
  return true;
}

void FatalRuntimeError(int code, FaultLocation where) {
  if (gTrap != nullptr) std::longjmp(*gTrap, 1);
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code, where.segment, where.offset);
  gReportEnd(line, code);
  std::_Exit(code);  // an end returns only by mistake
}
