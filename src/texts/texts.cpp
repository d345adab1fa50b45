/*
 * Looks up texts in whatever language gSettings holds at each call.
 */
#include "texts/texts.h"

#include "platform/settings.h"

Language TextLanguage() { return gSettings.language; }

std::string_view Text(TextId id) { return TextIn(id, gSettings.language); }
