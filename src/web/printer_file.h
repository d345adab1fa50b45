// The page's printer file, as this module reads it (web/printer_file.js).
#pragma once

#include "printout/printout.h"

// Feeds the whole printer file, from its start, to a reader of its own that
// hands on to `sink`. False when it is not a printout (or not there).
bool ReadWholePrinterFile(PrintoutSink& sink);
