// LocalizedString: short interface texts in the language in effect, from
// the asset "Localized_en" (English) or "Localized_zh" (any other language).
// One process-wide table, filled from the file on first use and again when
// the language changes. Main thread only.
#pragma once

#include <string>

// The text for `key`, or the key itself when the file has none. The comment
// is for translators and is not used, so callers may leave it out.
std::string LocalizedString(const std::string& key, const std::string& comment = "");

// Forgets the table, so the next call reads the file again (tests).
void clearLocalizedStrings();

// One line of a text file: "KEY" = "text"; with "\n" for a line break.
// False for lines that hold no entry (comments, lines without "=").
bool parseLocalizedLine(const std::string& line, std::string& key, std::string& text);
