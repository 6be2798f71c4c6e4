// Progress without a screen: what a game's outcome writes to the save, and
// the notices' reset over the whole catalogue.
#include <gtest/gtest.h>

#include <string>

#include "base/Store.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/DataManager.h"
#include "data/GameOutcome.h"
#include "data/LineData.h"
#include "data/Progress.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StationData.h"

namespace {

// Passed as the default when reading, so that a missing key can be told from a saved 0.
constexpr int notSaved = -1;

// Only the ids and a position are given; the other fields are left out because these tests do not
// look at them.
BundleEntry progressRouteStage(int stationId, int lineId)
{
    return {
        std::to_string(stationId),
        {{"stationID", std::to_string(stationId)}, {"lineID", std::to_string(lineId)}, {"position", "0_0"}}};
}

BundleEntry progressPassengerType(int passengerId)
{
    return {std::to_string(passengerId), {{"passengerID", std::to_string(passengerId)}}};
}

engine::UserDefaults* progressStore()
{
    return engine::UserDefaults::getInstance();
}

// Searches the current catalogue and gives null for an unknown id. The stage belongs to that
// catalogue, so it must be fetched again after destroyInstance.
LineData* progressStage(int stationId)
{
    for (engine::Ref* route : *DataManager::getInstance()->getStationList())
        for (engine::Ref* object : *static_cast<StationData*>(route)->lines)
            if (static_cast<LineData*>(object)->stationId == stationId) return static_cast<LineData*>(object);
    return nullptr;
}

TEST(ProgressTest, AnOutcomeClearsImprovesUnlocksAndPays)
{
    // Stored values come first, then the outcome, then what must be saved. In the second case 1
    // emblem and a delay of 40 meet 3 and 20: the save becomes 3 and 20, and the gain is 3 - 1 =
    // 2. In the third the stored 3 and 10 are better and stay, so the gain is 0.
    const struct {
        const char* what;
        int stationId, storedEmblems, storedTime;
        GameOutcome outcome;
        int emblemsAfter, timeAfter, emblemGain, nextStationId;
        bool isCleared;
    } cases[] = {
        {"a first clear keeps its delay, however long",
         2,
         0,
         notSaved,
         {1, 80, 90, 70, 30},
         1,
         80,
         1,
         1,
         true},
        {"more emblems and a shorter delay", 2, 1, 40, {3, 20, 95, 90, 120}, 3, 20, 2, 1, true},
        {"fewer emblems keep the best, a longer delay the best time",
         2,
         3,
         10,
         {1, 30, 70, 60, 50},
         3,
         10,
         0,
         1,
         true},
        {"the last stage of a route leads nowhere", 1, 0, notSaved, {2, 5, 95, 90, 10}, 2, 5, 2, 0, true},
        {"no emblem: the same stage again, paid all the same",
         2,
         0,
         notSaved,
         {0, 5, 30, 0, 15},
         notSaved,
         notSaved,
         0,
         2,
         false},
    };
    for (const auto& c : cases) {
        BundleFixture bundle({{"station", {progressRouteStage(1, 1), progressRouteStage(2, 1)}}});
        const std::string emblemKey = SaveKey::format(SaveKey::lineEmblem, c.stationId);
        const std::string timeKey = SaveKey::format(SaveKey::lineTime, c.stationId);
        // A stored 0 is left unwritten, so the case without an emblem can check that the key is
        // still missing afterwards.
        if (c.storedEmblems > 0) progressStore()->setIntegerForKey(emblemKey, c.storedEmblems);
        if (c.storedTime != notSaved) progressStore()->setIntegerForKey(timeKey, c.storedTime);
        progressStore()->setIntegerForKey(SaveKey::playerMoney, 100);
        // The catalogue is built after the stored emblems are written, so the total read below
        // already counts them.
        DataManager::destroyInstance();
        DataManager* data = DataManager::getInstance();
        const int emblemTotal = data->getCoin();
        // Stage 1 follows stage 2 on the route (stages run from the highest id).
        LineData* lastStage = progressStage(1);
        // Locked by hand so that an open stage afterwards can only come from the recorded outcome.
        // In the fourth case it is the played stage itself, which must open as well.
        lastStage->locked = true;

        // A nextStationId of 0 stands for null, the end of the route. Without an emblem the played
        // stage itself comes back.
        EXPECT_EQ(Progress::recordOutcome(progressStage(c.stationId), c.outcome),
                  c.nextStationId ? progressStage(c.nextStationId) : nullptr)
            << c.what;
        EXPECT_EQ(SaveStore::getSaveData(SaveKey::format(SaveKey::lineClear, c.stationId)), c.isCleared ? "1" : "")
            << c.what;
        EXPECT_EQ(progressStore()->getIntegerForKey(emblemKey, notSaved),
                  c.emblemsAfter == notSaved ? notSaved : c.emblemsAfter)
            << c.what;
        EXPECT_EQ(progressStore()->getIntegerForKey(timeKey, notSaved), c.timeAfter) << c.what;
        // The total grows by the improvement over the stored emblems, not by the emblems of this
        // game.
        EXPECT_EQ(data->getCoin(), emblemTotal + c.emblemGain) << c.what;
        // Coins are added to the 100 set above even when the stage is not cleared.
        EXPECT_EQ(SaveStore::getMoney(), 100 + c.outcome.coins) << c.what;
        EXPECT_EQ(lastStage->locked, !c.isCleared) << c.what;
        // Written through to disk with a digest that vouches for it.
        EXPECT_EQ(bundle.data().read("save.txt"),
                  SaveStore::saveDigest(bundle.data().read(engine::UserDefaults::fileName)))
            << c.what;
    }
}

TEST(ProgressTest, TheNoticeResetCoversEveryTypeOnEveryRouteOfTheCatalogue)
{
    // Type 30 and route 10 lie past any fixed bound a screen might keep.
    BundleFixture bundle(
        {{"station", {progressRouteStage(1, 1), progressRouteStage(2, 10)}},
         {"passenger", {progressPassengerType(1), progressPassengerType(2), progressPassengerType(30)}}});
    // A notice of 1 becomes 0 where both the type and the route are in the catalogue. Type 3 and
    // route 2 are not, so their values stay 1; a 2 stays 2 and a 0 stays 0.
    const struct {
        int passengerId, lineId, before, after;
    } cases[] = {
        {1, 1, 1, 0}, {30, 10, 1, 0}, {2, 10, 1, 0}, {3, 1, 1, 1}, {1, 2, 1, 1}, {2, 1, 2, 2}, {1, 10, 0, 0},
    };
    for (const auto& c : cases)
        progressStore()->setIntegerForKey(
            SaveKey::format(SaveKey::passengerBadNotice, c.passengerId, c.lineId), c.before);
    Progress::resetBadNotices();
    // Read straight after the reset with no flush in between, so the reset has to write to disk
    // itself.
    const std::string onDisk = bundle.data().read(engine::UserDefaults::fileName);
    for (const auto& c : cases) {
        const std::string key = SaveKey::format(SaveKey::passengerBadNotice, c.passengerId, c.lineId);
        EXPECT_EQ(progressStore()->getIntegerForKey(key, -1), c.after) << key;
        // The closing quote after the key and the bracket after the value make the match exact, so
        // route 1 cannot be taken for route 10.
        EXPECT_NE(onDisk.find("key=\"" + key + "\">" + std::to_string(c.after) + "<"), std::string::npos)
            << key;
    }
}

}  // namespace
