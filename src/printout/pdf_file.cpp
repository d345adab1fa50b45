/*
 * Assembles a PDF in one forward pass over a file descriptor. A number comes from Reserve and can
 * be used in references at once; Object or Stream later records the running byte count as its
 * offset just before its bytes go out. Write counts and checksums the bytes before buffering them,
 * and Finish turns offsets, count and checksums into the table, trailer and /ID. The first error
 * sticks in error_, and later pieces are counted but not buffered. Finish has to come last, since
 * the destructor does not flush.
 */
#include "printout/pdf_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "printout/write_all.h"

namespace {

constexpr size_t kHeld = 256 * 1024;

}  // namespace

PdfFile::PdfFile(int fd) : fd_(fd), offsets_(1, 0) {
  // Write keeps held_ at or below kHeld, so appending to it does not reallocate.
  held_.reserve(kHeld + 4096);
  // Fastest deflate: page streams are mostly text, and the time goes into it.
  if (deflateInit(&zip_, Z_BEST_SPEED) != Z_OK) error_ = ENOMEM;
  Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() { deflateEnd(&zip_); }

// offsets_ starts with one slot for number 0, the head of the free list, so the first number given
// out is 1. Each reserved number has to be written before Finish, which lists it as in use.
int PdfFile::Reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfFile::Write(std::string_view bytes) {
  written_ += bytes.size();
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  crc_ = static_cast<uint32_t>(crc32_z(crc_, data, bytes.size()));
  adler_ = static_cast<uint32_t>(adler32_z(adler_, data, bytes.size()));
  if (error_ != 0) return;
  // Held bytes leave first to keep the file in order. With 200 KiB held, a piece of 100 KiB
  // flushes them and is then held itself; one of 300 KiB flushes them and goes straight to fd_.
  if (held_.size() + bytes.size() > kHeld) {
    Flush();
    if (bytes.size() > kHeld) {
      WriteAll(fd_, bytes, error_);
      return;
    }
  }
  held_.append(bytes);
}

void PdfFile::Flush() {
  WriteAll(fd_, held_, error_);
  held_.clear();
}

void PdfFile::Object(int number, std::string_view body) {
  offsets_[static_cast<size_t>(number)] = written_;
  char head[32];
  int n = std::snprintf(head, sizeof head, "%d 0 obj\n", number);
  Write(std::string_view(head, static_cast<size_t>(n)));
  Write(body);
  Write("\nendobj\n");
}

void PdfFile::Stream(int number, std::string_view entries, std::string_view data, bool compress) {
  if (compress && error_ == 0) {
    deflateReset(&zip_);
    // Room for the worst case lets a single deflate call with Z_FINISH complete, so any result but
    // Z_STREAM_END counts as a failure.
    deflated_.resize(deflateBound(&zip_, static_cast<uLong>(data.size())));
    zip_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zip_.avail_in = static_cast<uInt>(data.size());
    zip_.next_out = reinterpret_cast<Bytef*>(deflated_.data());
    zip_.avail_out = static_cast<uInt>(deflated_.size());
    if (deflate(&zip_, Z_FINISH) != Z_STREAM_END) {
      error_ = ENOMEM;
      return;
    }
    deflated_.resize(deflated_.size() - zip_.avail_out);
    // data now points into deflated_, which the next compressed stream overwrites; /Length below
    // therefore counts compressed bytes.
    data = deflated_;
  }
  offsets_[static_cast<size_t>(number)] = written_;
  std::string head = std::to_string(number) + " 0 obj\n<< " + std::string(entries);
  if (compress) head += " /Filter /FlateDecode";
  head += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
  Write(head);
  Write(data);
  Write("\nendstream\nendobj\n");
}

bool PdfFile::Finish(int catalog, int info) {
  const uint64_t xref = written_;
  // The same content gives the same /ID: the checksums and the length of
  // everything before the cross-reference table.
  char id[40];
  // Computed before the table is written, because Write would mix the table's own bytes into the
  // checksums.
  std::snprintf(id, sizeof id, "%08X%08X%016llX", static_cast<unsigned>(crc_), static_cast<unsigned>(adler_),
                static_cast<unsigned long long>(xref));
  std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
  char entry[32];
  for (size_t i = 1; i < offsets_.size(); ++i) {
    // Each entry is exactly 20 bytes, as the format demands, so that a reader can seek to one by
    // its number.
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[i]));
    table += entry;
    if (table.size() > kHeld) {
      Write(table);
      table.clear();
    }
  }
  table += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + std::to_string(catalog) +
           " 0 R /Info " + std::to_string(info) + " 0 R /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
  Write(table);
  Flush();
  return error_ == 0;
}

void AppendPdfNumber(std::string& out, double v) {
  if (!std::isfinite(v)) v = 0;
  v = std::clamp(v, -1e7, 1e7);  // far outside any page: only stray values of a plot get there
  // Working in whole thousandths avoids exponents and trailing zeros: 12.3456 becomes 12346 and
  // "12.346", 0.05 becomes 50 and "0.05", and -0.0004 becomes 0, written without a sign.
  long long milli = std::llround(v * 1000);
  if (milli < 0) {
    out += '-';
    milli = -milli;
  }
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, milli / 1000);
  out.append(digits, end);
  int frac = static_cast<int>(milli % 1000);
  if (frac != 0) {
    out += '.';
    out += static_cast<char>('0' + frac / 100);
    frac %= 100;
    if (frac != 0) {
      out += static_cast<char>('0' + frac / 10);
      if (frac % 10 != 0) out += static_cast<char>('0' + frac % 10);
    }
  }
}

void AppendPdfString(std::string& out, std::string_view bytes) {
  out += '(';
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '(' || b == ')' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
      // Always three octal digits, so a digit that follows is not read as part of the escape: a
      // line feed before "1" gives \0121.
      char octal[5] = {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
                       static_cast<char>('0' + (b & 7)), 0};
      out += octal;
    } else {
      out += c;
    }
  }
  out += ')';
}
