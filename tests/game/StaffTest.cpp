// Staff on the real atlases: working time by level, finishing a call, the
// staff icons, and gate keepers blocking and going home.
#include "game/GameFixture.h"

#include "data/SaveKey.h"

namespace {

// Calls staff to passengers and lets gate keepers block doors, then checks how long they work,
// what they leave behind and when they go. A called member appears, works for the time its level
// gives, settles the passenger, frees its icon and drops out of the game's staff list. Gate
// keepers are found by handler 0 and a door index that runs on through the cars, and they act only
// when staffBlockDoor() or nextTrain() is called. Levels and unlocked keepers are written to the
// store before start(), so a case that changes them begins a new game.
class StaffTest : public GameFixture {
protected:
    Passenger* misbehaving(const std::string& type, engine::Vec2 at)
    {
        Passenger* p = addPassenger(type, at);
        p->setBad(true);
        return p;
    }
    Staff* keeper(int doorIndex)
    {
        for (Staff* member : staff()) {
            if (member->handler == 0 && member->doorIndex == doorIndex) return member;
        }
        return nullptr;
    }
};

TEST_F(StaffTest, WorkingTimeByLevel)
{
    // Levels 1 to 4 take 3, 2, 1 and 0 seconds. Anything outside that range works like level 1.
    const struct {
        int level;
        float seconds;
    } cases[] = {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 3}, {-1, 3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Staff::workingTime(c.level), c.seconds) << c.level;
}

TEST_F(StaffTest, CalledStaffWorkForTheirSlotsLevelThenLeave)
{
    // The times lie on both sides of the end of the work. At level 1 that is 0.4 + 3 = 3.4 s, so
    // 3.2 s is still working; at level 3 it is 1.4 s, and at level 4 the work ends as soon as the
    // member has appeared.
    const struct {
        int level;
        float stillWorkingAt;  // seconds after the call; appear runs 0.4 s
        float goneBy;
    } cases[] = {{1, 3.2f, 5}, {3, 1.2f, 2.5f}, {4, 0.2f, 1.2f}};
    for (const auto& c : cases) {
        // Slot 1 of the list is slot index 2 in the store.
        storeValues[SaveKey::format(SaveKey::staffLevel, 1, 2)] = c.level;
        if (game) game->release();
        game = nullptr;
        start();
        Passenger* p = misbehaving("1", {300, 200});
        // A visible icon marks the slot as taken. Slot 1 uses icon 0, and both the icon and its
        // caption, the child with tag 2, must be hidden again when the call is over.
        screen->icons[0]->setOpacity(255);
        screen->icons[0]->getChildByTag(2)->setOpacity(255);
        game->satisfaction = 110;
        p->callStaff(1);
        ASSERT_EQ(game->getStaffMembers()->count(), 1u);
        Staff* helper = staff().front();
        EXPECT_EQ(helper->typeName, "1");
        EXPECT_EQ(helper->handler, 1);
        wait(c.stillWorkingAt);
        EXPECT_NE(helper->state, Staff::stateLeaving) << c.level;
        EXPECT_TRUE(p->bad);
        // Waits only for the rest, so that goneBy counts from the call as well.
        wait(c.goneBy - c.stillWorkingAt);
        EXPECT_EQ(game->getStaffMembers()->count(), 0u) << c.level;
        EXPECT_FALSE(p->bad);
        EXPECT_TRUE(p->dealtWith);
        // Raised without the limit: the next adjustment brings it back.
        EXPECT_FLOAT_EQ(game->satisfaction, 130);
        EXPECT_EQ(screen->icons[0]->getOpacity(), 0);
        EXPECT_EQ(screen->icons[0]->getChildByTag(2)->getOpacity(), 0);
    }
}

TEST_F(StaffTest, AssistanceComesFromSlotZeroWithoutAnIcon)
{
    start();
    Passenger* p = addPassenger("3", {300, 200});
    // Lit on purpose: a call from slot 0 has no icon, and clearing one by mistake would show here.
    screen->icons[0]->setOpacity(255);
    p->callStaff(0);
    ASSERT_EQ(game->getStaffMembers()->count(), 1u);
    EXPECT_EQ(staff().front()->typeName, "2");
    EXPECT_EQ(staff().front()->colour, "b");
    wait(6);
    EXPECT_EQ(game->getStaffMembers()->count(), 0u);
    EXPECT_EQ(screen->icons[0]->getOpacity(), 255);
}

TEST_F(StaffTest, KeepersBlockOnlyAFreeDoor)
{
    // Each refusing case differs from the free door in one condition only.
    const struct {
        const char* name;
        int alighting, guard;
        bool badInDoorway;
        bool blocks;
    } cases[] = {
        {"free door", 0, 0, false, true},
        {"passengers still alighting", 1, 0, false, false},
        {"door already marked", 0, 1, false, false},
        {"misbehaving passenger in the doorway", 0, 0, true, false},
    };
    for (const auto& c : cases) {
        storeValues[SaveKey::format(SaveKey::gateKeeperUnlock, 1, 2)] = 1;
        if (game) game->release();
        game = nullptr;
        start(true);
        wait(1);
        Staff* left = keeper(0);
        Staff* right = keeper(1);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        game->alightingCount[0][0] = c.alighting;
        game->doorGuard[0][0] = c.guard;
        if (c.badInDoorway) game->doorway[0][0] = misbehaving("1", {300, 200});
        game->trainState = Game::trainStaffBlocking;
        game->staffBlockDoor();
        // The value 2 marks a door held by a keeper. A door already marked 1 keeps its 1 and is
        // not taken over.
        EXPECT_EQ(game->doorGuard[0][0], c.blocks ? 2 : c.guard) << c.name;
        // A keeper that blocks stands in the middle of the door; one that does not stays at its
        // own place, 1100 design units into the car.
        EXPECT_FLOAT_EQ(left->getPosition().x, c.blocks ? screen->getDoorX(0) : 1100 * s) << c.name;
        // The other keeper of the car blocks its own door whatever happens at this one.
        EXPECT_EQ(game->doorGuard[0][1], 2) << c.name;
        EXPECT_FLOAT_EQ(right->getPosition().y, 850 * s);
    }
}

TEST_F(StaffTest, WithTheNextTrainOnlyIdleStaffGoHome)
{
    station["TOTALROUND"] = "3";
    start(true);
    wait(1);
    Staff* left = keeper(0);
    ASSERT_NE(left, nullptr);
    // The keeper is first brought to the door, so that going home is a real change of place and
    // the door mark has something to clear.
    game->trainState = Game::trainStaffBlocking;
    game->staffBlockDoor();
    ASSERT_EQ(game->doorGuard[0][0], 2);
    Passenger* p = misbehaving("1", {1000, 200});
    p->callStaff(1);
    Staff* helper = nullptr;
    for (Staff* member : staff()) {
        if (member->handler == 1) helper = member;
    }
    ASSERT_NE(helper, nullptr);
    // One second lies after the 0.4 s of appearing and before the work is over, so the helper is
    // caught in the middle of it.
    wait(1);
    ASSERT_EQ(helper->state, Staff::stateWorking);
    const engine::Vec2 atWork = helper->getPosition();
    game->nextTrain();
    EXPECT_EQ(helper->getPosition(), atWork);
    EXPECT_EQ(helper->state, Staff::stateWorking);
    // No time passes after nextTrain(), so the keeper is put back in its place within the call
    // rather than walking there.
    EXPECT_EQ(left->getPosition(), engine::Vec2(std::trunc(1100 * s), 800 * s));
    EXPECT_EQ(game->doorGuard[0][0], 0);
}

TEST_F(StaffTest, FlippedStaffShowTheFlippedFrames)
{
    start();
    Staff* plain = Staff::spriteWithPosition({100, 100}, "1", "b", 0, 0);
    Staff* flipped = Staff::spriteWithPosition({100, 100}, "1", "b", 0, 0);
    screen->platform->addChild(plain);
    screen->platform->addChild(flipped);
    game->getStaffMembers()->addObject(plain);
    game->getStaffMembers()->addObject(flipped);
    plain->setup(false, nullptr, 0);
    flipped->setup(true, nullptr, 0);
    // Two "stay" frames there and back, 0.1 s each, under both names.
    EXPECT_FLOAT_EQ(plain->animation("stay"), 0.4f);
    EXPECT_FLOAT_EQ(flipped->animation("stay"), 0.4f);
    // At 0.15 s the loop 1, 2, 2, 1 is in its second step, which lasts from 0.1 to 0.2 s, so the
    // second frame must be showing.
    wait(0.15f);
    const engine::SpriteFrame* shown = flipped->getDisplayFrame();
    EXPECT_EQ(shown, engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("staff1b_stay_2-flip.png"));
    EXPECT_EQ(Staff::spriteWithPosition({0, 0}, "9", "x", 0, 0), nullptr);
}

}  // namespace
