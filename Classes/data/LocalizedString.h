// LocalizedString: short interface texts in the language in effect, from
// the asset "Localized_en" (English) or "Localized_zh" (any other language).
// One process-wide table, filled from the file on first use and again when
// the language changes. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The text for `key`, or the key itself when the file has none. The comment
// is for translators and is not used, so callers may leave it out.
std::string LocalizedString(const std::string& key, const std::string& comment = "");

// English is in effect exactly when the user-defaults text "setting_lang"
// is "0" ("1" is Chinese).
bool isEnglishInEffect();

// Forgets the table, so the next call reads the file again (tests).
void clearLocalizedStrings();

// One line of a text file: "KEY" = "text"; with "\n" for a line break.
// False for lines that hold no entry (comments, lines without "=").
bool parseLocalizedLine(const std::string& line, std::string& key, std::string& text);

// A whole text file into `texts` (the first text of a key stays): a UTF-8
// byte order mark is skipped; lines end at a line feed, a carriage return or
// both. False, with `problem` saying why, for UTF-16 (or other text holding
// zero bytes), of which nothing is read.
bool parseLocalizedText(std::string_view content, std::map<std::string, std::string>& texts, std::string& problem);
