// Tables of rows appended to the file that SLIDERCRANK_CSV names, with LF
// line ends. A table runs from CsvBegin to CsvEnd; the file is opened for
// appending (and created when missing) at its start. Rows are gathered and
// handed to the file in large writes: when the gathered rows fill the
// buffer, at CsvEnd, and on the program's way out (a stop, a fault), so
// that every row that was written reaches the file. The header's names are
// quoted (so that a reader that guesses the format from the file's start
// finds the separator and the quote) and the rows' cells, numbers, are not.
// A file that cannot be written ends the program at once with a message
// naming it on standard error and status 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr char kCsvSeparator = ',';
// The longest row, its line feed included.
inline constexpr size_t kCsvLongestRow = 4096;

// Whether SLIDERCRANK_CSV asks for the rows.
bool CsvOn();

// Opens the file for a table. `header`: the table is to begin with its header
// row, when the file is a regular file that is empty at this opening, or
// any other file (a pipe, a terminal) at the first table of the run, so that
// a file holds one header, at its start. Returns the table's number: for a
// regular file one more than the whole number that begins its last row (1
// when none does); else the count of the run's tables so far.
uint64_t CsvBegin(bool& header);
// The header row: the names, quoted; handed to the file at once.
void CsvHeader(std::span<const std::string_view> names);
// Room for a row of `size` bytes at most (up to kCsvLongestRow), its line
// feed included; the row written there ends at `end`, given to CsvRowEnd.
char* CsvRow(size_t size);
void CsvRowEnd(const char* end);
void CsvEnd();
