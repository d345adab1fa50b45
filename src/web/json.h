// The texts in which the module answers the page: JSON, which the page reads
// with JSON.parse. (The page's arguments are plain texts.)
#pragma once

#include <string>
#include <string_view>

// A JSON string of UTF-8 text.
void AppendJsonString(std::string& out, std::string_view text);
// A JSON number that reads back as `value`; null for a value that is not
// finite.
void AppendJsonNumber(std::string& out, double value);
// {"ok":true}, or {"why":WHY} when `why` is given.
std::string JsonVerdict(const char* why);
