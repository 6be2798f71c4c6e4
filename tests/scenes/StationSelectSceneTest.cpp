/*
 * Checks the route map at two levels. The lock rule and the map limits are static functions fed
 * from plain tables, while the fixture tests run the whole scene and work its list, zoom and drag.
 * Drags and pinches go straight to the touch dispatcher, and one touch object must serve from
 * began to ended or cancelled because the map follows a particular finger. Zooming and locating
 * take time, so the frames run between steps decide what state the next touch meets.
 */
#include "MenuSceneFixture.h"
#include "base/Array.h"
#include "data/SaveKey.h"
#include "data/StationData.h"
#include "scene/Sprite.h"
#include "scenes/LineSelectScene.h"
#include "scenes/StationSelectScene.h"
#include "ui/SpriteButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"

namespace {

using engine::Vec2;

class StationSelectSceneTest : public MenuSceneFixture {
protected:
    // scene() returns a wrapper with the map inside it. The cast is unchecked, so the map has to
    // stay the wrapper's first child.
    StationSelectScene* openMap()
    {
        engine::Scene* scene = StationSelectScene::scene();
        run(scene);
        return static_cast<StationSelectScene*>(scene->getChildren().front());
    }

    static engine::Touch* down(Vec2 at)
    {
        engine::Touch* touch = engine::Touch::create(at);
        engine::TouchDispatcher::getInstance()->touchesBegan({touch});
        return touch;
    }
    // The touch gets its new position before the dispatcher announces the move; the other way
    // round the map would still read the old one.
    static void move(engine::Touch* touch, Vec2 to)
    {
        touch->moveTo(to);
        engine::TouchDispatcher::getInstance()->touchesMoved({touch});
    }
};

TEST(StationSelectRulesTest, RouteLockAndItsEmblemPrice)
{
    const struct {
        int lineId;
        int unlockPoint;
        int emblems;
        bool isLocked;
    } cases[] = {
        {1, 50, 0, false},  // the first route never is
        {2, 6, 0, true},   {2, 6, 5, true},
        {2, 6, 6, false},  // equal opens
        {2, 6, 7, false},  {3, 0, 0, false},
    };
    for (const auto& c : cases) {
        StationData route;
        route.lineId = c.lineId;
        route.unlockPoint = c.unlockPoint;
        EXPECT_EQ(StationSelectScene::isRouteLocked(&route, c.emblems), c.isLocked)
            << c.lineId << " " << c.unlockPoint << " " << c.emblems;
    }
}

TEST(StationSelectRulesTest, MapStaysInsideTheLimitsOfItsScale)
{
    // Limits are multiples of s, cut to whole numbers: at scale 1, 500s is 1125 and 190s is 427.5,
    // kept as 427. Zoomed out, the range is narrower: x runs from 481 to 843 instead of 22 to
    // 1125.
    const float s = 2.25f;  // a window 720 high
    const struct {
        Vec2 wanted;
        float scale;
        Vec2 expected;
    } cases[] = {
        {{600, 200}, 1, {600, 200}},
        {{5000, 5000}, 1, {1125, 427}},   // x at most 500s, y at most 190s
        {{-5000, -5000}, 1, {22, -225}},  // 10s truncated, -100s
        {{5000, 5000}, 0.667f, {843, 337}},
        {{-5000, -5000}, 0.667f, {481, 67}},  // 214s = 481.5 truncated, 30s = 67.5
        {{600, 200}, 0.99f, {600, 200}},
    };
    for (const auto& c : cases) {
        const Vec2 p = StationSelectScene::clampMapPosition(c.wanted, c.scale, s);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.wanted.x << "," << c.wanted.y << " at " << c.scale;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.wanted.x << "," << c.wanted.y << " at " << c.scale;
    }
}

TEST_F(StationSelectSceneTest, LockedRowsShowThePriceAndOnlyOpenRoutesConfirm)
{
    StationSelectScene* map = openMap();
    frames(5);
    engine::ListView* list = map->getListView();
    ASSERT_GT(list->getRowCount(), 1);
    // Row 0 is the first route, open; row 1 costs emblems.
    EXPECT_FALSE(map->getConfirmButton()->isVisible());
    // A locked row can still be selected. The map travels to its route and a popup appears, but
    // the confirm button stays hidden.
    tap(list->getCellAtRow(1));
    EXPECT_EQ(map->getSelectedRoute(), DataManager::getInstance()->getStationList()->objectAtIndex<StationData>(1));
    EXPECT_TRUE(map->getSelectedRoute()->locked);
    EXPECT_TRUE(map->isLocating());
    EXPECT_FALSE(map->getConfirmButton()->isVisible());
    // Counted while the popup is up, so its removal shows as exactly one child fewer.
    const std::size_t withPopup = map->getChildrenCount();
    frames(100);
    EXPECT_FALSE(map->isLocating());
    EXPECT_EQ(map->getChildrenCount(), withPopup - 1);  // the locked popup is gone
    // Locating a route leaves the map at full scale, though it opens at smallScale.
    EXPECT_FLOAT_EQ(map->getMap()->getScale(), 1.0f);

    tap(list->getCellAtRow(0));
    EXPECT_TRUE(map->getConfirmButton()->isVisible());
    // Lets the map finish travelling to the route before the confirm button is tapped.
    frames(60);
    tap(map->getConfirmButton());
    frames(30);
    EXPECT_NE(dynamic_cast<LineSelectScene*>(running()), nullptr);
}

TEST_F(StationSelectSceneTest, PinchZoomsBetweenItsTwoScalesAndNotWhileZooming)
{
    StationSelectScene* map = openMap();
    engine::Sprite* picture = map->getMap();
    ASSERT_FLOAT_EQ(picture->getScaleX(), StationSelectScene::smallScale);
    // Puts two fingers on a level line around x = 640, so the gap changes by twice the difference:
    // 100 to 108 widens it by 16. Both touches move before the single touchesMoved, so the map
    // sees the final gap at once.
    auto pinch = [&](float from, float to) {
        engine::Touch* a = engine::Touch::create({640 - from, 360});
        engine::Touch* b = engine::Touch::create({640 + from, 360});
        engine::TouchDispatcher::getInstance()->touchesBegan({a, b});
        a->moveTo({640 - to, 360});
        b->moveTo({640 + to, 360});
        engine::TouchDispatcher::getInstance()->touchesMoved({a, b});
        engine::TouchDispatcher::getInstance()->touchesEnded({a, b});
    };
    // The steps share one map, and each starts from the scale the last one left. After 20 frames a
    // zoom has finished; after 2 it is still running, so the last spread arrives in the middle of
    // it and is ignored.
    const struct {
        float from, to;
        int framesAfter;
        float scale;
    } steps[] = {
        {100, 85, 20, StationSelectScene::smallScale},   // closing: already out
        {100, 108, 20, StationSelectScene::smallScale},  // spread by 16 units: too little to count
        {100, 150, 20, 1.0f},                                   // spread: zoom in
        {150, 100, 2, 1.0f},                                    // in: pinched, zooming out...
        {100, 150, 20, StationSelectScene::smallScale},        // ...so a spread meanwhile does nothing
    };
    for (const auto& step : steps) {
        pinch(step.from, step.to);
        frames(step.framesAfter);
        // In mid-zoom the exact scale is left open and the row's own value is not compared. Being
        // above smallScale shows that the zoom out has not ended when the next pinch comes.
        if (step.framesAfter == 2) {
            EXPECT_GT(picture->getScaleX(), StationSelectScene::smallScale);
        } else {
            EXPECT_FLOAT_EQ(picture->getScaleX(), step.scale) << step.from << "->" << step.to;
        }
    }
}

TEST_F(StationSelectSceneTest, DragFollowsItsOwnFingerAndACancelledOneFreesTheMap)
{
    StationSelectScene* map = openMap();
    engine::Sprite* picture = map->getMap();
    const Vec2 start = picture->getPosition();

    engine::Touch* finger = down({700, 300});
    move(finger, {720, 310});
    EXPECT_FLOAT_EQ(picture->getPosition().x, start.x + 20);
    EXPECT_FLOAT_EQ(picture->getPosition().y, start.y + 10);
    // Another finger's moves are not the drag's.
    engine::Touch* other = engine::Touch::create({900, 300});
    other->moveTo({1000, 400});
    engine::TouchDispatcher::getInstance()->touchesMoved({other});
    EXPECT_FLOAT_EQ(picture->getPosition().x, start.x + 20);
    // Focus loss cancels the finger: the map is free for the next one.
    engine::TouchDispatcher::getInstance()->touchesCancelled({finger});
    // Mode 0 means that no finger holds the map, so the next touch can start a drag.
    EXPECT_EQ(map->getTouchMode(), 0);
    engine::Touch* next = down({700, 300});
    move(next, {690, 300});
    // The cancelled drag keeps its 20 units and the new finger takes 10 back, which leaves start.x
    // + 10.
    EXPECT_FLOAT_EQ(picture->getPosition().x, start.x + 10);
    // Over the route list the map stays where it is.
    const Vec2 before = picture->getPosition();
    // The finger is the one that has just dragged the map, so only its place over the list can
    // stop this move.
    move(next, {60, 400});
    EXPECT_EQ(picture->getPosition(), before);
    engine::TouchDispatcher::getInstance()->touchesEnded({next});
}

}  // namespace
