// Settings: the installation's configuration, read once at start. Each value
// comes from the first of: a DWELL_<KEY> environment variable (key in upper
// case), the config file ("dwell.conf" in the data directory, or the file
// given to load()), the built-in defaults compiled in from
// base/settings.defaults. Only keys the defaults know are accepted. Values of
// keys marked secret there are never logged.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Settings {
public:
    static constexpr const char* kFileName = "dwell.conf";

    static Settings* getInstance();

    // Reads everything again. An empty path means "dwell.conf" in the data
    // directory, which may be missing; a named file must exist. False (and one
    // log line) when the named file cannot be read.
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
    static std::vector<Line> parse(const std::string& text, const std::string& source);
    void set(const std::string& key, const std::string& value, const std::string& source);

    std::map<std::string, std::string> _values;
    std::set<std::string> _secretKeys;
    bool _isLoaded = false;
};

}  // namespace engine
