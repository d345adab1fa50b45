// The fault report with which the program ends on a fault; the console
// writes it.
#pragma once

#include "platform/exit.h"

// Writes "Runtime error NNN at SSSS:OOOO." and a line end on the console and
// the standard output, then ends the process with the code as its status.
[[noreturn]] void FatalRuntimeError(int code, FaultLocation where);
