// The process's signals. SIGINT, SIGTERM and SIGHUP only set a flag; the
// console, the printer and the displays look at it wherever they may wait
// (key read, line read, text write, pause, print statement) and end the
// program as Ctrl-Break does. A file that reaches the process's size limit
// is a failed write, not the end of the process (SIGXFSZ is ignored).
#pragma once

// Installs the handlers, without SA_RESTART: a blocking read or write is
// interrupted and its caller sees the flag.
void InstallSignalHandlers();

// True once one of the signals has arrived.
bool StopRequested();

// A signal to stop interrupted an output's open or write: ends the program
// as Ctrl-Break does, with "^C" on the standard output and status 255.
[[noreturn]] void EndByStopSignal();
