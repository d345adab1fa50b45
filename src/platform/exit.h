// The one way out of the process, and where a fault was found.
#pragma once

#include <cstdint>

// Where a fault was found: a fixed identification of the failing statement or
// operation, shown as "SSSS:OOOO" (segment and offset in the program image).
struct FaultLocation {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The location of a code address within the program image.
FaultLocation LocationOfAddress(const void* address);

// The call site of the current (non-inlined) function.
#define CALLER_LOCATION() LocationOfAddress(__builtin_return_address(0))

// Work to be done on the way out (closing the trace, restoring a terminal):
// ExitProgram runs each hook once, the last registered first, before the
// display shuts down. `code` is the exit status.
void AtProgramExit(void (*hook)(int code));

// Ends the process: runs the exit hooks, shuts the display down. `report`
// tells the display that the screen holds a report to be read. A hook may
// call ExitProgram again (an output that failed): the remaining hooks run and
// the process ends with the new code.
[[noreturn]] void ExitProgram(int code, bool report = false);
