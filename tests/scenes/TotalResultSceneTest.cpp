/*
 * Plays the result show of a whole route and compares its totals, records and gold icons with the
 * best times and emblems put in the store beforehand. The values must be stored before the scene
 * is built from its route, then frames run until the scene says the show is done. A separate test
 * leaves in the middle of the show and uses the retain count to see that the scene is let go. Both
 * leave by the next-round button and must land on the station map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "data/SaveKey.h"
#include "scenes/ResultFixture.h"
#include "scenes/StationSelectScene.h"
#include "scenes/TotalResultScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

namespace {

using resulttest::ResultFixture;

// The three vectors run side by side: index i is the same stage in each, so they must be equally
// long. A 0 means that nothing is saved for that stage.
struct RouteCase {
    const char* what;
    int lineId;
    std::vector<int> stationIds;  // in the order the route is played
    std::vector<int> bestTimes;
    std::vector<int> emblems;
    const char* totalTime;
    const char* totalEmblems;
};

// Test names carry the case's own words.
void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.what; }

// The totals are plain sums: 12 + 0 + 30 + 8 + 5 = 55 seconds and 3 + 0 + 2 + 1 + 3 = 9 emblems in
// the first route.
const RouteCase kRoutes[] = {
    {"five stages", 2, {10, 9, 8, 7, 6}, {12, 0, 30, 8, 5}, {3, 0, 2, 1, 3}, "+55s", "x9"},
    {"three stages draw three records", 1, {3, 2, 1}, {12, 0, 30}, {3, 0, 2}, "+42s", "x5"},
    {"nothing cleared yet", 1, {3, 2, 1}, {0, 0, 0}, {0, 0, 0}, "+0s", "x0"},
};

class TotalResultSceneTest : public ResultFixture, public testing::WithParamInterface<RouteCase> {};

TEST_P(TotalResultSceneTest, RollsUpTheRouteStageByStage)
{
    const RouteCase& c = GetParam();
    for (std::size_t i = 0; i < c.stationIds.size(); ++i) {
        // Zeros are not written, so a stage that was never cleared has no key at all and must
        // still show "+0s".
        if (c.bestTimes[i]) store()->setIntegerForKey(SaveKey::format(SaveKey::lineTime, c.stationIds[i]), c.bestTimes[i]);
        if (c.emblems[i]) store()->setIntegerForKey(SaveKey::format(SaveKey::lineEmblem, c.stationIds[i]), c.emblems[i]);
    }
    TotalResultScene* total = TotalResultScene::create();
    ASSERT_TRUE(total->initWithStation(DataManager::getInstance()->getStationById(c.lineId)));
    engine::Director::getInstance()->replaceScene(total);
    // Bounds the wait, so a show that never finishes fails at the next assertion and does not hang
    // the run.
    int guard = 0;
    while (!total->isShowDone() && ++guard < 2000) frame();
    ASSERT_TRUE(total->isShowDone());
    frames(30);

    EXPECT_EQ(total->getRecordCount(), static_cast<int>(c.stationIds.size()));
    std::vector<std::string> texts;
    for (engine::Node* child : total->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    // The two totals, then one record per stage in playing order.
    std::vector<std::string> expected = {c.totalTime, c.totalEmblems};
    for (int time : c.bestTimes) expected.push_back("+" + std::to_string(time) + "s");
    // The order of the scene's children counts too, so another label added directly to the scene
    // would break this comparison.
    EXPECT_EQ(texts, expected);
    const auto golds = std::count_if(total->getChildren().begin(), total->getChildren().end(),
                                     [](engine::Node* child) { return shows(child, "icon_gold_small.png"); });
    int emblemSum = 0;
    for (int e : c.emblems) emblemSum += e;
    EXPECT_EQ(golds, emblemSum);

    ASSERT_NE(total->getNextRoundButton(), nullptr);
    EXPECT_TRUE(total->getNextRoundButton()->isVisible());
    tap(total->getNextRoundButton());
    // A second press on the same button. The single "Line Select" in the report below shows that
    // it did not change scenes again.
    total->getNextRoundButton()->activate();
    settle();
    EXPECT_NE(landedOn<StationSelectScene>(), nullptr);
    EXPECT_EQ(scenesReported(), (std::vector<std::string>{"Total Result", "Line Select"}));
}

// A player who presses on as soon as the button shows leaves the show before
// its last step: the screen, and the atlases it holds, must still be freed.
TEST_F(ResultFixture, ATotalLeftBeforeItsShowIsOverIsFreed)
{
    TotalResultScene* total = TotalResultScene::create();
    ASSERT_TRUE(total->initWithStation(DataManager::getInstance()->getStationById(2)));
    // Keeps the pointer valid after the director drops the scene. A count of 1 at the end then
    // means that this reference is the only one left.
    total->retain();
    engine::Director::getInstance()->replaceScene(total);
    frames(20);
    ASSERT_FALSE(total->isShowDone());
    ASSERT_NE(total->getNextRoundButton(), nullptr);
    total->getNextRoundButton()->activate();
    settle();
    EXPECT_NE(landedOn<StationSelectScene>(), nullptr);
    EXPECT_EQ(total->getRetainCount(), 1u);
    total->release();
}

INSTANTIATE_TEST_SUITE_P(Routes, TotalResultSceneTest, testing::ValuesIn(kRoutes),
                         [](const testing::TestParamInfo<RouteCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used in place of the case's text with its spaces.
                             return "case" + std::to_string(info.index);
                         });

}  // namespace
