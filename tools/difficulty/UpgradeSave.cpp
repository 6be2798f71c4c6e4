/*
 * Builds a save directory by pointing the engine's singletons at it, setting purchase keys for the
 * stages in the catalogue, then flushing and waiting for the file. The order matters: the writable
 * path changes first, then the store and the catalogue are dropped and fetched again, so neither
 * carries over what an earlier call in the same process left behind. The process stays pointed at
 * this directory after the call returns.
 */
#include "UpgradeSave.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Array.h"
#include "base/FileUtils.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StaffData.h"
#include "data/StationData.h"

namespace {

// The upgrade screen's top staff level.
constexpr int kTopLevel = 4;

}  // namespace

bool UpgradeSave::write(const std::string& dataDir, DifficultyTable::Upgrades upgrades)
{
    // The error_code overloads report failure through the return value instead of throwing.
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        std::fprintf(stderr, "dwell-difficulty: cannot make %s: %s\n", dataDir.c_str(), error.message().c_str());
        return false;
    }
    engine::FileUtils::getInstance()->setWritablePath(std::filesystem::absolute(dataDir).string() + "/");
    engine::UserDefaults::destroyInstance();
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    DataManager::destroyInstance();
    DataManager* data = DataManager::getInstance();
    for (engine::Ref* routeObject : *data->getStationList()) {
        for (engine::Ref* stageObject : *static_cast<StationData*>(routeObject)->lines) {
            auto* stage = static_cast<LineData*>(stageObject);
            const int id = stage->stationId;
            store->setIntegerForKey(SaveKey::format(SaveKey::upgradeCapacity, id), 1);
            store->setIntegerForKey(SaveKey::format(SaveKey::upgradeSatisfaction, id), 1);
            // The loaded stage is updated along with its key, so the catalogue in memory agrees
            // with the save when it is flushed.
            stage->capacityUpgraded = true;
            stage->satisfactionUpgraded = true;
            // A station save stops here for this stage; staff and gate keepers are bought just for
            // `all`.
            if (upgrades != DifficultyTable::Upgrades::all) continue;
            for (engine::Ref* slotObject : *data->getStaffList(stage))
                store->setIntegerForKey(
                    SaveKey::format(SaveKey::staffLevel, id, static_cast<StaffData*>(slotObject)->slotIndex),
                    kTopLevel);
            for (engine::Ref* slotObject : *data->getGateKeeperList(stage)) {
                auto* slot = static_cast<StaffData*>(slotObject);
                // A gate keeper that is not locked gets no unlock key.
                if (slot->locked) store->setIntegerForKey(SaveKey::format(SaveKey::gateKeeperUnlock, id, slot->slotIndex), 1);
            }
        }
    }
    SaveStore::flushSaveData();
    // The store writes on a thread of its own: the files are there once it is done.
    engine::UserDefaults::waitForWrites();
    // The flush reports nothing here, so the file itself is the proof of success.
    if (!std::filesystem::is_regular_file(dataDir + "/save.txt", error)) {
        std::fprintf(stderr, "dwell-difficulty: the save in %s was not written\n", dataDir.c_str());
        return false;
    }
    return true;
}
