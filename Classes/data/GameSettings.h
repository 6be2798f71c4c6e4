// GameSettings: the installation settings the system reads ("salt",
// "backend_url", "analytics_key", "picture_url", "package_name") and their
// built-in defaults, compiled in from data/settings.defaults. The values live
// in the engine's settings; this registers the game's keys there.
#pragma once

#include <string>

class GameSettings {
public:
    // Registers the keys and defaults with the engine's settings; again does
    // nothing. The program calls it before the shell reads "dwell.conf".
    static void addDefaults();
    // The value of a game key (registering the keys first when needed).
    static std::string getString(const std::string& key);
};
