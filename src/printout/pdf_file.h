// A PDF file written front to back: numbered objects, streams compressed
// with deflate, and at the end the cross-reference table. Objects may be
// numbered before they are written, so that pages can refer to what only
// the end of the file holds.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PdfFile {
 public:
  explicit PdfFile(int fd);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // A number for an object written later.
  int Reserve();
  // An object: "<number> 0 obj", the body, "endobj".
  void Object(int number, std::string_view body);
  // A stream object: the dictionary's entries (without << >>), then the data,
  // compressed when `compress`.
  void Stream(int number, std::string_view entries, std::string_view data, bool compress = true);
  // The cross-reference table and trailer, with an /ID drawn from every byte
  // written; then everything is handed over.
  bool Finish(int catalog, int info);

  // A write failed: errno of the failure (0: none). Nothing is written after it.
  int Error() const { return error_; }

 private:
  void Write(std::string_view bytes);
  void Flush();

  int fd_;
  int error_ = 0;
  uint64_t written_ = 0;           // bytes of the file so far (held ones included)
  uint32_t crc_ = 0, adler_ = 1;   // of those bytes, for the file's /ID
  std::vector<uint64_t> offsets_;  // of each object, by number; 0: not written yet
  std::string held_;
  std::string deflated_;
  z_stream zip_{};
};

// A number as PDF writes it: at most three decimals, no exponent.
void AppendPdfNumber(std::string& out, double v);
// A literal string: (text), with ( ) \ and control bytes escaped.
void AppendPdfString(std::string& out, std::string_view bytes);
