// The printout as a PDF for reading and printing: A4 pages of the blocks and
// legends as printed, and after each report's table its plots against t.
#pragma once

#include <string>

#include "printout/printout.h"

// Writes the PDF to path ("-": standard output). False, with a one-line
// reason in error, when the font is missing or the file cannot be written.
bool WritePrintoutPdf(const Printout& printout, const std::string& path, const std::string& creator,
                      std::string& error);

// Tick marks of an axis over [lo, hi]: a round step (1, 2 or 5 times a power
// of ten) giving about `target` intervals, and the first and last tick, which
// enclose the range.
struct AxisTicks {
  double first = 0;
  double last = 1;
  double step = 1;
};
AxisTicks NiceTicks(double lo, double hi, int target);
