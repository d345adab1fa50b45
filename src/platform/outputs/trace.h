// The event trace (SLIDERCRANK_TRACE): one line per platform event, each
// starting with the display's time in milliseconds.
#pragma once

#include <string_view>

// Opens the trace file; its last line, written at the process's exit, is
// "exit CODE". A write that fails ends the process (status 2, a message).
void OpenTrace();
bool TraceOn();
// printf-style text of the event, without the time and the line end.
[[gnu::format(printf, 1, 2)]] void TraceEvent(const char* format, ...);
void CloseTrace();
