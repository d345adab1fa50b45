// The languages of the program's texts.
#pragma once

#include <cstddef>
#include <string_view>

// In the order of the texts table's columns (texts/text_table.h); Russian,
// the program's own, comes first and is the default.
enum class Language { Russian, English };
inline constexpr size_t kLanguages = 2;

// The codes that SLIDERCRANK_LANGUAGE and the page's lang= take.
inline constexpr std::string_view kLanguageCodes[kLanguages] = {"ru", "en"};
