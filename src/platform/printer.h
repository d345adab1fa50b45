// The printer channel "LPT1": the file or device named by the printer
// setting, else LPT1.PRN in the current directory, opened once at start-up
// for appending and never closed. Bytes pass unchanged. The channel holds at
// most 128 bytes and hands everything over at the end of each print statement.
#pragma once

#include <string_view>

#include "platform/fault.h"

// Opens the channel; sends nothing. A failed opening is reported at the first
// print statement (fault 152).
void OpenPrinter();

// Part of a print statement: collected, handed over whenever 128 bytes wait.
void PrinterWrite(std::string_view bytes);

// Ends a print statement: hands over what waits. A write refused during the
// statement ends the program here: 159 out of paper (no space), 160 write
// fault (I/O error), 152 not ready (no device, busy), 162 any other failure.
[[gnu::noinline]] void PrinterEndStatement(FaultSite site = {});
