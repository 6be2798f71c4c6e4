/*
 * Registers the game's default settings once, before the first read through getString, and passes
 * reads on to the engine's settings.
 */
#include "data/GameSettings.h"

#include "base/Settings.h"
#include "data/SettingsDefaults.h"

void GameSettings::addDefaults()
{
    engine::Settings::getInstance()->addDefaults(settingsDefaults, "built-in defaults");
}

std::string GameSettings::getString(const std::string& key)
{
    static const bool isAdded = (addDefaults(), true);
    (void)isAdded;
    return engine::Settings::getInstance()->getString(key);
}
