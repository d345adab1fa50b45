// Rows of a --help text: a name with the form of its value, and what it
// does, wrapped beside it.
#pragma once

#include <span>
#include <string>

struct HelpRow {
  std::string name;  // NAME=FORM
  std::string help;
};

// Each row indented by two blanks; its help starts in a column of its own
// and wraps at 79 characters, on the next row when the name is too long.
std::string WrappedHelp(std::span<const HelpRow> rows);
