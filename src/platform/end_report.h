// The reports with which the program ends on the screen: the fault report
// (platform/fault.h), Ctrl-Break and the graphics surface's message.
#pragma once

#include <string_view>

// Writes a report line (with its line end) at the cursor and on the standard
// output, then ends the process with `code`. It is the fault report's end
// from the process's start on.
[[noreturn]] void EndWithReport(std::string_view line, int code);

// Ctrl-Break: writes "^C" and a line end, then ends the process with 255.
[[noreturn]] void BreakProgram();
