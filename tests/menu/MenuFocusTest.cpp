// The keyboard's focus over real menus in a running scene: it starts top left,
// moves to the nearest item in the pressed direction, skips what is hidden,
// off or another screen's, presses as a tap does, and steps aside for the
// pointer until the next arrow shows it again where it was.
#include <gtest/gtest.h>

#include <vector>

#include "base/AutoreleasePool.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "menu/MenuFocus.h"
#include "menu/MenuItemSprite.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

struct FocusClicks : Ref {
    std::vector<Ref*> senders;
    void onClick(Ref* sender) { senders.push_back(sender); }
};

class MenuFocusTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        TouchDispatcher::getInstance()->removeAllDelegates();
        clicks = new FocusClicks();
        scene = Scene::create();
        // A column of two on the left, one item on the right between them, and
        // an overlay's item that the screen's focus must never reach.
        menu = Menu::create({item({100, 300}), item({100, 100}), item({400, 220})});
        menu->setPosition(0, 0);
        scene->addChild(menu);
        overlay = Layer::create();
        Menu* overlayMenu = Menu::create({item({250, 200})});
        overlayMenu->setPosition(0, 0);
        overlay->addChild(overlayMenu);
        scene->addChild(overlay);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0);
        focus = std::make_unique<MenuFocus>(scene, [this](const Node* node) { return node == overlay; });
    }
    void TearDown() override
    {
        focus.reset();
        Director::destroyInstance();
        pool.drain();
        clicks->release();
    }
    MenuItemSprite* item(Vec2 at)
    {
        Node* image = Node::create();
        image->setContentSize({100, 50});
        MenuItemSprite* made =
            MenuItemSprite::create(image, nullptr, clicks, selector(&FocusClicks::onClick));
        made->setPosition(at);
        items.push_back(made);
        return made;
    }

    AutoreleasePool pool;
    FocusClicks* clicks = nullptr;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    Layer* overlay = nullptr;
    std::vector<MenuItemSprite*> items;
    std::unique_ptr<MenuFocus> focus;
};

TEST_F(MenuFocusTest, ArrowsMoveByPositionAndEnterPresses)
{
    EXPECT_EQ(focus->getFocusedItem(), nullptr);
    EXPECT_FALSE(focus->press()) << "nothing is focused before the first arrow";
    const struct {
        Key key;
        int focused;  // index in items
    } steps[] = {
        {Key::down, 0},   // the first arrow shows the focus top left
        {Key::down, 1},   // straight down the column
        {Key::down, 1},   // nothing further down: it stays
        {Key::right, 2},  // the item on the right, never the overlay's between them
        {Key::left, 0},   // back left: the nearer of the column, by height
        {Key::up, 0},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(focus->move(step.key));
        EXPECT_EQ(focus->getFocusedItem(), items[std::size_t(step.focused)]);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->isFocused(), int(i) == step.focused);
    }
    EXPECT_TRUE(focus->press());
    ASSERT_EQ(clicks->senders.size(), 1u);
    EXPECT_EQ(clicks->senders[0], items[0]);
    EXPECT_FALSE(focus->move(Key::enter));
}

TEST_F(MenuFocusTest, HiddenOrOffItemsAreSkippedAndThePointerHidesTheFocus)
{
    items[1]->setVisible(false);
    items[2]->setEnabled(false);
    EXPECT_TRUE(focus->move(Key::down));
    EXPECT_EQ(focus->getFocusedItem(), items[0]);
    EXPECT_TRUE(focus->move(Key::down));
    EXPECT_EQ(focus->getFocusedItem(), items[0]) << "the only item left";

    TouchDispatcher::getInstance()->pointerMoved({700, 700});
    EXPECT_FALSE(items[0]->isFocused());
    EXPECT_EQ(focus->getFocusedItem(), nullptr);
    EXPECT_FALSE(focus->press()) << "Enter presses nothing while the pointer leads";
    EXPECT_TRUE(focus->move(Key::right));
    EXPECT_EQ(focus->getFocusedItem(), items[0]) << "shown again where it was, not moved";

    menu->setEnabled(false);
    EXPECT_FALSE(focus->move(Key::down));
}

}  // namespace
