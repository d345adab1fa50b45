#include "platform/help_rows.h"

#include <string_view>

std::string WrappedHelp(std::span<const HelpRow> rows) {
  constexpr size_t kWidth = 79, kColumn = 31;  // the text's width, and where the help starts
  std::string out;
  for (const HelpRow& row : rows) {
    std::string line = "  " + row.name;
    // The help's words, wrapped at the width; a long name puts the help on
    // its own rows.
    std::string_view words = row.help;
    line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : std::string("  ");
    bool first = true;
    while (!words.empty()) {
      const size_t end = words.find(' ');
      const std::string_view word = words.substr(0, end);
      if (!first && line.size() + 1 + word.size() > kWidth) {
        out += line + "\n";
        line = std::string(kColumn, ' ');
        first = true;
      }
      if (!first) line += ' ';
      line += word;
      first = false;
      words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
    }
    out += line + "\n";
  }
  return out;
}
