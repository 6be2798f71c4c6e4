/*
 * Builds the table of settings in layers, where a later layer overwrites an earlier one:
 * registered defaults, then the config file, then the environment. Defaults and config file go
 * through the same line parser. The registered lines are kept apart from the values, so a load can
 * start again from nothing. Reading a value loads first if nothing has been loaded yet.
 */
#include "base/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/TextLines.h"

namespace engine {

namespace {
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    // Blank text returns here, so the search from the end below must find a character.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}
}  // namespace

namespace {
Settings* instance = nullptr;
}  // namespace

Settings* Settings::getInstance()
{
    if (!instance) instance = new Settings();
    return instance;
}

void Settings::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

std::vector<Settings::Line> Settings::parse(const std::string& text, const std::string& source)
{
    std::vector<Line> lines;
    if (isUtf16Text(text)) {
        log("Settings: %s is UTF-16, not UTF-8; ignored", source.c_str());
        return lines;
    }
    int number = 0;
    // Stays set across blank lines, other comments and ignored lines until a key takes it.
    bool isNextSecret = false;
    for (std::string_view raw : textLines(text)) {
        ++number;
        const std::string line = trimmed(std::string(raw));
        if (line.empty()) continue;
        if (line.front() == '#') {
            if (line == "# secret") isNextSecret = true;
            continue;
        }
        // Only the first equals sign separates, so "a = b=c" gives key "a" and value "b=c". An
        // empty value is accepted, an empty key is not.
        const auto equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)).empty()) {
            log("Settings: %s line %d is not \"key = value\"; ignored", source.c_str(), number);
            continue;
        }
        lines.push_back(
            {number, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)), isNextSecret});
        isNextSecret = false;
    }
    return lines;
}

void Settings::set(const std::string& key, const std::string& value, const std::string& source)
{
    // Callers check that the key is registered; this stores whatever it is given.
    _values[key] = value;
    log("Settings: %s = %s (from %s)", key.c_str(), isSecret(key) ? "(secret)" : value.c_str(),
        source.c_str());
}

void Settings::addDefaults(const std::string& text, const std::string& source)
{
    bool isNew = false;
    for (const Line& line : parse(text, source)) {
        // Lines are added as the loop goes, so a key repeated within one text also keeps its first
        // default, and the secret mark of the repeat is dropped with it.
        const bool isKnown = std::any_of(_defaults.begin(), _defaults.end(),
                                         [&](const Line& known) { return known.key == line.key; });
        if (isKnown) continue;
        _defaults.push_back(line);
        isNew = true;
    }
    // A full reload, so the new keys pass through the same layers as the old ones.
    if (isNew && _isLoaded) load(_configPath);
}

std::string Settings::findConfigFile()
{
    FileUtils* files = FileUtils::getInstance();
    const std::string configDirectory = files->getConfigPath();
    // Older installations kept the file beside the save; it is still read there.
    const std::string inDataDirectory = files->getWritablePath() + fileName;
    if (configDirectory.empty()) return inDataDirectory;
    const std::string inConfigDirectory = configDirectory + fileName;
    std::error_code error;
    // With the error argument a failed check does not throw but counts as a missing file. When
    // neither file exists, the config directory's path is returned.
    if (!std::filesystem::exists(inConfigDirectory, error) && std::filesystem::exists(inDataDirectory, error))
        return inDataDirectory;
    return inConfigDirectory;
}

bool Settings::load(const std::string& configPath)
{
    _values.clear();
    _secretKeys.clear();
    _configPath = configPath;
    _isLoaded = true;
    // Secret keys must be known before the first call to set, which consults them to decide
    // whether the value may appear in the log.
    for (const Line& line : _defaults) {
        _values[line.key] = line.value;
        if (line.isMarkedSecret) _secretKeys.insert(line.key);
    }

    bool isRead = true;
    const std::string path = configPath.empty() ? findConfigFile() : configPath;
    std::string text;
    const int readError = FileUtils::readFileAtPath(path, text);
    if (readError == 0) {
        for (const Line& line : parse(text, path)) {
            // The table holds exactly the registered keys at this point, so being absent from it
            // means unknown.
            if (!_values.count(line.key)) {
                log("Settings: %s line %d: unknown key %s; ignored", path.c_str(), line.number,
                    line.key.c_str());
                continue;
            }
            set(line.key, line.value, path);
        }
    } else if (!configPath.empty()) {
        log("Settings: cannot read the config file %s", configPath.c_str());
        // The defaults stay in place and the environment is still applied below; only the result
        // tells the caller.
        isRead = false;
    } else if (readError != ENOENT) {
        logNotice("Settings: cannot read %s (%s); using the defaults", path.c_str(),
                  std::strerror(readError));
    }

    // Runs last so that the environment wins: key "volume" is looked up as DWELL_VOLUME. A
    // variable that is set but empty still replaces the value with empty text.
    for (const auto& [key, defaultValue] : std::map<std::string, std::string>(_values)) {
        std::string variable = "DWELL_";
        for (char c : key) variable.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (const char* value = std::getenv(variable.c_str())) set(key, value, variable);
    }
    return isRead;
}

std::string Settings::getString(const std::string& key)
{
    if (!_isLoaded) load();
    const auto found = _values.find(key);
    return found == _values.end() ? std::string() : found->second;
}

std::vector<std::pair<std::string, std::string>> Settings::entriesForReport()
{
    if (!_isLoaded) load();
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : _values) entries.emplace_back(key, isSecret(key) ? "(secret)" : value);
    return entries;
}

}  // namespace engine
