// The passenger collection: which types show, what their profile says, and
// where the strip and the box go, by the arrows or the wheel.
#include "scenes/CentreFixture.h"

#include <cmath>

#include "base/Array.h"
#include "data/PassengerData.h"
#include "data/SaveKey.h"
#include "input/KeypadDispatcher.h"
#include "resources/SpriteFrameCache.h"
#include "scene/ClipNode.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "scenes/CollectionScene.h"
#include "scenes/LayoutBoxes.h"
#include "scenes/PassengerItem.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

// Stores the carried counts, opens the scene on them and finds a figure by its passenger id, so
// the tests need not know the order of the strip's children.
class CollectionSceneTest : public CentreFixture {
protected:
    CollectionScene* openWithCounts(const std::vector<std::pair<int, int>>& counts)
    {
        // The counts are stored before the scene is created, so that building the figures already
        // finds them. An id left out of the list gets no key at all.
        for (const auto& [passengerId, count] : counts)
            engine::UserDefaults::getInstance()->setIntegerForKey(
                SaveKey::format(SaveKey::passengerTakeTime, passengerId), count);
        CollectionScene* scene = CollectionScene::create();
        EXPECT_NE(scene, nullptr);
        run(scene);
        return scene;
    }
    static PassengerItem* itemOf(CollectionScene* scene, int passengerId)
    {
        // The cast skips children of other kinds, and an id without a figure gives null, so
        // callers that may miss check before use. The item returned still belongs to the strip.
        for (engine::Node* child : scene->getStrip()->getChildren())
            if (auto* item = dynamic_cast<PassengerItem*>(child);
                item && static_cast<PassengerData*>(item->getData())->passengerId == passengerId)
                return item;
        return nullptr;
    }
};

TEST_F(CollectionSceneTest, CarriedTypesShowTheirCountsOthersStayBlack)
{
    // Type 4 has a stored count of 0 and type 3 has no stored count; both must come out as not
    // carried.
    CollectionScene* scene = openWithCounts({{1, 12}, {2, 1}, {4, 0}});
    struct Case {
        int passengerId;
        bool isCarried;
        const char* count;
    };
    const Case cases[] = {{1, true, "12"}, {2, true, "1"}, {3, false, ""}, {4, false, ""}};
    for (const Case& c : cases) {
        PassengerItem* item = itemOf(scene, c.passengerId);
        ASSERT_NE(item, nullptr) << c.passengerId;
        EXPECT_EQ(item->isEnabled(), c.isCarried) << c.passengerId;
        tap(item);
        // Disabled figures are tapped too, but the box opened by an earlier carried type may still
        // be there, so nothing is asked of it here.
        if (!c.isCarried) continue;
        ASSERT_NE(scene->getProfileBox(), nullptr);
        EXPECT_EQ(scene->getCountLabel()->getString(), c.count);
        EXPECT_TRUE(item->isSelected());
        EXPECT_NE(scene->getHeadPicture(), nullptr);
        // Twenty frames, a third of a second, pass before the next figure is tapped.
        frames(20);
    }
    // The second tap reused the box: the first figure lost its colour.
    EXPECT_FALSE(itemOf(scene, 1)->isSelected());
    // Covers the whole test: each picture the scene, the figures and the profile box asked for by
    // name had to exist.
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(CollectionSceneTest, EnglishProfileUsesTheEnglishTexts)
{
    // Set before the scene is created, so that texts chosen while it is built are English as well.
    setLanguage(true);
    CollectionScene* scene = openWithCounts({{1, 3}});
    tap(itemOf(scene, 1));
    // The expected name comes from the figure's own data, so the test holds when the catalogue's
    // wording changes.
    auto* passenger = static_cast<PassengerData*>(itemOf(scene, 1)->getData());
    EXPECT_EQ(scene->getNameLabel()->getString(), passenger->nameEn);
}

TEST_F(CollectionSceneTest, AFigureNearTheEdgeIsBroughtBackWithItsBox)
{
    CollectionScene* scene = openWithCounts({{8, 3}});
    // Pixels per design unit: the window is 720 high for 320 units, so s is 2.25 and the 260 unit
    // limit lies at 585 pixels.
    const float s = 720 / 320.0f;
    PassengerItem* eighth = itemOf(scene, 8);
    // The figure's position is relative to the strip, so the strip's own is added to compare it
    // with the limit.
    const float x = eighth->getPosition().x + scene->getStrip()->getPosition().x;
    // A precondition: a figure left of the limit would not need bringing back, and the checks
    // below would show nothing.
    ASSERT_GT(x, 260 * s);
    const float startX = scene->getStrip()->getPosition().x;
    tap(eighth);
    // Read after the tap but before any frame is stepped, so this is where the box starts, 50
    // units right of the figure, and not where it ends.
    const engine::Vec2 boxStart = scene->getProfileBox()->getPosition();
    EXPECT_FLOAT_EQ(boxStart.x, x + 50 * s);
    frames(30);
    // The shift drops its fraction towards zero. With x at 700.5 it would be 585 - 700.5 = -115.5,
    // cut to -115, so the figure stops up to a pixel short of the limit.
    const float shift = std::trunc(260 * s - x);
    EXPECT_FLOAT_EQ(scene->getStrip()->getPosition().x, startX + shift);
    EXPECT_NEAR(scene->getProfileBox()->getPosition().x, boxStart.x + shift, 0.01);
    // The box travels with the strip sideways and also sinks 20 units, 45 pixels, from where it
    // opened.
    EXPECT_NEAR(scene->getProfileBox()->getPosition().y, boxStart.y - 20 * s, 0.01);
}

TEST_F(CollectionSceneTest, ArrowsFollowWhereTheStripWasBeforeTheMove)
{
    CollectionScene* scene = openWithCounts({});
    EXPECT_FALSE(scene->getPreviousButton()->isEnabled());
    // The strip starts at 110 units; each press moves it by 60.
    tap(scene->getNextButton());
    frames(30);
    EXPECT_FALSE(scene->getPreviousButton()->isEnabled()) << "read before the move, at 110";
    // This press finds the strip at 50, already moved from its start, so the back arrow comes on
    // while the strip goes on to -10.
    tap(scene->getNextButton());
    frames(30);
    EXPECT_TRUE(scene->getPreviousButton()->isEnabled()) << "at 50";
    // Going back takes the strip from -10 to 50 and must leave the forward arrow usable.
    tap(scene->getPreviousButton());
    frames(30);
    EXPECT_TRUE(scene->getNextButton()->isEnabled());
}

TEST_F(CollectionSceneTest, WheelOverTheStripPressesTheArrowThatWay)
{
    CollectionScene* scene = openWithCounts({});
    const float s = designScale();
    engine::Node* first = scene->getStrip()->getChildren().front();
    // The middle of the first figure in world space, worked out once while the strip is at its
    // start; later calls reuse the point although the strip has moved.
    const engine::Vec2 over =
        first->convertToWorldSpace({first->getContentSize().width / 2, first->getContentSize().height / 2});
    const float startX = scene->getStrip()->getPosition().x;
    auto wheel = [](float notches, engine::Vec2 at) {
        engine::KeypadDispatcher::getInstance()->wheelScrolled(notches, at);
        frames(30);
    };
    wheel(1, over);  // back past the first passenger: its arrow is off
    EXPECT_FLOAT_EQ(scene->getStrip()->getPosition().x, startX);
    // Half notches add up: the two together make one press of 60 units. Were each a press, the
    // strip would end 120 units away; were they dropped, it would not move.
    wheel(-0.5f, over);
    wheel(-0.5f, over);
    EXPECT_NEAR(scene->getStrip()->getPosition().x, startX - 60 * s, 0.01);
    // The same x as before, so the height alone puts the wheel off the strip.
    wheel(-1, {over.x, 2});  // below the strip
    EXPECT_NEAR(scene->getStrip()->getPosition().x, startX - 60 * s, 0.01);
}

// At every window shape the hall is titled, its six signs each appear once,
// whole, side by side under the title bar and clear of the machines; the strip
// is cut off where the machines stand, for drawing and for taps alike.
TEST_F(CollectionSceneTest, TheHallIsTitledItsSignsFitAndTheStripStopsAtTheMachines)
{
    for (const engine::Size shape : windowShapes) {
        SCOPED_TRACE(shapeName(shape));
        // The shape is set before the scene is created, because the layout is worked out from the
        // window's size.
        useWindowShape(shape);
        // Type 1 is carried, so its figure can be tapped; otherwise the missing profile box at the
        // end would prove nothing about the clip.
        CollectionScene* scene = openWithCounts({{1, 4}});
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        const engine::Sprite* title = nullptr;
        const engine::Sprite* bar = nullptr;
        const engine::Sprite* machine = nullptr;
        // The title and a machine are known by the picture they display. The bar is known by its
        // shape: over 1000 wide and reaching the window's top edge.
        for (engine::Node* child : scene->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite) continue;
            if (sprite->isFrameDisplayed(cache->getSpriteFrameByName("txt_title_collection.png"))) title = sprite;
            if (sprite->isFrameDisplayed(cache->getSpriteFrameByName("icon_machine_f.png"))) machine = sprite;
            if (sprite->getContentSize().width > 1000 && worldBox(sprite).getMaxY() >= shape.height) bar = sprite;
        }
        ASSERT_TRUE(title && bar && machine);
        const engine::Rect window{0, 0, shape.width, shape.height};
        EXPECT_TRUE(isInside(worldBox(title), window));

        const std::vector<engine::Sprite*>& signs = scene->getSigns();
        ASSERT_EQ(signs.size(), 6u);
        for (std::size_t i = 0; i < signs.size(); ++i) {
            const engine::Rect box = worldBox(signs[i]);
            EXPECT_TRUE(isInside(box, window)) << i;
            EXPECT_FALSE(overlaps(box, worldBox(bar))) << i;
            EXPECT_FALSE(overlaps(box, worldBox(machine))) << i;
            // The signs are numbered from 1 in the pictures and from 0 here, so signs[0] must show
            // board_collection1.png.
            EXPECT_TRUE(signs[i]->isFrameDisplayed(
                cache->getSpriteFrameByName("board_collection" + std::to_string(i + 1) + ".png")))
                << i;
            // Each sign is compared with the one before it, which is enough for signs standing in
            // a row.
            if (i > 0) EXPECT_FALSE(overlaps(box, worldBox(signs[i - 1]))) << i;
        }

        // Slide the first figure over the machines: it is not drawn there, nor taken by a tap.
        PassengerItem* first = itemOf(scene, 1);
        ASSERT_NE(first, nullptr);
        const engine::Rect machineBox = worldBox(machine);
        const engine::Vec2 overMachine{machineBox.getMidX(), worldBox(first).getMidY()};
        // Moves the strip so that the figure's position falls on the point's x: for a point at
        // 1100 and a figure at 40 within the strip, the strip goes to 1060.
        scene->getStrip()->setPosition(overMachine.x - first->getPosition().x, scene->getStrip()->getPosition().y);
        // The figure must really reach the point, or being clipped and untouched there would mean
        // nothing.
        ASSERT_TRUE(worldBox(first).containsPoint(overMachine));
        EXPECT_TRUE(first->isClippedAt(overMachine));
        EXPECT_FALSE(scene->getStripClip()->getClipRect().containsPoint(overMachine));
        tapAt(overMachine);
        // No figure was tapped earlier in this scene, so any box here could come from this tap
        // alone.
        EXPECT_EQ(scene->getProfileBox(), nullptr);
        // Ends the running scene, so that the next shape starts with a new director.
        engine::Director::destroyInstance();
    }
}

}  // namespace
