/*
 * Tests menus and their items, for the most part along the path a real touch takes: the shared
 * TouchDispatcher hands the phases to the menu, which selects, activates or lets go of its items.
 * The fixture runs a scene with three items that report to one click recorder, so the outcome can
 * be read from the items' state and the list of senders. Image changes and the choice of an item
 * are tested by direct calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// Target of the items' callbacks. It keeps the bare sender pointers, which the tests only count or
// compare by address.
struct Clicks : Ref {
    std::vector<Ref*> senders;
    void onClick(Ref* sender) { senders.push_back(sender); }
};

class MenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        // The dispatcher is shared, so delegates left in it by earlier tests could take the
        // touches meant for this menu.
        TouchDispatcher::getInstance()->removeAllDelegates();
        clicks = new Clicks();
        // Three 100 x 50 items centred at (100, 100), (100, 200) and (150, 110):
        // the third overlaps the first, and comes later in child order.
        for (Vec2 at : {Vec2(100, 100), Vec2(100, 200), Vec2(150, 110)}) {
            Node* image = Node::create();
            image->setContentSize({100, 50});
            // Without a selected or disabled image; the image node only has to give the item its
            // size.
            MenuItemSprite* item = MenuItemSprite::create(image, nullptr, clicks, selector(&Clicks::onClick));
            item->setPosition(at);
            items.push_back(item);
        }
        menu = Menu::create(items);
        // With the menu at the origin, an item's position is also its place in the scene, so
        // touches can use the same numbers.
        menu->setPosition(0, 0);
        scene = Scene::create();
        scene->addChild(menu);
        Director::getInstance()->runWithScene(scene);
        // Runs one loop before a test sends its first touch; no time passes in it.
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override
    {
        Director::destroyInstance();
        pool.drain();
        // Released last, after the Director and the pool have let go of the items that name it as
        // their target.
        clicks->release();
    }
    // Begins a contact and returns it. Later phases go by the touch that began, so move and lift
    // have to be given this same object.
    Touch* press(Vec2 at)
    {
        Touch* touch = Touch::create(at);
        TouchDispatcher::getInstance()->touchesBegan({touch});
        return touch;
    }
    void move(Touch* touch, Vec2 to)
    {
        // The location has to change before the phase is sent, because the touch itself carries it
        // to the menu.
        touch->moveTo(to);
        TouchDispatcher::getInstance()->touchesMoved({touch});
    }
    void lift(Touch* touch) { TouchDispatcher::getInstance()->touchesEnded({touch}); }

    AutoreleasePool pool;
    Clicks* clicks = nullptr;
    std::vector<MenuItemSprite*> items;
    Menu* menu = nullptr;
    Scene* scene = nullptr;
};

}  // namespace

// Asks the menu directly, without a dispatch. The first item spans x 50 to 150 and y 75 to 125,
// the third x 100 to 200 and y 85 to 135. So (150, 125) is the upper right corner of the first and
// also inside the third, which tests the edge and the overlap at once.
TEST_F(MenuTest, PressedItemIsTheFirstVisibleEnabledChildHoldingTheTouch)
{
    struct Case {
        Vec2 at;
        int disabled;  // index of an item to disable, or -1
        int hidden;    // index of an item to hide, or -1
        int expected;  // index of the pressed item, or -1
    };
    const Case cases[] = {
        {{100, 100}, -1, -1, 0},   // centre of the first
        {{50, 75}, -1, -1, 0},     // its lower left corner counts
        {{150, 125}, -1, -1, 0},   // overlap: child order wins
        {{150, 125}, 0, -1, 2},    // overlap with the first disabled
        {{150, 125}, -1, 0, 2},    // overlap with the first hidden
        {{190, 110}, -1, -1, 2},   // only the third
        {{100, 200}, 1, -1, -1},   // disabled items are never pressed
        {{300, 300}, -1, -1, -1},  // nothing there
        {{49, 100}, -1, -1, -1},   // just outside
    };
    for (const Case& c : cases) {
        // The cases share the fixture's items, so what the previous case disabled or hid is undone
        // first.
        for (MenuItemSprite* item : items) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        if (c.disabled >= 0) items[c.disabled]->setEnabled(false);
        if (c.hidden >= 0) items[c.hidden]->setVisible(false);
        Touch* touch = Touch::create(c.at);
        MenuItemSprite* expected = c.expected >= 0 ? items[c.expected] : nullptr;
        EXPECT_EQ(menu->itemForTouch(touch), expected) << c.at.x << "," << c.at.y;
    }
}

// The press selects item 0, the move passes the selection on to item 1, and the lift reports item
// 1 alone. What counts is where the finger leaves, not where it came down, and the sender is the
// item itself.
TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseOnAnItemActivatesIt)
{
    Touch* touch = press({100, 100});
    EXPECT_TRUE(items[0]->isSelected());
    move(touch, {100, 200});
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_TRUE(items[1]->isSelected());
    lift(touch);
    EXPECT_FALSE(items[1]->isSelected());
    EXPECT_EQ(clicks->senders, std::vector<Ref*>{items[1]});

    // Sliding off every item and lifting there activates nothing.
    clicks->senders.clear();
    touch = press({100, 100});
    move(touch, {400, 400});
    EXPECT_FALSE(items[0]->isSelected());
    lift(touch);
    EXPECT_TRUE(clicks->senders.empty());
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowedAndAHiddenMenuClaimsNothing)
{
    // Counts the touches that get past the menu; it adds up touches, not calls.
    struct Below : Layer {
        int touches = 0;
        void touchesBegan(const std::vector<Touch*>& t) override { touches += static_cast<int>(t.size()); }
    };
    auto* below = new Below();
    below->init();
    below->setTouchEnabled(true);
    scene->addChild(below);
    // The scene holds the layer from here on, so the reference from new is given back.
    below->release();

    lift(press({100, 100}));
    EXPECT_EQ(below->touches, 0);
    lift(press({300, 300}));  // not on an item: not claimed, reaches the layer
    EXPECT_EQ(below->touches, 1);

    Node* parent = Node::create();
    // Taking the menu from its parent gives up the parent's reference; this extra one keeps it
    // alive until the new parent has it.
    menu->retain();
    menu->removeFromParent(false);
    parent->addChild(menu);
    menu->release();
    scene->addChild(parent);
    // Hides only the parent. The menu's own flag is left alone, so it has to take its ancestors
    // into account before it claims a touch.
    parent->setVisible(false);
    lift(press({100, 100}));
    EXPECT_EQ(below->touches, 2);
    // Still the single click of the first press; the touch at the same spot under the hidden
    // parent added none.
    EXPECT_EQ(clicks->senders.size(), 1u);
}

TEST_F(MenuTest, ItemShowsTheImageOfItsState)
{
    Node* normal = Node::create();
    Node* selected = Node::create();
    Node* disabled = Node::create();
    normal->setContentSize({40, 30});
    MenuItemSprite* item =
        MenuItemSprite::create(normal, selected, disabled, clicks, selector(&Clicks::onClick));
    // The size comes from the normal image, the only one of the three that was given one.
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->select();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselect();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // Activating a disabled item directly is refused too: the target is not called.
    item->activate();
    EXPECT_TRUE(clicks->senders.empty());
}

// The cases run one after another on the same two menus, so each change of priority has to work
// while the menu is running. In the third case the overlay returns to the equal priority and ranks
// behind the older menu again. Each menu has its own recorder, which tells whose item fired.
TEST_F(MenuTest, AnOverlayMenuWithItsOwnPriorityIsHitBeforeTheScreensBelow)
{
    // A second menu entered later, with an item right over the first item.
    auto* overlayClicks = new Clicks();
    Node* image = Node::create();
    image->setContentSize({100, 50});
    MenuItemSprite* cover = MenuItemSprite::create(image, nullptr, overlayClicks, selector(&Clicks::onClick));
    cover->setPosition(100, 100);
    Menu* overlay = Menu::create({cover});
    overlay->setPosition(0, 0);
    scene->addChild(overlay);

    const struct {
        const char* name;
        int priority;
        bool isOverlayHit;
    } cases[] = {
        {"equal priority: the older menu", Menu::touchPriority, false},
        {"overlay priority", Menu::overlayTouchPriority, true},
        {"changed back while running", Menu::touchPriority, false},
    };
    for (const auto& c : cases) {
        clicks->senders.clear();
        overlayClicks->senders.clear();
        overlay->setTouchPriority(c.priority);
        lift(press({100, 100}));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlayClicks->senders.size(), c.isOverlayHit ? 1u : 0u);
        EXPECT_EQ(clicks->senders.size(), c.isOverlayHit ? 0u : 1u);
    }

    // Changing the priority mid-touch lets go of it: nothing fires, nothing stays selected.
    overlay->setTouchPriority(Menu::overlayTouchPriority);
    overlayClicks->senders.clear();
    Touch* touch = press({100, 100});
    EXPECT_TRUE(cover->isSelected());
    // The press has selected the cover when the priority changes by one. The menu unselects it at
    // once, so the lift finds nothing to activate. The press after that is claimed under the new
    // priority and gives the one click counted at the end.
    overlay->setTouchPriority(Menu::overlayTouchPriority - 1);
    EXPECT_FALSE(cover->isSelected());
    lift(touch);
    EXPECT_TRUE(overlayClicks->senders.empty());
    lift(press({100, 100}));
    EXPECT_EQ(overlayClicks->senders.size(), 1u);

    // The overlay leaves the scene before its recorder is released, because the cover names that
    // recorder as its target.
    overlay->removeFromParent();
    overlayClicks->release();
}

TEST_F(MenuTest, ThePointerHoversTheItemAPressWouldHit)
{
    TouchDispatcher* dispatcher = TouchDispatcher::getInstance();
    Node* first = items[0]->getNormalImage();
    // Taken before the first hover, to compare with once the pointer has left.
    const Vec2 restingPosition = first->getPosition();

    // Where the first and third items overlap the first takes a press, so it takes the hover.
    dispatcher->pointerMoved({140, 110});
    // At x 140 the pointer is over both items, at 180 only over the third and at 60 only over the
    // first.
    EXPECT_TRUE(items[0]->isHovered());
    dispatcher->pointerMoved({180, 110});
    EXPECT_TRUE(items[2]->isHovered());
    EXPECT_FALSE(items[0]->isHovered());
    dispatcher->pointerMoved({60, 100});
    EXPECT_TRUE(items[0]->isHovered());
    EXPECT_FALSE(items[2]->isHovered());
    // Grown about its centre, and back exactly where it was once the pointer leaves.
    EXPECT_GT(first->getScaleX(), 1.0f);
    // Scaling alone would leave the position as it was; x falls because the image is shifted to
    // keep its centre in place.
    EXPECT_LT(first->getPosition().x, restingPosition.x);
    dispatcher->pointerMoved({400, 400});
    EXPECT_FALSE(items[0]->isHovered());
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(first->getPosition().x, restingPosition.x);
    EXPECT_FLOAT_EQ(first->getPosition().y, restingPosition.y);

    // A press ends the hover; a disabled item or menu shows none.
    dispatcher->pointerMoved({60, 100});
    Touch* touch = press({60, 100});
    EXPECT_FALSE(items[0]->isHovered());
    lift(touch);
    items[1]->setEnabled(false);
    dispatcher->pointerMoved({100, 200});
    EXPECT_FALSE(items[1]->isHovered());
    menu->setEnabled(false);
    dispatcher->pointerMoved({60, 100});
    EXPECT_FALSE(items[0]->isHovered());
    // Enabled again so that the last checks mean something: item 0 must lose the hover to the
    // cover, not to a disabled menu.
    menu->setEnabled(true);

    // An overlay's menu asked first covers the screen's menu below it.
    Node* image = Node::create();
    image->setContentSize({100, 50});
    MenuItemSprite* cover = MenuItemSprite::create(image, nullptr, clicks, selector(&Clicks::onClick));
    cover->setPosition(100, 100);
    Menu* overlay = Menu::create({cover});
    overlay->setPosition(0, 0);
    overlay->setTouchPriority(Menu::overlayTouchPriority);
    scene->addChild(overlay);
    dispatcher->pointerMoved({60, 100});
    EXPECT_TRUE(cover->isHovered());
    EXPECT_FALSE(items[0]->isHovered());
    overlay->removeFromParent();
    // Leaving the scene ends the hover by itself, without another pointer move.
    EXPECT_FALSE(cover->isHovered());
}

TEST_F(MenuTest, OneNodeServesAsNormalAndSelectedImage)
{
    Node* look = Node::create();
    look->setContentSize({40, 30});
    Node* disabled = Node::create();
    MenuItemSprite* item = MenuItemSprite::create(look, look, disabled, clicks, selector(&Clicks::onClick));
    // Two children and not three: the shared node is added once, beside the disabled image.
    EXPECT_EQ(item->getChildrenCount(), 2u);
    item->select();
    // The node is the image to hide and the image to show at once, and showing has to win.
    EXPECT_TRUE(look->isVisible());
    item->setEnabled(false);
    EXPECT_FALSE(look->isVisible());
    // Replacing one of its two slots keeps it as the other.
    Node* other = Node::create();
    item->setNormalImage(other);
    EXPECT_EQ(look->getParent(), item);
    item->setSelectedImage(nullptr);
    // The node loses its parent only now that neither slot uses it.
    EXPECT_EQ(look->getParent(), nullptr);
}
