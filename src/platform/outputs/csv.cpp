#include "platform/csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/exit.h"
#include "platform/settings.h"
#include "platform/write_fully.h"

namespace {

// Rows are handed to the file in writes of about this many bytes.
constexpr size_t kBatch = 64 * 1024;
// The end of a file read for its last row's number.
constexpr size_t kTail = 4096;

int gFd = -1;
char gRows[kBatch + kCsvLongestRow];  // the rows not yet handed over
size_t gHeld = 0;
uint64_t gTables = 0;  // tables begun in this run

[[noreturn]] void Failed(int err) {
  if (gFd >= 0) close(gFd);
  gFd = -1;
  gHeld = 0;
  OutputFailed(gSettings.csv, err);
}

// 0, or the error number of the write that failed.
int HandOver() {
  const int err = WriteFully(gFd, gRows, gHeld);
  gHeld = 0;
  return err;
}

// On a way out with a table open (a stop, a fault) its rows still reach the
// file. The exit status stays.
void FinishAtExit(int) {
  if (gFd < 0) return;
  if (int err = HandOver(); err != 0)
    std::fprintf(stderr, "slidercrank: cannot write %s: %s\n", Escaped(gSettings.csv).c_str(), std::strerror(err));
  close(gFd);
  gFd = -1;
}

// The whole number that begins the last line of the regular file open as
// gFd (`st`), 0 when none does or the file cannot be read; `cut`: the file
// ends inside a line.
uint64_t LastRowNumber(const struct stat& st, bool& cut) {
  cut = false;
  const int fd = open(gSettings.csv.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  struct stat again;
  char tail[kTail];
  ssize_t n = -1;
  const off_t from = std::max<off_t>(0, st.st_size - static_cast<off_t>(kTail));
  if (fstat(fd, &again) == 0 && again.st_dev == st.st_dev && again.st_ino == st.st_ino)
    n = pread(fd, tail, static_cast<size_t>(st.st_size - from), from);
  close(fd);
  if (n <= 0) return 0;
  size_t end = static_cast<size_t>(n);
  cut = tail[end - 1] != '\n';
  if (!cut) --end;
  size_t begin = end;
  while (begin > 0 && tail[begin - 1] != '\n') --begin;
  if (begin == 0 && from > 0) return 0;  // a line longer than the tail: no row of ours
  uint64_t number = 0;
  size_t i = begin;
  for (; i < end && tail[i] >= '0' && tail[i] <= '9'; ++i) {
    const auto digit = static_cast<uint64_t>(tail[i] - '0');
    if (number > (UINT64_MAX - digit) / 10) return 0;
    number = number * 10 + digit;
  }
  return i > begin && i < end && tail[i] == kCsvSeparator ? number : 0;
}

}  // namespace

bool CsvOn() { return !gSettings.csv.empty(); }

uint64_t CsvBegin(bool& header) {
  header = false;
  if (!CsvOn() || gFd >= 0) return 0;
  gFd = OpenForWriting(gSettings.csv.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
  if (gFd < 0) Failed(errno);
  static bool finishesAtExit = false;
  if (!finishesAtExit) {
    finishesAtExit = true;
    AtProgramExit(FinishAtExit);
  }
  ++gTables;
  struct stat st;
  if (fstat(gFd, &st) != 0) Failed(errno);
  if (!S_ISREG(st.st_mode)) {
    header = gTables == 1;
    return gTables;
  }
  header = st.st_size == 0;
  if (header) return 1;
  bool cut;
  const uint64_t last = LastRowNumber(st, cut);
  if (cut) gRows[gHeld++] = '\n';  // a row cut off (a run killed while it wrote) is ended first
  return last + 1;
}

void CsvHeader(std::span<const std::string_view> names) {
  size_t size = 1;
  for (std::string_view name : names) size += name.size() + 3;
  char* const start = CsvRow(size);
  char* p = start;
  for (std::string_view name : names) {
    if (p != start) *p++ = kCsvSeparator;
    *p++ = '"';
    p = std::copy(name.begin(), name.end(), p);
    *p++ = '"';
  }
  *p++ = '\n';
  gHeld = static_cast<size_t>(p - gRows);
  // Handed over at once: a file that takes nothing fails before the report
  // prints.
  if (int err = HandOver(); err != 0) Failed(err);
}

char* CsvRow(size_t size) {
  if (gHeld + size > sizeof gRows)
    if (int err = HandOver(); err != 0) Failed(err);
  return gRows + gHeld;
}

void CsvRowEnd(const char* end) {
  gHeld = static_cast<size_t>(end - gRows);
  if (gHeld >= kBatch)
    if (int err = HandOver(); err != 0) Failed(err);
}

void CsvEnd() {
  if (gFd < 0) return;
  const int err = HandOver();
  const int fd = gFd;
  gFd = -1;
  if (err != 0) {
    close(fd);
    Failed(err);
  }
  if (close(fd) != 0) Failed(errno);
}
