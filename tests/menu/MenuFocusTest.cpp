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
#include "render/OffscreenRenderDevice.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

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

TEST_F(MenuFocusTest, ARowIsWalkedToItsEndBeforeTheFocusChangesRows)
{
    // Right of the lower left item (100, 100): one nearer but a little higher,
    // out of its row, and one far off in its row.
    MenuItemSprite* nearerAbove = item({250, 160});
    MenuItemSprite* farInRow = item({600, 100});
    menu->addChild(nearerAbove);
    menu->addChild(farInRow);
    focus->move(Key::down);
    focus->move(Key::down);
    ASSERT_EQ(focus->getFocusedItem(), items[1]);
    EXPECT_TRUE(focus->move(Key::right));
    EXPECT_EQ(focus->getFocusedItem(), farInRow);
    EXPECT_EQ(MenuFocus::neighbour(focus->findItems(), farInRow, Key::right), nullptr);
    EXPECT_EQ(MenuFocus::neighbour(focus->findItems(), farInRow, Key::left), items[1]);
    EXPECT_EQ(MenuFocus::neighbour(focus->findItems(), items[1], Key::up), items[0]) << "its column";
    EXPECT_EQ(MenuFocus::neighbour(focus->findItems(), items[0], Key::right), nearerAbove)
        << "nothing in its row: the nearest that way";
    EXPECT_EQ(MenuFocus::neighbour(focus->findItems(), farInRow, Key::up), nullptr)
        << "what lies more aside than up is out of reach";
}

}  // namespace

// The focus shows on a button of the highlight's own yellow too: a frame of ink round a line of
// yellow goes round the grown button, and goes with the focus.
TEST(MenuItemFocusFrame, AFrameGoesRoundTheFocusedButtonWhateverItsColour)
{
    Director::destroyInstance();
    AutoreleasePool pool;
    auto device = OffscreenRenderDevice::create(200, 200);
    ASSERT_NE(device, nullptr);
    Director::getInstance()->setWindowSize({200, 200});
    const Color4B background{181, 222, 236, 255}, yellow{255, 197, 12, 255}, ink{6, 45, 83, 255};
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(background, 200, 200));
    // A yellow button 100 x 50 with its lower left corner at (50, 75).
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, yellow.r, yellow.g, yellow.b, yellow.a));
    MenuItemSprite* button = MenuItemSprite::create(Sprite::createWithTexture(Texture::create(picture)),
                                                    nullptr, nullptr, nullptr);
    button->setAnchorPoint({0, 0});
    button->setPosition(50, 75);
    Menu* menu = Menu::create({button});
    menu->setPosition(0, 0);
    scene->addChild(menu);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0);
    // Grown by a twentieth (2.5 pixels a side), then a gap and two rings of 2 pixels each.
    const struct {
        int x;
        Color4B focused;
    } leftOfTheButton[] = {{40, background}, {42, ink}, {44, yellow}, {46, background}, {51, yellow}};
    for (const bool isFocused : {true, false}) {
        button->setFocused(isFocused);
        RenderQueue queue;
        Director::getInstance()->visit(queue);
        device->render(queue);
        for (const auto& p : leftOfTheButton) {
            const Color4B expected = isFocused || p.x == 51 ? p.focused : background;
            EXPECT_EQ(device->getPixel(p.x, 100), expected) << p.x << (isFocused ? " focused" : " unfocused");
        }
    }
    Director::destroyInstance();
}
