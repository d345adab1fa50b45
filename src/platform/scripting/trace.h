// The event trace (SLIDERCRANK_TRACE): one line per platform event, each
// starting with the display's time in milliseconds.
#pragma once

#include <string_view>

void OpenTrace();
bool TraceOn();
// printf-style text of the event, without the time and the line end.
[[gnu::format(printf, 1, 2)]] void TraceEvent(const char* format, ...);
void CloseTrace();
