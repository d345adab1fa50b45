#include "platform/csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/exit.h"
#include "platform/settings.h"
#include "platform/write_fully.h"

namespace {

int gFd = -1;
std::string gRow;  // the row being written, reused
bool gTableBegun = false;  // a table was begun in this run

[[noreturn]] void Failed(int err) {
  if (gFd >= 0) close(gFd);
  gFd = -1;
  OutputFailed(gSettings.csv, err);
}

}  // namespace

bool CsvOn() { return !gSettings.csv.empty(); }

bool CsvBegin() {
  if (!CsvOn() || gFd >= 0) return false;
  gFd = OpenForWriting(gSettings.csv.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
  if (gFd < 0) Failed(errno);
  struct stat st;
  if (fstat(gFd, &st) != 0) Failed(errno);
  const bool header = S_ISREG(st.st_mode) ? st.st_size == 0 : !gTableBegun;
  gTableBegun = true;
  return header;
}

void CsvRow(std::span<const std::string> cells) {
  if (gFd < 0) return;
  gRow.clear();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) gRow += ',';
    gRow += cells[i];
  }
  gRow += '\n';
  if (int err = WriteFully(gFd, gRow.data(), gRow.size()); err != 0) Failed(err);
}

void CsvEnd() {
  if (gFd < 0) return;
  const int fd = gFd;
  gFd = -1;
  if (close(fd) != 0) Failed(errno);
}
