/*
 * Builds, recognises and displays numbered file names from one shared description, so a name made
 * here also passes the check here.
 */
#include "platform/output_names.h"

std::string NumberedName(const NumberedNames& names, unsigned n, std::string_view end) {
  std::string number = std::to_string(n);
  if (number.size() < static_cast<size_t>(names.digits)) number.insert(0, names.digits - number.size(), '0');
  return std::string(names.prefix) + number + std::string(end);
}

bool IsNumberedName(const NumberedNames& names, std::string_view name) {
  if (!name.starts_with(names.prefix)) return false;
  name.remove_prefix(names.prefix.size());
  size_t n = 0;
  while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
  if (n < static_cast<size_t>(names.digits)) return false;
  // Unused endings are skipped, since an empty one would let a bare frame-00003 pass as a frame's
  // name.
  for (std::string_view end : names.ends)
    if (!end.empty() && name.substr(n) == end) return true;
  return false;
}

std::string NumberedNamePattern(const NumberedNames& names) {
  return std::string(names.prefix) + std::string(static_cast<size_t>(names.digits), 'N') + std::string(names.ends[0]);
}
