/*
 * Carries the lasting results of play into both the catalogue's records in memory and the save
 * store, so that the two agree without a reload. recordOutcome does this at the end of a game, and
 * resetBadNotices clears notice flags in the store alone. Both finish with a flush that covers
 * whatever they have set.
 */
#include "data/Progress.h"

#include <set>
#include <string>

#include "base/Array.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GameOutcome.h"
#include "data/LineData.h"
#include "data/PassengerData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StationData.h"

namespace {

// Read back as "never saved": a first clear keeps its delay whatever it is.
constexpr int noTime = -99;

}  // namespace

LineData* Progress::recordOutcome(LineData* stage, const GameOutcome& outcome)
{
    DataManager* data = DataManager::getInstance();
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    LineData* next = stage;
    if (outcome.emblems >= 1) {
        const int stationId = stage->stationId;
        SaveStore::setSaveData(SaveKey::format(SaveKey::lineClear, stationId), "1");
        if (outcome.emblems > stage->emblems) {
            // Only the improvement is passed on, so this must come before stage->emblems is
            // overwritten: going from 1 to 3 passes 2, and a repeated 3 passes nothing.
            data->setCoin(outcome.emblems - stage->emblems);
            stage->emblems = outcome.emblems;
            store->setIntegerForKey(SaveKey::format(SaveKey::lineEmblem, stationId), outcome.emblems);
        }
        const std::string timeKey = SaveKey::format(SaveKey::lineTime, stationId);
        // Smaller is better. With bestTime still at its default 0, a first delay of 12 would not
        // count as better, so the store is asked too: a missing key reads as noTime and lets the
        // 12 in.
        if (outcome.delaySeconds < stage->bestTime || store->getIntegerForKey(timeKey, noTime) == noTime) {
            stage->bestTime = outcome.delaySeconds;
            store->setIntegerForKey(timeKey, outcome.delaySeconds);
        }
        stage->locked = false;
        next = data->getNextLine(stage);
        if (next) next->locked = false;
    }
    if (outcome.coins > 0) SaveStore::setMoney(outcome.coins);
    // setMoney flushes by itself, but it is skipped when there are no coins; this call covers a
    // clear without them.
    SaveStore::flushSaveData();
    return next;
}

void Progress::resetBadNotices()
{
    DataManager* data = DataManager::getInstance();
    // In id order, as the notices are numbered.
    std::set<int> passengerIds;
    engine::Array* passengers = data->getPassengerList();
    for (engine::Ref* object : *passengers)
        passengerIds.insert(static_cast<PassengerData*>(object)->passengerId);
    // Stations of one route share a lineId; the set keeps each route once.
    std::set<int> lineIds;
    for (engine::Ref* object : *data->getStationList())
        lineIds.insert(static_cast<StationData*>(object)->lineId);

    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    for (int passengerId : passengerIds) {
        for (int lineId : lineIds) {
            const std::string key = SaveKey::format(SaveKey::passengerBadNotice, passengerId, lineId);
            // A key that was never stored reads as 0 and is skipped, so the loop adds no entries
            // to the store.
            if (store->getIntegerForKey(key, 0) != 1) continue;
            engine::log("reset %s", key.c_str());
            store->setIntegerForKey(key, 0);
        }
    }
    SaveStore::flushSaveData();
}
