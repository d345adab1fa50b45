// The one way out of the process.
#pragma once

// Work to be done on the way out (closing the trace, finishing a GIF,
// restoring a terminal, shutting the display down): ExitProgram runs each
// hook once, the last registered first. `code` is the exit status.
void AtProgramExit(void (*hook)(int code));

// Ends the process with `code` after running the exit hooks. A hook may call
// ExitProgram again (an output that failed): the remaining hooks run and the
// process ends with the new code.
[[noreturn]] void ExitProgram(int code);
