/*
 * Moves a scroll view by touch, by wheel and by direct calls, and checks where its content comes
 * to rest and which menu items can be hit. The fixture shows 300 x 200 content through a 100 x 50
 * view at (100, 100) of the window. The offset is the place of the content's lower left corner in
 * the view, so y is -150 at the top of the content and 0 at its bottom. Cases within a test share
 * one view, so each either resets the offset or goes on from the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/AutoreleasePool.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "shell/TouchFeed.h"
#include "widgets/ScrollView.h"

using namespace engine;

namespace {

class WidgetsScrollViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        Director* director = Director::getInstance();
        director->setWindowSize({400, 400});
        // Done before the view is created, so only delegates left from earlier tests are dropped.
        TouchDispatcher::getInstance()->removeAllDelegates();
        Scene* scene = Scene::create();
        Node* content = Node::create();
        content->setContentSize({300, 200});
        view = ScrollView::create({100, 50}, content);
        view->setPosition(100, 100);
        scene->addChild(view);
        director->runWithScene(scene);
        director->mainLoop(0);
    }
    void TearDown() override
    {
        // Touches still held are cancelled while the scene and its view exist.
        touches.cancelAll();
        Director::destroyInstance();
    }
    // Moves in two halves and lifts where the second one ended, so the lift itself adds no
    // distance.
    void drag(Vec2 from, Vec2 by)
    {
        touches.begin({{1, from}});
        touches.move({{1, from + by * 0.5f}});
        touches.move({{1, from + by}});
        touches.end({{1, from + by}});
    }

    // Declared first and so destroyed last, after the touch feed.
    AutoreleasePool pool;
    ScrollView* view = nullptr;
    TouchFeed touches;
};

}  // namespace

TEST_F(WidgetsScrollViewTest, StartsAtTheTopLeftAndStaysInBounds)
{
    // 300 x 200 content in a 100 x 50 view: its top left at the view's top left.
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -150}));
    // The lowest offset is the view size less the content size: 100 - 300 = -200 across and 50 -
    // 200 = -150 up.
    EXPECT_EQ(view->getMinContentOffset(), (Vec2{-200, -150}));
    // Both values are out of range and each axis is clamped by itself: -500 becomes -200 and 40
    // becomes 0.
    view->setContentOffset({-500, 40});
    EXPECT_EQ(view->getContentOffset(), (Vec2{-200, 0}));
}

TEST_F(WidgetsScrollViewTest, DraggingFollowsTheDirectionOnlyWhileTouchIsOn)
{
    const struct {
        bool isTouchOn;
        ScrollDirection direction;
        Vec2 expected;
    } cases[] = {
        {false, ScrollDirection::both, {0, -150}},
        {true, ScrollDirection::horizontal, {-30, -150}},
        {true, ScrollDirection::vertical, {0, -130}},
        {true, ScrollDirection::both, {-30, -130}},
    };
    for (const auto& c : cases) {
        // The case before may have moved the content, so each starts from the top again.
        view->setContentOffset({0, -150});
        view->setTouchEnabled(c.isTouchOn);
        view->setDirection(c.direction);
        // The drag runs from the view's centre to (120, 145), so it stays inside the view. In full
        // it turns (0, -150) into (-30, -130), and a single direction keeps just its own axis.
        drag({150, 125}, {-30, 20});
        EXPECT_EQ(view->getContentOffset(), c.expected) << int(c.direction) << c.isTouchOn;
    }
    // A drag that starts outside the view moves nothing.
    view->setContentOffset({0, -150});
    // Touch is still on and both directions are allowed from the last case, so the starting point
    // alone keeps the content still.
    drag({10, 10}, {-30, 20});
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -150}));
}

TEST_F(WidgetsScrollViewTest, MenuItemsScrolledOutOfTheViewCannotBeHit)
{
    struct Clicks : Ref {
        std::vector<Ref*> senders;
        void onClick(Ref* sender) { senders.push_back(sender); }
    };
    auto* clicks = new Clicks();
    // Two 60 x 40 items in the content: near its top, and in its middle.
    std::vector<MenuItemSprite*> items;
    for (Vec2 at : {Vec2(50, 175), Vec2(50, 100)}) {
        Node* image = Node::create();
        image->setContentSize({60, 40});
        MenuItemSprite* item = MenuItemSprite::create(image, nullptr, clicks, selector(&Clicks::onClick));
        item->setPosition(at);
        items.push_back(item);
    }
    Menu* menu = Menu::create(items);
    menu->setPosition(0, 0);
    view->getContainer()->addChild(menu);

    // The view shows window (100..200, 100..150).
    const struct {
        // An item's middle is at window y = 100 + offsetY + its y in the content. With -90 the
        // middle item sits at 110 and covers 90 to 130, of which the part below 100 is cut off by
        // the view.
        float offsetY;
        Vec2 tap;
        int expected;  // index of the item that fires, or -1
    } cases[] = {
        {-150, {150, 125}, 0},  // the top item, in view
        {-150, {150, 50}, -1},  // the middle item lies below the view
        {-75, {150, 125}, 1},   // scrolled into view
        {-75, {150, 190}, -1},  // the top item above the view
        {-90, {150, 105}, 1},   // the visible top strip of the middle item
        {-90, {150, 95}, -1},   // its hidden bottom part
    };
    for (const auto& c : cases) {
        clicks->senders.clear();
        view->setContentOffset({0, c.offsetY});
        touches.begin({{1, c.tap}});
        touches.end({{1, c.tap}});
        // Comparing whole lists also catches a wrong item or one that fires twice.
        const std::vector<Ref*> expected =
            c.expected >= 0 ? std::vector<Ref*>{items[c.expected]} : std::vector<Ref*>{};
        EXPECT_EQ(clicks->senders, expected) << c.offsetY << " " << c.tap.y;
    }
    // The items were given this callback target, so they leave the scene before it is released.
    menu->removeFromParent();
    clicks->release();
}

TEST_F(WidgetsScrollViewTest, WheelOverTheViewScrollsItWithinBounds)
{
    const Vec2 inside{150, 125};
    // Each turn starts where the last one ended, so their order matters: ten notches run into the
    // bottom at 0, one comes back a step, and ten more run into the top at -150.
    const struct {
        ScrollDirection direction;
        float notches;
        Vec2 expected;
    } turns[] = {
        // Towards the player goes on down the content; away comes back to the top.
        {ScrollDirection::both, -1, {0, -150 + ScrollView::wheelStep}},
        {ScrollDirection::vertical, -10, {0, 0}},
        {ScrollDirection::vertical, 1, {0, -ScrollView::wheelStep}},
        {ScrollDirection::vertical, 10, {0, -150}},
        // A view that only goes sideways takes the wheel sideways.
        {ScrollDirection::horizontal, -1, {-ScrollView::wheelStep, -150}},
        {ScrollDirection::horizontal, 3, {0, -150}},
    };
    view->setTouchEnabled(true);
    for (const auto& turn : turns) {
        view->setDirection(turn.direction);
        // The wheel counts as taken even when a bound cuts the movement short.
        EXPECT_TRUE(KeypadDispatcher::getInstance()->wheelScrolled(turn.notches, inside));
        EXPECT_EQ(view->getContentOffset(), turn.expected);
    }
}

TEST_F(WidgetsScrollViewTest, WheelIsNotTakenOutsideHiddenOrUndraggable)
{
    // Each row breaks one condition and keeps the others, so a refusal can be put down to that
    // condition.
    const struct {
        const char* name;
        bool isTouchOn;
        bool isShown;
        Vec2 at;
    } cases[] = {
        {"outside the view", true, true, {50, 125}},
        {"touch off", false, true, {150, 125}},
        {"parent hidden", true, false, {150, 125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->setTouchEnabled(c.isTouchOn);
        // Hides the parent and not the view itself, so the view's own visible flag is not enough
        // to decide.
        view->getParent()->setVisible(c.isShown);
        EXPECT_FALSE(KeypadDispatcher::getInstance()->wheelScrolled(-1, c.at));
        EXPECT_EQ(view->getContentOffset(), (Vec2{0, -150}));
    }
}
