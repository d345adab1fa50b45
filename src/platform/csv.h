// Rows of text appended to the file that SLIDERCRANK_CSV names. A table runs
// from CsvBegin to CsvEnd; the file is opened for appending (and created when
// missing) at its start, and every row is handed to the file as it is
// written, with a line feed at its end. Cells are names and numbers, never
// quoted: none holds a comma, a quote or a line end. A file that cannot be
// written ends
// the program at once with a message naming it on standard error and status 2.
#pragma once

#include <span>
#include <string>

// Whether SLIDERCRANK_CSV asks for the rows.
bool CsvOn();

// Opens the file for a table. True when the table is to begin with its header
// row: a regular file that is empty at this opening, or any other file (a
// pipe, a terminal) at the first table of the run, so that a file holds one
// header, at its start.
bool CsvBegin();
void CsvRow(std::span<const std::string> cells);
void CsvEnd();
