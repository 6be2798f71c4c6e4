/*
 * Turns a key into interface text by way of one map kept for the whole process. LocalizedString
 * picks the file name for the language in effect, empties the map when that name has changed,
 * fills it through parseLocalizedText, which hands each line to parseLocalizedLine, and then looks
 * the key up. A failed load shows only in the log and in keys appearing in place of texts. The
 * shared table has no lock, so calls must stay on one thread.
 */
#include "data/LocalizedString.h"

#include <map>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/TextLines.h"
#include "base/UserDefaults.h"
#include "data/SaveKey.h"
#include "scene/Application.h"

namespace {
// fileName is the name the texts were loaded for, so a language change shows up as a mismatch with
// it.
struct Table {
    std::string fileName;
    std::map<std::string, std::string> texts;
    bool isMissingReported = false;
};

Table& table()
{
    static Table instance;
    return instance;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The saved setting wins over the application's language. A setting other than "0" or "1" leaves
// that language in force, and without an application the result is English.
std::string currentFileName()
{
    const engine::Application* application = engine::Application::getInstance();
    int language = application ? static_cast<int>(application->getCurrentLanguage()) : 0;
    const std::string setting = engine::UserDefaults::getInstance()->getStringForKey(SaveKey::settingLang, "");
    if (setting == "0") language = 0;
    if (setting == "1") language = 1;
    return language == 0 ? "Localized_en" : "Localized_zh";
}
}  // namespace

bool parseLocalizedLine(const std::string& line, std::string& key, std::string& text)
{
    if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
        line.find("*/") != std::string::npos)
        return false;
    // The split is at the first "=", so later ones stay in the text: "A" = "x=y"; gives x=y.
    const auto equals = line.find('=');
    if (equals == std::string::npos) return false;
    // The character just before "=" is dropped: normally the space of " = ",
    // else the key's closing quote, which the quote trimming would drop anyway.
    key = trimmed(line.substr(0, equals == 0 ? 0 : equals - 1));
    text = trimmed(line.substr(equals + 1));

    const auto keyStart = key.find_first_not_of('"');
    key = keyStart == std::string::npos ? std::string() : key.substr(keyStart, key.find_last_not_of('"') - keyStart + 1);
    // Leading quotes go first, then the semicolons, then the closing quotes: in "text"; the last
    // quote can be reached only once the semicolon is gone.
    const auto textStart = text.find_first_not_of('"');
    text.erase(0, textStart == std::string::npos ? text.size() : textStart);
    while (!text.empty() && text.back() == ';') text.pop_back();
    while (!text.empty() && text.back() == '"') text.pop_back();

    std::string unescaped;
    unescaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a backslash followed by n is converted; any other backslash, also one at the very
        // end, is kept as it stands.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            unescaped.push_back('\n');
            ++i;
        } else {
            unescaped.push_back(text[i]);
        }
    }
    text = std::move(unescaped);
    return true;
}

bool parseLocalizedText(std::string_view content, std::map<std::string, std::string>& texts, std::string& problem)
{
    // Editors on other systems save these files with byte order marks,
    // UTF-16 and old line ends; the first two must not hide entries silently.
    if (engine::isUtf16Text(content)) {
        problem = "is UTF-16, not UTF-8";
        return false;
    }
    if (content.find('\0') != std::string_view::npos) {
        problem = "holds zero bytes (UTF-16 without a byte order mark?), not UTF-8 text";
        return false;
    }
    for (std::string_view line : engine::textLines(content)) {
        std::string key, text;
        if (parseLocalizedLine(std::string(line), key, text)) texts.emplace(std::move(key), std::move(text));
    }
    return true;
}

bool isEnglishInEffect() { return engine::UserDefaults::getInstance()->getStringForKey(SaveKey::settingLang, "") == "0"; }

std::string LocalizedString(const std::string& key, const std::string& comment)
{
    Table& t = table();
    const std::string fileName = currentFileName();
    if (fileName != t.fileName) {
        t.texts.clear();
        t.fileName = fileName;
        t.isMissingReported = false;
    }
    // A failed load also leaves the table empty, so later calls look for the file again, while
    // isMissingReported keeps the log to one entry.
    if (t.texts.empty()) {
        auto* files = engine::FileUtils::getInstance();
        const std::string path = files->fullPathForFilename(fileName);
        if (path.empty() && !t.isMissingReported) {
            engine::log("LocalizedString: %s not found in the asset paths; texts show their keys", fileName.c_str());
            t.isMissingReported = true;
        }
        std::string problem;
        if (!path.empty() && !parseLocalizedText(files->getStringFromFile(path), t.texts, problem) &&
            !t.isMissingReported) {
            engine::log("LocalizedString: %s %s; texts show their keys", path.c_str(), problem.c_str());
            t.isMissingReported = true;
        }
    }
    // An entry whose text is empty returns that empty text; only an absent key falls back to the
    // key itself.
    const auto found = t.texts.find(key);
    return found == t.texts.end() ? key : found->second;
}

void clearLocalizedStrings()
{
    table() = Table();
}
