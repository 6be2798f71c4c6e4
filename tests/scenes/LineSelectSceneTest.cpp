/*
 * Opens the stage choice screen on the catalogue's first route and checks what it preselects,
 * shows and saves. The tests first change the catalogue's own stage objects or the saved notices,
 * because the screen takes its opening state from them. They then tap entries of the stage menu
 * and read the outcome through the scene's getters. Entries and stages share one order, so entry i
 * stands for stage i.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "LayoutBoxes.h"
#include "MenuSceneFixture.h"
#include "base/Array.h"
#include "data/EmblemRule.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "data/StationData.h"
#include "scene/Sprite.h"
#include "scenes/LineItem.h"
#include "scenes/LineSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "text/Label.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

class LineSelectSceneTest : public MenuSceneFixture {
protected:
    // Gives the catalogue's own object, not a copy: what a test writes to a stage is what the
    // scene reads, and a chosen stage can be compared by pointer.
    StationData* firstRoute() { return DataManager::getInstance()->getStationList()->objectAtIndex<StationData>(0); }
    LineData* stage(int index) { return firstRoute()->lines->objectAtIndex<LineData>(index); }

    // The scene gets its route before it is run, so a test must have finished changing the stages
    // by the time it calls this.
    LineSelectScene* openRoute()
    {
        LineSelectScene* scene = LineSelectScene::create();
        EXPECT_TRUE(scene->initWithStation(firstRoute()));
        run(scene);
        return scene;
    }
};

TEST_F(LineSelectSceneTest, FirstOpenStageNotYetClearedIsPreSelected)
{
    // The choice falls on the first stage that is open and has no emblems. In "two cleared",
    // stages 0 and 1 hold 3 and 1, so stage 2 is chosen; in the last case the stages without
    // emblems are all locked, so there is none.
    const struct {
        const char* name;
        std::vector<int> emblems;  // per stage, in the route's order
        std::vector<bool> locked;
        int selected;  // -1: none, no start button
    } cases[] = {
        {"fresh route", {0, 0, 0, 0, 0}, {false, true, true, true, true}, 0},
        {"two cleared", {3, 1, 0, 0, 0}, {false, false, false, true, true}, 2},
        {"all cleared", {1, 2, 3, 1, 2}, {false, false, false, false, false}, -1},
        {"cleared one locked after", {2, 0, 0, 0, 0}, {false, true, true, true, true}, -1},
    };
    for (const auto& c : cases) {
        const unsigned count = firstRoute()->lines->count();
        ASSERT_GE(count, c.emblems.size());
        int emblemSum = 0, timeSum = 0;
        for (unsigned i = 0; i < count; ++i) {
            LineData* line = stage(i);
            // Stages beyond a case's list are given no emblems and a lock, so a longer route
            // cannot change the expected choice.
            line->emblems = i < c.emblems.size() ? c.emblems[i] : 0;
            line->locked = i < c.locked.size() ? c.locked[i] : true;
            // Times run 0, 10, 20 and so on. The total takes in every stage, locked or not: a
            // route of five gives "+100s".
            line->bestTime = 10 * static_cast<int>(i);
            emblemSum += line->emblems;
            timeSum += line->bestTime;
        }
        LineSelectScene* scene = openRoute();
        EXPECT_EQ(scene->getSelectedStage(), c.selected < 0 ? nullptr : stage(c.selected)) << c.name;
        EXPECT_EQ(scene->getStartButton()->isVisible(), c.selected >= 0) << c.name;
        EXPECT_EQ(scene->getEmblemLabel()->getString(), "x" + std::to_string(emblemSum)) << c.name;
        EXPECT_EQ(scene->getTimeLabel()->getString(), "+" + std::to_string(timeSum) + "s") << c.name;
        // Drops the scene so that the next case opens a new one; the catalogue stays, and its
        // stages are written over.
        engine::Director::destroyInstance();
    }
}

TEST_F(LineSelectSceneTest, TheRoutesFiguresStayInsideTheirPillsClearOfTheRoundedEnds)
{
    // A cleared stage's delay is within its one-emblem rule: under 100 s.
    for (unsigned i = 0; i < firstRoute()->lines->count(); ++i) stage(i)->bestTime = 99;
    LineSelectScene* scene = openRoute();
    for (engine::Label* figure : {scene->getEmblemLabel(), scene->getTimeLabel()}) {
        engine::Rect pill = worldBox(figure->getParent());
        // The ends are half circles: the figure keeps a radius away from them.
        const float radius = pill.size.height / 2;
        // Narrows a copy of the pill's box: one 100 wide and 20 high has a radius of 10, leaving
        // 80 in the middle for the figure.
        pill.origin.x += radius;
        pill.size.width -= 2 * radius;
        EXPECT_TRUE(isInside(worldBox(figure), pill)) << figure->getString();
        // A label made without a box measures the text's natural width. If that were more than the
        // figure's own width, the text would not fit on one line there.
        engine::Label* unboxed =
            engine::Label::create(figure->getString(), figure->getFontName(), figure->getFontSize());
        EXPECT_LE(unboxed->getContentSize().width, figure->getContentSize().width) << figure->getString();
    }
    EXPECT_EQ(scene->getTimeLabel()->getColor(), (engine::Color3B{255, 0, 0}));
}

TEST_F(LineSelectSceneTest, LockedStagesCannotBeChosenAndLaterStagesOpenTheirBoxToTheLeft)
{
    // Stage 1 alone is locked, so stages on both sides of it can still be chosen.
    for (unsigned i = 0; i < firstRoute()->lines->count(); ++i) stage(i)->locked = i == 1;
    LineSelectScene* scene = openRoute();
    const auto& entries = scene->getStageMenu()->getChildren();
    ASSERT_GE(entries.size(), 4u);
    // A tap on the locked entry leaves the choice made on entering, stage 0, as it was.
    tap(entries[1]);
    EXPECT_EQ(scene->getSelectedStage(), stage(0));
    tap(entries[3]);
    EXPECT_EQ(scene->getSelectedStage(), stage(3));
    engine::Sprite* box = scene->getInfoBox();
    ASSERT_NE(box, nullptr);
    // Position plus half the width is the box's right edge, taking the position as its centre.
    // With the entry at 400 and a box 200 wide, the centre must be below 300 here, and above 300
    // for entry 2.
    EXPECT_LT(box->getPosition().x + box->getContentSize().width / 2, entries[3]->getPosition().x);
    tap(entries[2]);
    EXPECT_GT(scene->getInfoBox()->getPosition().x, entries[2]->getPosition().x - scene->getInfoBox()->getContentSize().width / 2);
    frames(60);
    tap(scene->getStartButton());
    frames(30);
    auto* upgrade = dynamic_cast<StationUpgradeScene*>(running());
    ASSERT_NE(upgrade, nullptr);
    // Entry 2 was tapped last, so its stage is the one the start button must hand to the upgrade
    // screen.
    EXPECT_EQ(StationUpgradeScene::getUpgradingStage(), stage(2));
}

// The shipped catalogue has 22 passenger types on 6 routes (the bounds are
// the catalogue's; see ProgressTest).
TEST_F(LineSelectSceneTest, EnteringResetsEveryShownNoticeOfTheCatalogue)
{
    // A notice goes from 1 to 0 for passengers up to 22 and routes up to 6, both ends included.
    // Passenger 23 and route 7 lie outside and keep their 1; values of 2 and 0 are left alone.
    const struct {
        int passengerId, lineId, before, after;
    } cases[] = {
        {1, 1, 1, 0}, {22, 6, 1, 0}, {12, 4, 1, 0}, {23, 1, 1, 1}, {5, 7, 1, 1}, {3, 2, 2, 2}, {3, 3, 0, 0},
    };
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    // All the notices are stored first, so that a single entry to the screen has to deal with
    // every case.
    for (const auto& c : cases) {
        store->setIntegerForKey(SaveKey::format(SaveKey::passengerBadNotice, c.passengerId, c.lineId), c.before);
    }
    openRoute();
    for (const auto& c : cases) {
        const std::string key = SaveKey::format(SaveKey::passengerBadNotice, c.passengerId, c.lineId);
        // The default of -1 tells a lost key from a stored 0.
        EXPECT_EQ(store->getIntegerForKey(key, -1), c.after) << key;
        // Looks in the saved file as well, since a value changed in memory alone would pass the
        // check above.
        EXPECT_NE(_data.read("UserDefault.xml").find("key=\"" + key + "\">" + std::to_string(c.after) + "<"),
                  std::string::npos)
            << key;
    }
}

// Whichever stage is chosen, its goals stand beside its card, inside the
// window, and say the stage's own rules.
TEST_F(LineSelectSceneTest, TheChosenStagesGoalsStandBesideItsCard)
{
    // With no stage locked, each entry's tap really changes the choice.
    for (unsigned i = 0; i < firstRoute()->lines->count(); ++i) stage(i)->locked = false;
    LineSelectScene* scene = openRoute();
    const auto& entries = scene->getStageMenu()->getChildren();
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        tap(entries[i]);
        // Fetched again after each tap, since a new choice may bring a new box.
        engine::Sprite* goals = scene->getGoalsBox();
        ASSERT_NE(goals, nullptr) << i;
        EXPECT_TRUE(isInside(worldBox(goals), {0, 0, window.width, window.height})) << i;
        EXPECT_FALSE(overlaps(worldBox(goals), worldBox(scene->getInfoBox()))) << i;
        // The goals shown are those of the stage's third rule, at index 2.
        const EmblemRule top = EmblemRule::forStage(stage(static_cast<unsigned>(i))->stationId)[2];
        ASSERT_TRUE(top.isValid);
        std::vector<std::string> texts;
        for (engine::Node* child : goals->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        }
        // Each goal must be the whole text of a label directly in the box; order and further
        // labels do not matter.
        for (const std::string& goal : {top.percentGoal(), top.satisfactionGoal(), top.delayGoal()}) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), goal), texts.end()) << i << " " << goal;
        }
    }
}

}  // namespace
