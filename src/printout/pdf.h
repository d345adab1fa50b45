// The printout as a PDF for reading and printing, written while the printout
// is read: A4 pages of the blocks and legends as printed, and after each
// report's table a page of its plots against t. It keeps no more than one
// block and the plot points of one report, a few per point of the plot's width.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "printout/printout.h"

struct PrintoutPdfState;

class PrintoutPdf : public PrintoutSink {
 public:
  PrintoutPdf();
  ~PrintoutPdf() override;
  // Finds the font. False, with a one-line reason in error, when it is missing.
  bool OpenFont(std::string& error);
  // Begins the file on fd; `creator` names the program, `created` is the
  // document's creation time.
  void Start(int fd, const std::string& creator, time_t created);
  void Item(const PrintoutItem& item) override;
  void ReportEnd(const PrintoutReportEnd& end) override;
  // The rest of the file: the page numbers, the font, the page list.
  bool Finish();
  // errno of a write that failed (0: none); nothing is written after it.
  int WriteError() const;

 private:
  std::unique_ptr<PrintoutPdfState> state_;
};
