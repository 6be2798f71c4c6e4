/*
 * Checks how the catalogue turns bundle sections and saved values into routes, stages, slots and
 * lists. Each test writes a small bundle through BundleFixture, puts any saved progress in the
 * store, and then asks DataManager for the result. The order matters: the fixture drops the old
 * catalogue, and the next getInstance builds a new one, so progress that decides locks is stored
 * in between. Later tests alter the loaded settings in place to see which values are read at the
 * time of the call.
 */
#include <gtest/gtest.h>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/JsonConversion.h"
#include "base/LogCapture.h"
#include "base/Store.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/PassengerData.h"
#include "data/QuizData.h"
#include "data/SaveKey.h"
#include "data/StaffData.h"
#include "data/StationData.h"
#include "data/VirtualItem.h"

namespace {

using engine::Array;
using engine::Dictionary;

// Names are derived from the ids so that a test can tell stages apart: stage(3, 2) has the key
// "3", the short name "s3" and the route name "l2". Traffic and help levels differ from each
// other, so swapped fields would show.
BundleEntry stage(int stationId, int lineId, const std::string& position = "0_0", int unlockPoint = 0)
{
    return {std::to_string(stationId),
            {{"stationID", std::to_string(stationId)},
             {"lineID", std::to_string(lineId)},
             {"stationShortName", "s" + std::to_string(stationId)},
             {"lineShortName", "l" + std::to_string(lineId)},
             {"unlockPoint", std::to_string(unlockPoint)},
             {"position", position},
             {"trafficLevel", "2"},
             {"helpLevel", "3"}}};
}

// Keeps the order of the route's own list, which is what the callers compare.
std::vector<int> stationIds(const StationData* station)
{
    std::vector<int> ids;
    for (engine::Ref* line : *station->lines) ids.push_back(static_cast<LineData*>(line)->stationId);
    return ids;
}

TEST(DataManagerTest, StagesRunFromTheHighestIdAndOpenInTurn)
{
    // Route 2 is given its stages as 3, 4 and comes before route 1, so neither expected order can
    // come from the bundle's order: routes rise by id, while stages within a route fall from 4 to
    // 3.
    BundleFixture bundle({{"station", {stage(3, 2), stage(4, 2), stage(1, 1)}}});
    DataManager* data = DataManager::getInstance();
    ASSERT_EQ(data->getStationList()->count(), 2u);
    EXPECT_EQ(data->getStationList()->objectAtIndex<StationData>(0)->lineId, 1);
    StationData* route = data->getStationById(2);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(stationIds(route), (std::vector<int>{4, 3}));
    auto* four = route->lines->objectAtIndex<LineData>(0);
    auto* three = route->lines->objectAtIndex<LineData>(1);
    EXPECT_FALSE(four->locked);
    EXPECT_TRUE(three->locked);
    EXPECT_EQ(data->getNextLine(four), three);
    // The lowest id ends its route; there is no step across to another one.
    EXPECT_EQ(data->getNextLine(three), nullptr);
    EXPECT_EQ(data->getStationById(9), nullptr);
    EXPECT_EQ(three->stationShortName, "s3");
    EXPECT_EQ(three->trafficLevel, 2);
    EXPECT_EQ(three->helpLevel, 3);
}

// One saved value and its effect on stages 4 and 3 of a route; a null key means that nothing is
// saved.
struct UnlockCase {
    const char* name;
    const char* key;
    const char* value;
    bool isStage3Locked;
    int emblemTotal;
};

// Stage 4 comes first and stage 3 second. Stage 3 opens when stage 4 is cleared or when it has
// emblems of its own. Its own clear mark does not open it, and neither do emblems on stage 4
// without the clear mark. Emblems count towards the total in either case.
const UnlockCase kUnlockCases[] = {
    {"nothing saved", nullptr, nullptr, true, 0},
    {"stage 4 cleared", "lineClear_4", "1", false, 0},
    {"stage 3 cleared", "lineClear_3", "1", true, 0},
    {"emblems on stage 3", "lineEmblem_3", "2", false, 2},
    {"emblems on stage 4", "lineEmblem_4", "3", true, 3},
};

TEST(DataManagerTest, SavedProgressOpensStages)
{
    for (const auto& c : kUnlockCases) {
        // A new fixture for each case brings a fresh data directory, so the clear mark of one case
        // cannot open the stage in the next.
        BundleFixture bundle({{"station", {stage(3, 2), stage(4, 2)}}});
        if (c.key) store()->setStringForKey(c.key, c.value);
        DataManager* data = DataManager::getInstance();
        EXPECT_EQ(data->getStationById(2)->lines->objectAtIndex<LineData>(1)->locked, c.isStage3Locked) << c.name;
        EXPECT_EQ(data->getCoin(), c.emblemTotal) << c.name;
    }
}

TEST(DataManagerTest, RoutePositionAndLock)
{
    // The text is split at the underscore. Without one, both numbers are 0, so "120" gives 0, 0
    // and not 120, 0. A part that is empty or no number reads as 0, as in "a_7" and "_5", and a
    // third part is ignored.
    const struct {
        const char* position;
        int x, y;
    } positions[] = {{"120", 0, 0}, {"120_340", 120, 340}, {"-150_30", -150, 30}, {"", 0, 0},
                     {"a_7", 0, 7},  {"1_2_3", 1, 2},       {"_5", 0, 5}};
    for (const auto& p : positions) {
        BundleFixture bundle({{"station", {stage(1, 1, p.position), stage(2, 3, "0_0", 0), stage(5, 5, "", 8)}}});
        StationData* first = DataManager::getInstance()->getStationById(1);
        EXPECT_EQ(first->positionX, p.x) << p.position;
        EXPECT_EQ(first->positionY, p.y) << p.position;
        EXPECT_FALSE(first->locked);
        // Route 3 asks for 0 points and is still locked, so a zero unlockPoint does not open a
        // route by itself.
        EXPECT_TRUE(DataManager::getInstance()->getStationById(3)->locked);
        EXPECT_TRUE(DataManager::getInstance()->getStationById(5)->locked);
    }
}

TEST(DataManagerTest, StaffAndGateKeeperSlotsFromTheStore)
{
    BundleFixture bundle({{"station", {stage(7, 1)}},
                          {"setting", {{"values", {}}}}});
    // The costs sit directly in the "setting" section.
    Dictionary* setting = GlobalSetting::globalSetting()->objectForKey<Dictionary>("setting");
    // The fixture can only write entries of texts one level further down, so the costs are added
    // to the loaded section before the slots are asked for.
    setting->setObject(engine::String::create("40"), "STAFF_UNLOCK_COST");
    setting->setObject(engine::String::create("25"), "STAFF_UPGRADE_COST");
    // The keys end in station and slot, with slots counted from 1: staffLevel_7_5 sets the level
    // at index 4 below. Slots without a saved level read as 1.
    store()->setIntegerForKey("staffLevel_7_5", 3);
    store()->setIntegerForKey("staffLevel_7_2", 2);
    store()->setIntegerForKey("gateKeeperUnlock_7_2", 1);
    LineData* line = DataManager::getInstance()->getStationById(1)->lines->objectAtIndex<LineData>(0);

    Array* staff = DataManager::getInstance()->getStaffList(line);
    ASSERT_EQ(staff->count(), 6u);
    const int levels[] = {1, 2, 1, 1, 3, 1};
    const bool staffLocked[] = {false, false, false, false, false, true};
    for (std::size_t i = 0; i < 6; ++i) {
        auto* slot = staff->objectAtIndex<StaffData>(i);
        EXPECT_EQ(slot->slotIndex, static_cast<int>(i) + 1);
        EXPECT_EQ(slot->level, levels[i]) << i;
        EXPECT_EQ(slot->locked, staffLocked[i]) << i;
        EXPECT_EQ(slot->unlockCost, 40);
        EXPECT_EQ(slot->upgradeCost, 25);
        EXPECT_EQ(slot->kind, 0);
    }
    Array* keepers = DataManager::getInstance()->getGateKeeperList(line);
    ASSERT_EQ(keepers->count(), 8u);
    // Slots 4, 6 and 8 are locked and the odd ones open. Slot 2 is open through its saved unlock.
    // Its level stays 1 although staffLevel_7_2 is 2, so staff levels do not reach the gate
    // keepers.
    const bool keeperLocked[] = {false, false, false, true, false, true, false, true};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(keepers->objectAtIndex<StaffData>(i)->locked, keeperLocked[i]) << i;
        EXPECT_EQ(keepers->objectAtIndex<StaffData>(i)->level, 1);
    }
}

TEST(DataManagerTest, ListsKeepBundleOrderOrSortAsTold)
{
    // Ids are out of order in the sections on purpose of the comparison: passengers stay 4, 2 and
    // the quiz starts with 9, as in the bundle, while items 5, 2, 3 come out as 2, 3, 5.
    BundleFixture bundle({
        {"passenger",
         {{"p", {{"passengerID", "4"}, {"walkSpeed", "2.5"}, {"frameIntervalTime", "3"}, {"name_en", "Tourist"}}},
          {"q", {{"passengerID", "2"}}}}},
        {"quiz", {{"b", {{"quizID", "9"}, {"answerID", "3"}}}, {"a", {{"quizID", "1"}}}}},
        {"item", {{"x", {{"itemID", "5"}, {"png_small", "s.png"}}}, {"y", {{"itemID", "2"}}}, {"z", {{"itemID", "3"}}}}},
        {"user", {{"u", {{"userID", "8"}, {"fbID", "100"}, {"coin", "12"}}}}},
    });
    // A saved take count both fills takeCount and opens passenger 2; passenger 4 has none and
    // stays locked.
    store()->setIntegerForKey("passengerTakeTime_2", 6);
    DataManager* data = DataManager::getInstance();

    Array* passengers = data->getPassengerList();
    ASSERT_EQ(passengers->count(), 2u);
    auto* tourist = passengers->objectAtIndex<PassengerData>(0);
    // The bundle says "2.5", but the fraction is dropped before the value reaches the float field.
    EXPECT_EQ(tourist->walkSpeed, 2.0f);
    EXPECT_EQ(tourist->frameIntervalTime, 3.0f);
    EXPECT_EQ(tourist->nameEn, "Tourist");
    EXPECT_TRUE(tourist->locked);
    EXPECT_EQ(passengers->objectAtIndex<PassengerData>(1)->takeCount, 6);
    EXPECT_FALSE(passengers->objectAtIndex<PassengerData>(1)->locked);

    Array* quiz = data->parseQuiz();
    EXPECT_EQ(quiz->objectAtIndex<QuizData>(0)->quizId, 9);
    EXPECT_EQ(quiz->objectAtIndex<QuizData>(0)->answerId, 3);

    Array* items = data->parseItem();
    std::vector<int> itemIds;
    for (engine::Ref* item : *items) itemIds.push_back(static_cast<VirtualItem*>(item)->itemId);
    EXPECT_EQ(itemIds, (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(items->objectAtIndex<VirtualItem>(2)->pngSmall, "s.png");

    Array* rank = data->parseRank();
    ASSERT_EQ(rank->count(), 1u);
}

// The main menu swaps in remote "setting" and "quiz" sections after the
// catalogue is built; the slot costs and the quiz must come from the new ones.
TEST(DataManagerTest, ReplacedSectionsServeLaterCalls)
{
    BundleFixture bundle({{"station", {stage(7, 1)}},
                          {"setting", {}},
                          {"quiz", {{"old", {{"quizID", "1"}}}}}});
    DataManager* data = DataManager::getInstance();
    // The stage is taken before the sections are swapped and used afterwards, which works because
    // the catalogue itself is not rebuilt.
    LineData* line = data->getStationById(1)->lines->objectAtIndex<LineData>(0);
    // Costs come once as a text and once as a number, and the quiz id as a number; all must read
    // as integers.
    Dictionary* remote = engine::JsonConversion::getJsonDataFromString(
        R"({"setting": {"STAFF_UNLOCK_COST": "90", "STAFF_UPGRADE_COST": 15}, "quiz": {"q": {"quizID": 4}}})");
    Dictionary* root = GlobalSetting::globalSetting();
    for (const char* name : {"setting", "quiz"}) {
        root->removeObjectForKey(name);
        // A deep copy gives the settings their own tree, apart from the parsed remote one.
        root->setObject(remote->objectForKey<Dictionary>(name)->deepCopy(), name);
    }

    Array* staff = data->getStaffList(line);
    EXPECT_EQ(staff->objectAtIndex<StaffData>(0)->unlockCost, 90);
    EXPECT_EQ(data->getGateKeeperList(line)->objectAtIndex<StaffData>(7)->upgradeCost, 15);
    Array* quiz = data->parseQuiz();
    // A count of 1 shows that the old quiz entry is gone and not merged with the new one.
    ASSERT_EQ(quiz->count(), 1u);
    EXPECT_EQ(quiz->objectAtIndex<QuizData>(0)->quizId, 4);
}

TEST(DataManagerTest, MissingSectionsAndKeysReadAsZeroOrEmpty)
{
    BundleFixture bundle({{"station", {{"odd", {{"stationID", "6"}}}}}});
    // The fixture writes dictionaries only, so the entry of the wrong type is put in after
    // loading. It has to be there before getInstance builds the catalogue, and the log capture has
    // to be running by then as well.
    GlobalSetting::globalSetting()->objectForKey<Dictionary>("station")->setObject(engine::String::create("x"), "junk");
    engine::LogCapture capture;
    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(capture.countContaining("\"junk\" is not a dictionary"), 1u);
    ASSERT_EQ(data->getStationList()->count(), 1u);
    auto* route = data->getStationList()->objectAtIndex<StationData>(0);
    // An entry without a lineID still makes a route, numbered 0 and without a name.
    EXPECT_EQ(route->lineId, 0);
    EXPECT_EQ(route->lineShortName, "");
    Array* passengers = data->getPassengerList();
    EXPECT_EQ(passengers->count(), 0u);
    Array* staff = data->getStaffList(route->lines->objectAtIndex<LineData>(0));
    EXPECT_EQ(staff->objectAtIndex<StaffData>(0)->unlockCost, 0);
}

}  // namespace
