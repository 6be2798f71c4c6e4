/*
 * Checks a menu that lays its entries out on a grid and picks one by touch. Most tests send
 * touches through the shared dispatcher, as a running program would, and then compare which
 * entries fired and which are selected, both reported as indices. One test calls the touch
 * handlers directly to reach them without a touch having begun. The fixture builds a list of five
 * entries in the scene, records every click in one receiver, and uses a silent audio backend so
 * that effects can be counted without a device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "audio/SoundFiles.h"
#include "base/AssertReporter.h"
#include "base/LogCapture.h"
#include "base/TempDataDir.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "scene/SceneTestFixture.h"
#include "ui/ListItem.h"
#include "ui/ListMenu.h"

using namespace engine;

namespace {

struct ListClicks : Ref {
    std::vector<Ref*> senders;
    // Keeps the senders in call order and with repeats, so a double fire would show.
    void onClick(Ref* sender) { senders.push_back(sender); }
};

Node* box(Size size)
{
    Node* node = Node::create();
    node->setContentSize(size);
    return node;
}

// An entry of its own, made the way the screens make theirs.
class RecordItem : public ListItem {
public:
    // The record is handed over at creation, and init notes whether it could already be read,
    // because an entry builds its look there.
    static RecordItem* create(Ref* record) { return createWithData<RecordItem>(record); }
    bool init() override
    {
        hadDataAtInit = getData() != nullptr;
        return initWithImages(box({50, 40}), box({50, 40}), nullptr);
    }
    bool hadDataAtInit = false;
};

class ListMenuTest : public scenetest::SceneTestFixture {
protected:
    void SetUp() override
    {
        SceneTestFixture::SetUp();
        // Touch delegates live in a shared dispatcher; those left from before would also receive
        // this test's touches.
        TouchDispatcher::getInstance()->removeAllDelegates();
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        // The temporary folder becomes the only search path, and TearDown puts the saved paths
        // back.
        FileUtils::getInstance()->setSearchPaths({data.path()});
        data.write("click.wav", soundfiles::wave(0.1));
        AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
        AssertReporter::destroyInstance();
        // Created with new, so the fixture holds this reference itself and gives it back in
        // TearDown.
        clicks = new ListClicks();
        // Five 50 x 40 entries on the default grid (4 columns, spacing 3), the
        // menu at (100, 300): the first row's centres at x 100, 153, 206, 259,
        // the fifth entry below the first at (100, 257).
        list = ListMenu::create();
        list->setPosition(100, 300);
        for (int i = 0; i < 5; ++i) {
            ListItem* item = ListItem::create(box({50, 40}), box({50, 40}), nullptr);
            item->setTarget(clicks, selector(&ListClicks::onClick));
            list->addChild(item);
            // The raw pointers serve to turn a sender into an index; they hold no reference to the
            // entries.
            items.push_back(item);
        }
        scene->addChild(list);
    }
    void TearDown() override
    {
        clicks->release();
        AssertReporter::destroyInstance();
        AudioEngine::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        SceneTestFixture::TearDown();
    }
    // A finger along the points: down at the first, up at the last.
    void stroke(const std::vector<Vec2>& points)
    {
        // One Touch object is used for the whole stroke, so the list can recognise it from phase
        // to phase. With a single point no move is sent: the finger goes down and up in place.
        Touch* touch = Touch::create(points.front());
        TouchDispatcher::getInstance()->touchesBegan({touch});
        for (std::size_t i = 1; i < points.size(); ++i) {
            touch->moveTo(points[i]);
            TouchDispatcher::getInstance()->touchesMoved({touch});
        }
        TouchDispatcher::getInstance()->touchesEnded({touch});
    }
    int indexOf(Ref* item) const
    {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return static_cast<int>(i);
        // A sender outside the list shows up as -1 instead of being dropped, so a comparison with
        // the expected indices fails.
        return -1;
    }
    std::vector<int> fired() const
    {
        std::vector<int> indices;
        for (Ref* sender : clicks->senders) indices.push_back(indexOf(sender));
        return indices;
    }
    // Asks each entry for its own state, unlike the list's getSelected, so two entries left
    // selected would both appear.
    std::vector<int> selected() const
    {
        std::vector<int> indices;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->isSelected()) indices.push_back(static_cast<int>(i));
        return indices;
    }

    TempDataDir data;
    std::vector<std::string> searchPaths;
    ListClicks* clicks = nullptr;
    ListMenu* list = nullptr;
    std::vector<ListItem*> items;
};

}  // namespace

TEST_F(ListMenuTest, EntriesAreLaidOutOnTheGridAsTheyAreAdded)
{
    // Index 4 with four columns is column 0 of row 1, so y is -(40 + 3) = -43.
    EXPECT_EQ(items[5 - 1]->getPosition(), (Vec2{0, -43}));
    // The step is the entry size plus the spacing. Index 5 of four columns is column 1, row 1: (50
    // + 3, -43). A spacing of -30 gives steps of 20, so index 7 lies at 140. One column with
    // spacing 20 puts index 2 at -2 * 60 = -120, and zero columns behaves as one, giving -2 * 43 =
    // -86.
    const struct {
        const char* name;
        int columns, spacing, index;
        Vec2 expected;
    } cases[] = {
        {"sixth entry of four columns", 4, 3, 5, {53, -43}},
        {"one long overlapping row", 999, -30, 7, {20 * 7, 0}},
        {"one column", 1, 20, 2, {0, -120}},
        {"no columns reads as one", 0, 3, 2, {0, -86}},
    };
    for (const auto& c : cases) {
        ListMenu* menu = ListMenu::create();
        menu->setColumnCount(c.columns);
        menu->setSpacing(c.spacing);
        Node* last = nullptr;
        for (int i = 0; i <= c.index; ++i) menu->addChild(last = box({50, 40}));
        EXPECT_EQ(last->getPosition(), c.expected) << c.name;
    }

    ListMenu* menu = ListMenu::create();
    // With adjusting off, adding children leaves a position set by hand alone.
    menu->setAutoAdjust(false);
    Node* placed = box({50, 40});
    placed->setPosition(7, 9);
    menu->addChild(placed);
    menu->addChild(box({50, 40}));
    EXPECT_EQ(placed->getPosition(), (Vec2{7, 9}));
    menu->setAutoAdjust(true);
    Node* tagged = box({50, 40});
    menu->addChild(tagged, 12);  // a tag, not a z-order
    EXPECT_EQ(tagged->getTag(), 12);
    EXPECT_EQ(tagged->getZOrder(), 0);
    // The two entries added while adjusting was off still count: this is index 2, so x is 2 * 53 =
    // 106.
    EXPECT_EQ(tagged->getPosition(), (Vec2{106, 0}));
}

TEST_F(ListMenuTest, TheLastEnabledEntryUnderTheFingerFiresWhereverItIsLifted)
{
    // Entry 0 spans x 75 to 125 and entry 1 spans 128 to 178, so 126.5 is in the gap between them.
    // The rows show that lifting the finger off every entry does not cancel the choice.
    const struct {
        const char* name;
        std::vector<Vec2> stroke;
        std::vector<int> fired;
        std::vector<int> selected;
    } cases[] = {
        {"tap", {{153, 300}}, {1}, {1}},
        {"between entries, then onto one, lifted far away",
         {{126.5f, 300}, {206, 300}, {600, 600}},
         {2},
         {2}},
        {"from one entry to another", {{100, 300}, {153, 300}}, {1}, {1}},
        {"from an entry onto empty space", {{100, 300}, {100, 200}}, {0}, {0}},
        {"on the disabled entry: nothing", {{259, 300}}, {}, {}},
        {"across the disabled entry keeps the last enabled one", {{206, 300}, {259, 300}}, {2}, {2}},
        {"nowhere near", {{600, 600}}, {}, {}},
    };
    // Entry 3, centred at x 259, is the disabled one in the rows above.
    items[3]->setEnabled(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks->senders.clear();
        // The list and its effects are shared by all rows, so sounds, clicks and selection are
        // cleared before each stroke.
        AudioEngine::getInstance()->stopAllEffects();
        list->setSelected(nullptr);
        stroke(c.stroke);
        EXPECT_EQ(fired(), c.fired);
        EXPECT_EQ(selected(), c.selected);
        // Each fired entry starts one effect, and a stroke that fires nothing stays silent.
        EXPECT_EQ(AudioEngine::getInstance()->getPlayingEffects().size(), c.fired.size());
    }
    EXPECT_EQ(AssertReporter::getInstance()->getCount(), 0u);
}

TEST_F(ListMenuTest, SlidingToAnotherEntryUnselectsTheFirstAndATapKeepsTheChoice)
{
    Touch* touch = Touch::create({100, 300});
    auto* dispatcher = TouchDispatcher::getInstance();
    dispatcher->touchesBegan({touch});
    // The entry is selected as soon as the finger goes down, before any release.
    EXPECT_EQ(selected(), std::vector<int>{0});
    touch->moveTo({100, 200});
    dispatcher->touchesMoved({touch});
    EXPECT_EQ(selected(), std::vector<int>{0});
    touch->moveTo({153, 300});
    dispatcher->touchesMoved({touch});
    EXPECT_EQ(selected(), std::vector<int>{1});
    // The disabled entry is never pressed, but it is the one under the finger.
    items[2]->setEnabled(false);
    touch->moveTo({206, 300});
    dispatcher->touchesMoved({touch});
    // Two things are tracked apart: the entry under the finger, disabled or not, and the pressed
    // one, which stays at the last enabled entry.
    EXPECT_EQ(list->getOverItem(), items[2]);
    EXPECT_EQ(list->getSelected(), items[1]);
    dispatcher->touchesEnded({touch});
    EXPECT_EQ(list->getSelected(), items[1]);

    // Locked, moving keeps the pressed entry.
    items[2]->setEnabled(true);
    list->lockTouchOver(true);
    stroke({{100, 300}, {206, 300}});
    // The 1 comes from the end of the first touch. The 0 is the locked stroke, which ends over
    // entry 2 but fires the entry it began on.
    EXPECT_EQ(fired(), (std::vector<int>{1, 0}));
}

TEST_F(ListMenuTest, TouchesItIgnoresAndTouchesItShares)
{
    // Hidden by a parent: refused.
    Node* parent = Node::create();
    scene->addChild(parent);
    // Removing the list gives up the old parent's reference, so an extra one keeps it alive until
    // the new parent holds it.
    list->retain();
    list->removeFromParent(false);
    parent->addChild(list);
    list->release();
    // The list itself stays visible; hiding its parent is enough for it to refuse the touch.
    parent->setVisible(false);
    stroke({{100, 300}});
    EXPECT_TRUE(clicks->senders.empty());
    parent->setVisible(true);

    // A button over the list takes the touch away; away from the button the
    // list claims the touch and still lets the delegates after it see it.
    auto* buttonClicks = new ListClicks();
    MenuItemSprite* button =
        MenuItemSprite::create(box({50, 40}), nullptr, buttonClicks, selector(&ListClicks::onClick));
    button->setPosition(100, 300);
    Menu* buttons = Menu::create({button});
    buttons->setPosition(0, 0);
    scene->addChild(buttons);
    struct Below : Layer {
        int touches = 0;
        void touchesBegan(const std::vector<Touch*>& t) override { touches += static_cast<int>(t.size()); }
    };
    // The scene takes its own reference in addChild, so the one from new is released afterwards
    // and the pointer stays usable while the layer is in the scene.
    auto* below = new Below();
    below->init();
    below->setTouchEnabled(true);
    scene->addChild(below);
    below->release();

    stroke({{100, 300}});
    EXPECT_EQ(buttonClicks->senders.size(), 1u);
    EXPECT_TRUE(clicks->senders.empty());
    stroke({{153, 300}});
    EXPECT_EQ(fired(), std::vector<int>{1});
    // Only the second stroke got this far: the button kept the first one from both the list and
    // this layer.
    EXPECT_EQ(below->touches, 1);
    buttons->removeFromParent();
    buttonClicks->release();
}

TEST_F(ListMenuTest, PhasesWithoutATrackedTouchRaiseTheListsAssertionAndGoOn)
{
    Touch* touch = Touch::create({100, 300});
    // The handlers are called directly with no touch begun, so the list has none to track. Both
    // report an assertion, yet neither stops there.
    list->touchMoved(touch);
    list->touchEnded(touch);
    const std::vector<std::string> expected = {"jni/../../Classes/ui/ListMenu function:touchMoved line:139",
                                               "jni/../../Classes/ui/ListMenu function:touchEnded line:163"};
    EXPECT_EQ(AssertReporter::getInstance()->getMessages(), expected);
    // The move still made the entry under it the pressed one, and the end fired it.
    EXPECT_EQ(fired(), std::vector<int>{0});
}

TEST_F(ListMenuTest, SetSelectedLeavesOneChoiceAndLeavingTheSceneLetsGo)
{
    list->setSelected(items[1]);
    // Choosing entry 4 must unselect entry 1.
    list->setSelected(items[4]);
    EXPECT_EQ(selected(), std::vector<int>{4});
    // Selecting from code changes the entry's look but does not make it the pressed entry, which
    // is what this returns.
    EXPECT_EQ(list->getSelected(), nullptr);

    Touch* touch = Touch::create({153, 300});
    TouchDispatcher::getInstance()->touchesBegan({touch});
    // Leaving the scene in the middle of a touch drops the pressed entry. Entry 4 ends up as the
    // selected one, and the later end of the touch fires nothing.
    list->removeFromParent();
    EXPECT_EQ(list->getSelected(), nullptr);
    EXPECT_EQ(selected(), std::vector<int>{4});
    TouchDispatcher::getInstance()->touchesEnded({touch});
    EXPECT_TRUE(clicks->senders.empty());
}

TEST_F(ListMenuTest, EntriesCarryTheirRecordAndShowTheirEffectOncePerSelection)
{
    auto* record = new ListClicks();
    RecordItem* entry = RecordItem::create(record);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->hadDataAtInit);
    EXPECT_EQ(entry->getData(), record);

    Node* effect = box({10, 10});
    effect->setScale(0.5f);
    entry->setSelectedEffect(effect);
    EXPECT_EQ(effect->getParent(), entry);
    // The effect is centred in the 50 x 40 entry and stays hidden until the entry is selected.
    EXPECT_EQ(effect->getPosition(), (Vec2{25, 20}));
    EXPECT_FALSE(effect->isVisible());
    scene->addChild(entry);

    entry->select();
    EXPECT_TRUE(effect->isVisible());
    // The effect starts a tenth larger than its own scale, 0.5 * 1.1 = 0.55, and is back at 0.5
    // after 15 frames.
    EXPECT_FLOAT_EQ(effect->getScale(), 0.55f);
    frames(15);
    EXPECT_FLOAT_EQ(effect->getScale(), 0.5f);
    entry->select();  // already selected: no replay
    // A replay would have raised the scale to 0.55 again at once.
    EXPECT_FLOAT_EQ(effect->getScale(), 0.5f);
    entry->unselect();
    EXPECT_FALSE(effect->isVisible());

    Node* marker = Node::create();
    // This node is hidden only while a drag lasts, and the end of the drag shows it again.
    entry->setDragHiddenNode(marker);
    entry->onDragStart();
    EXPECT_FALSE(marker->isVisible());
    entry->onDragEnd();
    EXPECT_TRUE(marker->isVisible());
    LogCapture log;
    // The base entry offers no drag icon and only logs the request.
    EXPECT_EQ(entry->getDragIcon(), nullptr);
    EXPECT_EQ(log.getLines(), std::vector<std::string>{"drag"});
    record->release();
}
