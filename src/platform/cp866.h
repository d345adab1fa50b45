// Code page 866 <-> UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode code point of a code page 866 byte.
char32_t Cp866ToUnicode(uint8_t byte);
// The code page 866 byte of a code point; false when there is none.
bool UnicodeToCp866(char32_t cp, uint8_t& byte);

// Converts UTF-8 text (as the sources are written) to code page 866 bytes.
// Characters without a code page 866 form become '?'.
std::string Cp866(std::string_view utf8);
std::string Cp866ToUtf8(std::string_view text);
