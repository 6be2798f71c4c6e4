// Souvenirs: which open with the emblem total, the saved opening, the cards
// over the list and the back key that reaches only the top card, the wheel
// that scrolls the list only while no card is over it.
#include "scenes/CentreFixture.h"

#include "base/Array.h"
#include "data/VirtualItem.h"
#include "input/KeypadDispatcher.h"
#include "menu/Menu.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/DoYouKnowScene.h"
#include "scenes/ViewItemScene.h"
#include "scenes/VirtualItemScene.h"
#include "ui/SpriteButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"

namespace {

// Runs the souvenir screen with a chosen emblem total and judges it by the rows' buttons, the
// cards among the scene's children and the save file on disk.
class VirtualItemSceneTest : public CentreFixture {
protected:
    VirtualItemScene* openWithEmblems(int total)
    {
        DataManager* data = DataManager::getInstance();
        // The argument is the difference between the wanted and the current total: with 8 held, a
        // total of 3 passes -5. It is set before the scene is created, so the scene finds it from
        // the start.
        data->setCoin(total - data->getCoin());
        VirtualItemScene* scene = VirtualItemScene::create();
        EXPECT_NE(scene, nullptr);
        run(scene);
        return scene;
    }
    // The browse or unlock button of a row's content.
    static SpriteButton* rowButton(VirtualItemScene* scene, int row)
    {
        engine::ListViewCell* cell = scene->getListView()->getCellAtRow(row);
        // A row without a cell gives null, so a caller must know that the row is laid out.
        if (!cell) return nullptr;
        // The button sits three levels down: cell, box, menu, and then the menu's first child. The
        // static_cast relies on that order, so putting another kind of item first in a row's menu
        // breaks these tests.
        for (engine::Node* box : cell->getChildren())
            for (engine::Node* child : box->getChildren())
                if (auto* menu = dynamic_cast<engine::Menu*>(child))
                    return static_cast<SpriteButton*>(menu->getChildren().front());
        return nullptr;
    }
    // Looks at direct children only, which is where the tests expect the souvenir cards to be
    // added.
    static int cardsOn(engine::Node* parent)
    {
        int count = 0;
        for (engine::Node* child : parent->getChildren())
            if (dynamic_cast<ViewItemScene*>(child)) ++count;
        return count;
    }
    // Searches the file itself, so a match means the opening was really written out; the key's
    // presence decides and its value is not read. The data used here is an inherited member, not
    // the local DataManager pointer of the same name in openWithEmblems.
    std::string stored(int itemId) { return data.read("UserDefault.xml").find("souvenirOpen_" + std::to_string(itemId)) != std::string::npos ? "saved" : ""; }
};

TEST_F(VirtualItemSceneTest, SouvenirsOpenWithEnoughEmblemsAndTheOpeningIsSavedOnce)
{
    struct Case {
        int emblems;
        int newlySaved;  // openings saved by this visit
    };
    // The bundle's first souvenirs need 3 and 8 emblems.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {3, 0}, {8, 1}, {0, 0}};
    DataManager* manager = DataManager::getInstance();
    for (const Case& c : cases) {
        manager->setCoin(c.emblems - manager->getCoin());
        engine::Array* items = manager->parseItem();
        EXPECT_EQ(VirtualItemScene::saveOpenings(items, c.emblems), c.newlySaved) << c.emblems;
    }
    // The openings stay saved when the total falls back (a reset of a tampered save).
    VirtualItemScene* scene = openWithEmblems(0);
    // Rows 0 to 2 are read below, so there must be three.
    ASSERT_GE(scene->getSouvenirs()->count(), 3u);
    EXPECT_EQ(stored(1), "saved");
    EXPECT_TRUE(rowButton(scene, 0)->isEnabled());
    EXPECT_TRUE(rowButton(scene, 1)->isEnabled());
    EXPECT_FALSE(rowButton(scene, 2)->isEnabled()) << "needs more emblems than ever reached";
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(VirtualItemSceneTest, NeedEqualToTheTotalIsOpenOneBelowIsNot)
{
    VirtualItemScene* scene = openWithEmblems(3);
    auto* first = scene->getSouvenirs()->objectAtIndex<VirtualItem>(0);
    // Pins the bundle's value first: the check for equality below means something only while the
    // need is exactly 3.
    ASSERT_EQ(first->needCoin, 3);
    EXPECT_TRUE(VirtualItemScene::isOpen(first, 3));
    auto* second = scene->getSouvenirs()->objectAtIndex<VirtualItem>(1);
    EXPECT_FALSE(VirtualItemScene::isOpen(second, second->needCoin - 1));
    EXPECT_FALSE(rowButton(scene, 1)->isEnabled());
}

TEST_F(VirtualItemSceneTest, BackKeyReachesOnlyTheTopCard)
{
    // A total large enough to open both rows tapped below, so a tap that does nothing is not
    // explained by a locked row.
    VirtualItemScene* scene = openWithEmblems(1000);
    tap(rowButton(scene, 0));
    frames(20);
    ASSERT_EQ(cardsOn(scene), 1);
    ASSERT_TRUE(scene->hasOverlay());
    tap(rowButton(scene, 1));  // a second row while a card is open
    frames(20);
    EXPECT_EQ(cardsOn(scene), 1);

    ViewItemScene* card = nullptr;
    // The loop does not stop at a match, but the count above has shown that there is exactly one
    // card to find.
    for (engine::Node* child : scene->getChildren())
        if (auto* found = dynamic_cast<ViewItemScene*>(child)) card = found;
    tap(card->getDoYouKnowButton());
    frames(20);
    // Asks about the layer above the souvenir card, since hasOverlay on its own is already true
    // with that card alone.
    ASSERT_TRUE(scene->hasOverlayAbove(card));
    tap(card->getUnderstoodButton());  // under the fact card: nothing
    frames(20);
    EXPECT_FALSE(card->isClosing());

    back();  // the fact card only
    back();  // a second press while it slides away changes nothing
    frames(30);
    // Had the second press gone through to the souvenir card, it would be closing or gone by now.
    EXPECT_FALSE(scene->hasOverlayAbove(card));
    EXPECT_FALSE(card->isClosing());
    EXPECT_EQ(cardsOn(scene), 1);
    back();  // now the souvenir card
    frames(30);
    EXPECT_EQ(cardsOn(scene), 0);
    EXPECT_EQ(runningScene(), scene);
    back();  // and the screen itself
    frames(30);
    EXPECT_NE(dynamic_cast<CustomerCenterScene*>(runningScene()), nullptr);
}

TEST_F(VirtualItemSceneTest, RowsScrolledOutOfTheListOpenNoCard)
{
    VirtualItemScene* scene = openWithEmblems(1000);
    // Moves row 0 above the list's top edge, where its button still exists and still has a
    // position.
    scene->getListView()->scrollToRow(1, false);
    frames(5);
    SpriteButton* hidden = rowButton(scene, 0);
    const engine::Size size = hidden->getContentSize();
    const engine::Vec2 centre = hidden->convertToWorldSpace({size.width / 2, size.height / 2});
    const engine::Vec2 listTop = scene->getListView()->convertToWorldSpace({0, scene->getListView()->getViewSize().height});
    // The point must lie above the list and yet on the 720 high screen; otherwise the tap would
    // miss for a reason that has nothing to do with the list's edge.
    ASSERT_GT(centre.y, listTop.y);
    ASSERT_LT(centre.y, 720);
    tapAt(centre);
    frames(20);
    EXPECT_EQ(cardsOn(scene), 0);
    // The same kind of tap on a row in view does open a card, so the zero above is not due to taps
    // being lost.
    tap(rowButton(scene, 1));
    frames(20);
    EXPECT_EQ(cardsOn(scene), 1);
}

TEST_F(VirtualItemSceneTest, PagingStopsAtTheEnds)
{
    VirtualItemScene* scene = openWithEmblems(0);
    const int count = static_cast<int>(scene->getSouvenirs()->count());
    // Three rows fit the last view, so with more than three there is somewhere to scroll.
    ASSERT_GT(count, 3);
    tap(scene->getUpButton());
    frames(30);
    EXPECT_EQ(scene->getFirstRow(), 0);
    EXPECT_FALSE(scene->getUpButton()->isEnabled());
    // Reaching the end takes count - 3 rows, so count steps push on against the stop even at one
    // row a step. With 10 souvenirs the first row would stay at 7.
    for (int i = 0; i < count; ++i) {
        scene->changePange(false);
        frames(30);
    }
    EXPECT_EQ(scene->getFirstRow(), count - 3);
    EXPECT_FALSE(scene->getDownButton()->isEnabled());
    EXPECT_TRUE(scene->getUpButton()->isEnabled());
}

TEST_F(VirtualItemSceneTest, WheelScrollsTheListOnlyWithNoCardOverIt)
{
    VirtualItemScene* scene = openWithEmblems(1000);
    engine::ListView* list = scene->getListView();
    const engine::Size view = list->getViewSize();
    const engine::Vec2 over = list->convertToWorldSpace({view.width / 2, view.height / 2});
    // A wheel turn carries the pointer's place, which decides whether the list takes it. A notch
    // of -1 moves on to later rows.
    auto wheel = [](float notches, engine::Vec2 at) {
        engine::KeypadDispatcher::getInstance()->wheelScrolled(notches, at);
        frames(30);
    };
    wheel(-1, over);
    EXPECT_EQ(scene->getFirstRow(), 1);
    EXPECT_TRUE(scene->getUpButton()->isEnabled());
    wheel(-1, {over.x, 2});  // below the list
    EXPECT_EQ(scene->getFirstRow(), 1);

    tap(rowButton(scene, 1));
    frames(20);
    ASSERT_EQ(cardsOn(scene), 1);
    wheel(-1, over);
    wheel(1, over);
    EXPECT_EQ(scene->getFirstRow(), 1);
    EXPECT_EQ(list->getTopRow(), 1);
}

}  // namespace
