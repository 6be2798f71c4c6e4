// Settings: the installation's configuration, read once at start. The
// application registers its keys with their defaults (addDefaults); each value
// then comes from the first of: a DWELL_<KEY> environment variable (key in
// upper case), the config file ("dwell.conf" in the config directory, or the
// file given to load()), the registered default. Only registered keys are
// accepted. Values of keys marked secret are never logged.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Settings {
public:
    static constexpr const char* fileName = "dwell.conf";

    static Settings* getInstance();
    static void destroyInstance();

    // Registers keys and their defaults, written as a config file ("key =
    // value" lines; a line "# secret" marks the next key as secret). A key
    // registered already keeps its first default. Registered after a load,
    // the keys are read from the same file and environment at once.
    void addDefaults(const std::string& text, const std::string& source);

    // Reads everything again. An empty path means "dwell.conf" in the config
    // directory (FileUtils::getConfigPath), or in the data directory when it
    // is there and not in the config directory; that file may be missing. A
    // named file must exist. False (and one log line) when the named file
    // cannot be read.
    bool load(const std::string& configPath = "");

    // Empty for unknown keys. Loads with the defaults on first use.
    std::string getString(const std::string& key);
    bool isSecret(const std::string& key) const { return _secretKeys.count(key) != 0; }
    // Every key with its value, secrets replaced by "(secret)": safe to print.
    std::vector<std::pair<std::string, std::string>> entriesForReport();

private:
    struct Line {
        int number;
        std::string key;
        std::string value;
        bool isMarkedSecret;
    };

    Settings() = default;
    static std::string findConfigFile();
    static std::vector<Line> parse(const std::string& text, const std::string& source);
    void set(const std::string& key, const std::string& value, const std::string& source);

    std::vector<Line> _defaults;  // registered, in order
    std::map<std::string, std::string> _values;
    std::set<std::string> _secretKeys;
    std::string _configPath;  // of the last load
    bool _isLoaded = false;
};

}  // namespace engine
