/*
 * Tests buying station upgrades, from the bare rule up to the screen. Popup::buy is first called
 * directly with hand-made slots and then reached by tapping, where a shop button or a staff item
 * opens the popup and its confirm button makes the purchase. A purchase has to show in several
 * places: the slot or stage object, the store, the file on disk and the widgets. Save keys are
 * built from the stage's stationId, with the slot index added for staff.
 */
#include "MenuSceneFixture.h"
#include "base/Array.h"
#include "base/Store.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StaffData.h"
#include "data/StationData.h"
#include "scene/Sprite.h"
#include "scenes/LineSelectScene.h"
#include "scenes/Popup.h"
#include "scenes/StaffItem.h"
#include "scenes/StationUpgradeScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

namespace {

class StationUpgradeSceneTest : public MenuSceneFixture {
protected:
    // Returns the stage object held by the shared route list, not a copy, so a purchase made
    // through the scene can be read back with a fresh call.
    LineData* firstStage()
    {
        auto* route = DataManager::getInstance()->getStationList()->objectAtIndex<StationData>(0);
        return route->lines->objectAtIndex<LineData>(0);
    }

    // The money is stored before the scene is created, so the shop opens with it. The check is
    // EXPECT_TRUE because GoogleTest's ASSERT macros work only in functions that return void.
    StationUpgradeScene* openShop(int money)
    {
        store()->setIntegerForKey(SaveKey::playerMoney, money);
        StationUpgradeScene* scene = StationUpgradeScene::create();
        EXPECT_TRUE(scene->initWithStation(firstStage()));
        run(scene);
        return scene;
    }

    // The popup is a direct child of the running scene, among the shop's own nodes, so the cast
    // picks it out. Null means that no popup is open, which the tests use to tell that one has
    // closed.
    Popup* openPopup() const
    {
        for (engine::Node* child : running()->getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        }
        return nullptr;
    }

    // Reads the file instead of asking the store, so a value that was set but not flushed would
    // not be found.
    std::string savedFile() const { return _data.read("UserDefault.xml"); }
};

TEST_F(StationUpgradeSceneTest, PurchaseSavesTheUpgradeAndSpendsTheMoneyInOneFlush)
{
    // A locked slot pays unlockCost and an open one upgradeCost: 1000 - 200 = 800 for a hire, 1000
    // - 120 = 880 for a level up. A staff hire stays at level 1, while a level up adds one. A
    // price of -50 counts as 0, so the money stays at 1000 and does not grow to 1050.
    const struct {
        const char* name;
        int kind, slotIndex, level;
        bool locked;
        int unlockCost, upgradeCost;
        const char* key;  // with the stage's stationId and the slot
        int levelAfter, saved, money;
    } cases[] = {
        {"staff level up", 2, 3, 1, false, 200, 120, SaveKey::staffLevel, 2, 2, 880},
        {"staff to the top", 3, 4, 3, false, 200, 120, SaveKey::staffLevel, 4, 4, 880},
        {"staff hire", 2, 5, 1, true, 200, 120, SaveKey::staffLevel, 1, 1, 800},
        {"gate keeper hire", 5, 2, 1, true, 200, 120, SaveKey::gateKeeperUnlock, 1, 1, 800},
        {"capacity", 7, 0, 0, true, 300, 0, SaveKey::upgradeCapacity, 1, 1, 700},
        {"satisfaction", 6, 0, 0, true, 250, 0, SaveKey::upgradeSatisfaction, 1, 1, 750},
        {"free when the price reads below 0", 6, 0, 0, true, -50, 0, SaveKey::upgradeSatisfaction, 1, 1, 1000},
    };
    LineData* stage = firstStage();
    for (const auto& c : cases) {
        // Refilled for each row, so the money column does not depend on the rows before it.
        store()->setIntegerForKey(SaveKey::playerMoney, 1000);
        StaffData* slot = StaffData::create();
        slot->kind = c.kind;
        slot->slotIndex = c.slotIndex;
        slot->level = c.level;
        slot->locked = c.locked;
        slot->unlockCost = c.unlockCost;
        slot->upgradeCost = c.upgradeCost;
        ASSERT_TRUE(Popup::buy(slot, stage)) << c.name;
        EXPECT_EQ(slot->level, c.levelAfter) << c.name;
        EXPECT_FALSE(slot->locked) << c.name;
        // Slot 0 stands for a station-wide upgrade, whose key takes the stationId alone. Staff
        // keys also take the slot, which keeps the slots of one station apart.
        const std::string key = c.slotIndex ? SaveKey::format(c.key, stage->stationId, c.slotIndex)
                                            : SaveKey::format(c.key, stage->stationId);
        EXPECT_EQ(store()->getIntegerForKey(key, 0), c.saved) << c.name;
        EXPECT_EQ(SaveStore::getMoney(), c.money) << c.name;
        // Both on disk: the purchase is never saved without its price, or paid without it.
        const std::string file = savedFile();
        // The text runs from the key to the "<" after the value, so a saved 1 cannot match a 10.
        EXPECT_NE(file.find("key=\"" + key + "\">" + std::to_string(c.saved) + "<"), std::string::npos) << c.name;
        EXPECT_NE(file.find("key=\"player_money\">" + std::to_string(c.money) + "<"), std::string::npos) << c.name;
    }
    // The capacity and satisfaction rows must also have set their flags on the stage itself, not
    // just in the save.
    EXPECT_TRUE(stage->capacityUpgraded);
    EXPECT_TRUE(stage->satisfactionUpgraded);
}

TEST_F(StationUpgradeSceneTest, NotEnoughMoneyBuysNothing)
{
    // Capacity costs 300, as the fall from 1000 to 700 in the next test shows, so 100 is too
    // little.
    StationUpgradeScene* scene = openShop(100);
    tap(scene->getCapacityButton());
    Popup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(scene->hasOverlay());
    frames(30);
    EXPECT_FALSE(popup->getConfirmButton()->isEnabled());
    tap(popup->getConfirmButton());
    frames(30);
    EXPECT_EQ(openPopup(), popup);
    // Nor does the screen below take presses meanwhile.
    tap(scene->getBackButton());
    frames(30);
    EXPECT_EQ(running(), scene);
    tap(popup->getCancelButton());
    frames(30);
    EXPECT_EQ(openPopup(), nullptr);
    EXPECT_FALSE(scene->hasOverlay());
    EXPECT_EQ(SaveStore::getMoney(), 100);
    EXPECT_FALSE(firstStage()->capacityUpgraded);
    // One short, at 101 against 100. buy itself refuses and leaves the slot locked, so the rule
    // does not rest on the disabled button alone.
    StaffData broke;
    broke.locked = true;
    broke.unlockCost = 101;
    EXPECT_FALSE(Popup::buy(&broke, firstStage()));
    EXPECT_TRUE(broke.locked);
}

TEST_F(StationUpgradeSceneTest, OnlyTheFirstPressOfThePopupCounts)
{
    StationUpgradeScene* scene = openShop(1000);
    tap(scene->getCapacityButton());
    Popup* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    frames(30);
    // No frames run between the two taps, so the second comes before the popup has had time to
    // close. The first decides: here nothing is bought, and in the reverse order below the
    // purchase stands.
    tap(popup->getCancelButton());
    tap(popup->getConfirmButton());
    frames(30);
    EXPECT_EQ(openPopup(), nullptr);
    EXPECT_FALSE(firstStage()->capacityUpgraded);
    EXPECT_EQ(SaveStore::getMoney(), 1000);

    tap(scene->getCapacityButton());
    // Fetched again because this is a new popup; the first one has left the scene.
    popup = openPopup();
    frames(30);
    tap(popup->getConfirmButton());
    tap(popup->getCancelButton());
    frames(30);
    EXPECT_TRUE(firstStage()->capacityUpgraded);
    EXPECT_EQ(SaveStore::getMoney(), 700);
    // Capacity is bought once, so its button goes away.
    EXPECT_FALSE(scene->getCapacityButton()->isVisible());
    EXPECT_EQ(scene->getMoneyLabel()->getString(), "700");
}

TEST_F(StationUpgradeSceneTest, StaffItemShowsItsLevelAndHiresThroughThePopup)
{
    // Saved before the shop opens, so the staff item is built with this level.
    store()->setIntegerForKey(SaveKey::format(SaveKey::staffLevel, firstStage()->stationId, 2), 4);
    StationUpgradeScene* scene = openShop(1000);
    std::vector<StaffItem*> items;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* item = dynamic_cast<StaffItem*>(child)) items.push_back(item);
    }
    // The items come in slot order, so items[1] is slot 2 and items[4] is slot 5.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_FALSE(items[1]->getUpgradeButton()->isVisible());  // level 4: at the top
    EXPECT_TRUE(items[2]->getUpgradeButton()->isVisible());
    EXPECT_TRUE(items[4]->getAddButton()->isVisible());  // slot 5 starts locked
    tap(items[4]->getAddButton());
    frames(30);
    ASSERT_NE(openPopup(), nullptr);
    tap(openPopup()->getConfirmButton());
    frames(30);
    // These items were collected before the purchase, so the hire has to update them in place.
    EXPECT_FALSE(items[4]->getSlot()->locked);
    EXPECT_FALSE(items[4]->getAddButton()->isVisible());
    EXPECT_TRUE(items[4]->getUpgradeButton()->isVisible());
    EXPECT_EQ(store()->getIntegerForKey(SaveKey::format(SaveKey::staffLevel, firstStage()->stationId, 5), 0), 1);
    EXPECT_EQ(SaveStore::getMoney(), 800);
}

}  // namespace
