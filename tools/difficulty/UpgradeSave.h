// UpgradeSave: a data directory whose save holds purchases of the upgrade
// screen on every stage: both station upgrades (capacity and satisfaction),
// or every purchase (all six staff at the top level, every gate keeper, both
// station upgrades), written with the keys that screen writes
// and flushed through SaveStore, so the save's digest vouches for it and
// the game reads it as a player's own. Uses the process's store and
// catalogue; nothing is owned past the call.
#pragma once

#include <string>

#include "DifficultyTable.h"

class UpgradeSave {
public:
    // False (with a line on standard error) when the save cannot be written.
    // `upgrades` is station or all.
    static bool write(const std::string& dataDir, DifficultyTable::Upgrades upgrades);
};
