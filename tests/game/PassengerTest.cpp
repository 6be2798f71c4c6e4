// Passengers on the real atlases: animations, creation, walking into their
// queue, jumping, changing queue, boarding, rushing and handling by staff.
#include "game/GameFixture.h"

#include "base/Array.h"
#include "base/UserDefaults.h"
#include "data/SaveKey.h"
#include "scene/SpriteFrame.h"

namespace {

// Puts passengers into a running game, lets time pass with wait() and checks where the model
// leaves them. One passenger can be held in several places at once: the game's list of passengers,
// a numbered queue, a doorway slot (car first, then door) and the target of a staff member. The
// tests set up or inspect these holders by hand, mostly calling a single step such as move(),
// hurt() or changeQueue() directly. Station values and extra passenger types are set before
// start(); doors, train state and passengers after it.
class PassengerTest : public GameFixture {
protected:
    // Frames `name_action_1.png` ... by hand, cut from a real frame.
    static void addFrames(const std::string& name, const std::string& action, int count)
    {
        engine::SpriteFrame* real = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("1_walk_1.png");
        // A failed ASSERT leaves only this helper, so the calling test would carry on without the
        // extra frames.
        ASSERT_NE(real, nullptr);
        for (int n = 1; n <= count; ++n) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(real->getTexture(), real->getRect()),
                name + "_" + action + "_" + std::to_string(n) + ".png");
        }
    }
    // Makes a passenger that is in the list and on the platform layer but in no queue: queueNo is
    // just the number, and a test that wants it in a queue or doorway adds it there itself. The
    // type needs its values and its first walk frame, since creation gives null otherwise and the
    // result is used at once.
    Passenger* still(const std::string& type, int queueNo, engine::Vec2 at = {100, 100})
    {
        Passenger* p = Passenger::spriteWithPosition(at, type, game, false);
        screen->platform->addChild(p);
        game->getPassengers()->addObject(p);
        p->queueNo = queueNo;
        return p;
    }
    // Looks through every kind of holder in turn, so a passenger counts as gone only when queues,
    // doorways, staff targets and the passenger list have all let go of it. The pointer is only
    // compared or passed on here, not read through.
    bool isHeld(const Passenger* p) const
    {
        for (engine::Array* queue : game->queues) {
            if (queue->containsObject(p)) return true;
        }
        for (const auto& car : game->doorway) {
            if (car[0] == p || car[1] == p) return true;
        }
        for (Staff* member : staff()) {
            if (member->target == p) return true;
        }
        return game->getPassengers()->containsObject(p);
    }
};

TEST_F(PassengerTest, AnimationsLoopBackAndForthWithTheTypesTiming)
{
    // Type 77 takes over the timings of the first test type but has only the walk frames added
    // below, which makes the fallback and the empty case testable.
    passengerTypes.push_back({"77", testPassengerTypes()[0].values});
    start();
    addFrames("77", "walk", 3);
    Passenger* walker = still("1", 0);
    Passenger* plain = still("77", 0);
    // The seconds are one whole loop, with the frame at the turn shown twice. Three walk frames
    // run 1, 2, 3, 3, 2, 1, which is 6 * 0.1 = 0.6 s; the same three run forward only at the
    // walkbad timing take 3 * 0.15 = 0.45 s.
    const struct {
        Actor* actor;
        const char* action;
        float seconds;
    } cases[] = {
        // 1, 2, 3, 4, 4, 3, 2, 1 at the type's walk timing.
        {walker, "walk", 8 * 0.1f},
        {walker, "walkbad", 8 * 0.15f},
        // Two stay frames there and back at the stay timing; hurt runs forward.
        {walker, "stay", 4 * 0.3f},
        {walker, "hurt", 2 * 0.3f},
        // No "walkbad" frames: the walk frames, forward only, at the walkbad timing.
        {plain, "walkbad", 3 * 0.15f},
        {plain, "walk", 6 * 0.1f},
        // No frames at all: nothing to run.
        {plain, "block", 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.actor->animation(c.action), c.seconds) << c.action;
    // Asking again restarts it rather than stacking another loop.
    walker->animation("walk");
    walker->animation("walk");
    // The count covers all actions of the passenger, so it also shows that the walkbad, stay and
    // hurt loops started from the table are gone.
    EXPECT_EQ(walker->getRunningActionCount(), 1u);
}

TEST_F(PassengerTest, CreationNeedsTheTypeAndItsFirstFrame)
{
    passengerTypes.push_back({"40", testPassengerTypes()[0].values});
    start();
    // Known type without pictures: the engine's assertion names the frame.
    EXPECT_EQ(Passenger::spriteWithPosition({10, 10}, "40", game, false), nullptr);
    // Stops the test here if nothing was reported, as the next check reads the first message.
    ASSERT_EQ(engine::AssertReporter::getInstance()->getCount(), 1u);
    // rfind from position 0 gives 0 only when the message starts with this text; whatever follows
    // it is left open.
    EXPECT_EQ(engine::AssertReporter::getInstance()->getMessages()[0].rfind("Invalid spriteFrameName: 40_walk_1.png", 0),
              0u);
    // Unknown type: nothing made, logged.
    EXPECT_EQ(Passenger::spriteWithPosition({10, 10}, "99", game, false), nullptr);
    EXPECT_EQ(quiet.countContaining("no passenger type \"99\""), 1u);
    // Starting out misbehaving: allowed, it is; not allowed, it is an ordinary passenger.
    Passenger* bad = Passenger::spriteWithPosition({10, 10}, "5", game, true);
    Passenger* calm = Passenger::spriteWithPosition({10, 10}, "5", game, false);
    EXPECT_TRUE(bad->startedBad && bad->bad);
    // The bad mode comes with the type, but only when a bad start is asked for: the same type 5
    // made with false stays in modeNormal.
    EXPECT_EQ(bad->mode, Passenger::modeBlockDoor);
    EXPECT_FALSE(calm->bad);
    EXPECT_EQ(calm->mode, Passenger::modeNormal);
    // The anchor is the middle of the bottom edge, so a passenger's position is where its feet
    // are. The height checks in the other tests build on this.
    EXPECT_EQ(bad->getAnchorPoint(), engine::Vec2(0.5f, 0));
}

TEST_F(PassengerTest, ArrivalsJoinTheirQueueAndStayInItEvenBelowTheScreen)
{
    station["numberOfPlatform"] = "1";
    start();
    // Ten passengers for one queue: the last places of the waiting layout lie
    // below the bottom edge.
    std::vector<Passenger*> arrivals;
    for (int i = 0; i < 10; ++i) arrivals.push_back(addPassenger("1", {screen->getDoorX(0) + 60, -H / 20}));
    wait(40, 0.1f);
    for (Passenger* p : arrivals) {
        EXPECT_TRUE(game->getPassengers()->containsObject(p));
        EXPECT_NE(p->getParent(), nullptr);
        EXPECT_TRUE(p->settled);
        EXPECT_TRUE(game->queues[1]->containsObject(p));
    }
    EXPECT_EQ(game->queues[1]->count(), 10u);
    const Passenger* last = game->queues[1]->objectAtIndex<Passenger>(9);
    // With the anchor at the feet, y below minus the height puts the whole picture under the
    // screen edge. Such a passenger must not be taken for one that has walked off and been
    // removed.
    EXPECT_LT(last->getPosition().y, -last->getBoundingBox().size.height);
}

TEST_F(PassengerTest, RemovalPurgesTheActorFromQueuesDoorwaysAndStaffTargets)
{
    start();
    Passenger* p = still("1", 1);
    game->queues[1]->addObject(p);
    game->doorway[0][0] = p;
    Staff* helper = Staff::spriteWithPosition({10, 10}, "1", "b", 1, 1);
    screen->platform->addChild(helper);
    game->getStaffMembers()->addObject(helper);
    // From here p has all four kinds of holder: the list, queue 1, the first doorway and this
    // staff member's target.
    helper->setup(false, p, 0);
    // Keeps p alive through remove(), which drops the game's holds on it, so that its parent can
    // still be read afterwards. The release below balances it before the wait, so the staff member
    // finishes without the test holding p.
    p->retain();
    p->remove();
    EXPECT_FALSE(isHeld(p));
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(helper->target, nullptr);
    p->release();
    // The staff member finishes without a passenger to release.
    wait(6);
    EXPECT_EQ(game->getStaffMembers()->count(), 0u);
}

TEST_F(PassengerTest, ChangingQueueStaysWithinTheStagesQueues)
{
    station["numberOfPlatform"] = "2";
    start();
    // Two cars have queues 0 to 7, four to a car, so going from 3 to 4 crosses into the next car.
    // At either end the number stays as it is, and a passenger held in a doorway does not change
    // queue at all.
    const struct {
        int from;
        bool toLeft;
        int to;
        bool inTrainOrDoorway;
    } cases[] = {
        {3, false, 4, false}, {4, true, 3, false}, {0, true, 0, false},
        // The last queue of a two-car stage is 7, not 15.
        {7, false, 7, false},
        {5, false, 5, true},
    };
    for (const auto& c : cases) {
        Passenger* p = still("1", c.from, {W / 2, 200});
        if (c.inTrainOrDoorway) game->doorway[1][0] = p;
        p->changeQueue(c.toLeft);
        EXPECT_EQ(p->queueNo, c.to) << c.from << (c.toLeft ? " left" : " right");
        // Checked with no time passing: the passenger is settled straight after the call, even at
        // an end where the number did not change.
        EXPECT_EQ(p->settled, !c.inTrainOrDoorway);
        // The doorway is shared by all cases, so it is emptied before the next one.
        game->doorway[1][0] = nullptr;
        p->remove();
    }
}

TEST_F(PassengerTest, GoneWithTheTrainWhileWalkingInStaysInAndIsCarriedOnce)
{
    start();
    // What the screen shows and what the model's train state says are two separate things; both
    // are set to open for the passenger to walk in.
    screen->doorsShownOpen = true;
    game->trainState = Game::trainDoorsOpen;
    Passenger* p = still("1", 1, {screen->getDoorX(0), std::trunc(870 * s)});
    p->setup();
    game->doorway[0][0] = p;
    // Ends any move still running, so that the move() below takes the next step at once from the
    // doorway.
    p->stopActionByTag(Actor::moveTag);
    p->move();
    ASSERT_EQ(p->state, Passenger::stateInTrain);
    // The passenger is counted when it starts to go in, not when it gets there. The same count
    // after the wait shows that finishing the walk adds nothing.
    EXPECT_EQ(game->carried, 1);
    // Departure while it is still on its way in.
    p->state = Passenger::stateGone;
    wait(5);
    EXPECT_EQ(p->state, Passenger::stateGone);
    // It started at 870 design units, so being above 880 means it went on into the train although
    // its state had already changed.
    EXPECT_GT(p->getPosition().y, 880 * s);
    EXPECT_EQ(game->carried, 1);
    EXPECT_EQ(game->carriedByType[1], 1);
    EXPECT_EQ(p->getActionByTag(Actor::moveTag), nullptr);
}

TEST_F(PassengerTest, AJumperThatReachesShutDoorsBlocksThemUntilStaffCome)
{
    start();
    Passenger* p = addPassenger("4", {screen->getDoorX(0) + 100, 300});
    p->setQJumping();
    // Jumping swaps the queue place for the doorway slot in the call itself, before the passenger
    // has walked anywhere.
    EXPECT_EQ(game->doorway[0][0], p);
    EXPECT_FALSE(game->queues[p->queueNo]->containsObject(p));
    wait(10);
    EXPECT_TRUE(p->bad);
    EXPECT_TRUE(Game::isBlocking(p));
    game->trainState = Game::trainDoorsClosing;
    // Finds the blocking passenger in the doorway and turns the closing back into open doors.
    game->checkDoor();
    EXPECT_EQ(game->trainState, Game::trainDoorsOpen);
    // Staff put it back into its queue as an ordinary passenger.
    p->callStaff(1);
    // The second call for the same passenger must not bring a second staff member.
    p->callStaff(1);
    EXPECT_EQ(game->getStaffMembers()->count(), 1u);
    wait(8);
    EXPECT_EQ(p->mode, Passenger::modeNormal);
    EXPECT_FALSE(p->bad);
    EXPECT_EQ(game->doorway[0][0], nullptr);
    EXPECT_EQ(game->getStaffMembers()->count(), 0u);
}

TEST_F(PassengerTest, ALeavingPassengerHandledInADoorwayFreesItAndItsAdmission)
{
    const struct {
        const char* name;
        bool boarding;
    } cases[] = {{"admitted at the head while boarding", true}, {"walking to the door while waiting", false}};
    for (const auto& c : cases) {
        // Each case needs a fresh game. On the first pass there may be none yet, hence the test
        // for null.
        if (game) game->release();
        game = nullptr;
        start();
        screen->doorsShownOpen = c.boarding;
        game->trainState = c.boarding ? Game::trainDoorsOpen : Game::trainWaitingForTrain;
        Passenger* p = addPassenger("7", {screen->getDoorX(0) + 90, 200});
        p->setBad(true);
        // A passenger added normally belongs to a queue, so it is moved by hand into the doorway,
        // the same arrangement that queue jumping leaves behind.
        game->removeFromQueue(p->queueNo, p);
        game->doorway[0][0] = p;
        // Stands for the passenger's admission at this door. It has to fall back to 0 when staff
        // lead the passenger away, or the door would go on counting someone who never boarded.
        game->doorLoad[0][0] = 1;
        p->callStaff(1);
        wait(20, 0.1f);
        EXPECT_EQ(game->doorway[0][0], nullptr) << c.name;
        EXPECT_EQ(game->doorLoad[0][0], 0) << c.name;
        // It walked off the bottom with its staff member; both are gone.
        EXPECT_FALSE(isHeld(p)) << c.name;
        EXPECT_EQ(game->getStaffMembers()->count(), 0u) << c.name;
    }
}

TEST_F(PassengerTest, ARusherHittingTheDoorReopensItOnlyWhileTheTrainIsIn)
{
    const struct {
        int trainState, after;
        int reopened;
    } cases[] = {{Game::trainDoorsClosing, Game::trainDoorsOpen, 1},
                 {Game::trainStaffBlocking, Game::trainDoorsOpen, 1},
                 {Game::trainWaitingForTrain, Game::trainWaitingForTrain, 0},
                 {Game::trainComingIn, Game::trainComingIn, 0},
                 {Game::trainGameOver, Game::trainGameOver, 0}};
    start();
    for (const auto& c : cases) {
        // One game serves all cases and the counter keeps growing, so each case compares against
        // its own starting value: the second goes from 1 to 2 and still counts as one reopening.
        const int before = screen->openDoorsCalls;
        game->trainState = c.trainState;
        Passenger* p = still("1", 1, {screen->getDoorX(0) + 10, std::trunc(870 * s)});
        p->mode = Passenger::modeRush;
        p->hurt();
        EXPECT_EQ(game->trainState, c.after) << c.trainState;
        EXPECT_EQ(screen->openDoorsCalls - before, c.reopened) << c.trainState;
        EXPECT_EQ(p->state, Passenger::stateHurt);
        // The rusher takes the doorway in every train state, whether or not the doors reopen.
        EXPECT_EQ(game->doorway[0][0], p);
        // Removal also clears the doorway, which leaves it free for the next case.
        p->remove();
    }
}

TEST_F(PassengerTest, AnAlighterWaitsBehindABlockedDoorThenTakesItsPause)
{
    start();
    Passenger* blocker = still("2", 1, {screen->getDoorX(0), std::trunc(870 * s)});
    // Standing still and bad together make this passenger block the door it stands in.
    blocker->mode = Passenger::modeStandStill;
    blocker->bad = true;
    game->doorway[0][0] = blocker;
    Passenger* p = addPassenger("1", {screen->getDoorX(0), 1000 * s}, Passenger::modeAlight);
    p->state = Passenger::stateIdle;
    p->stop(2);
    EXPECT_FLOAT_EQ(p->savedDelay, 2);
    wait(1);
    // The pause is still the full 2 s after waiting 1 s: it does not run down while the door is
    // blocked.
    EXPECT_FLOAT_EQ(p->savedDelay, 2);
    EXPECT_FLOAT_EQ(p->getPosition().y, 1000 * s);
    game->doorway[0][0] = nullptr;
    wait(0.3f);
    // Once the door is free the saved pause is handed over and starts to run. At 1.3 s after the
    // door was freed the passenger still stands; at 3.3 s the 2 s are over and it has moved down
    // towards the platform.
    EXPECT_FLOAT_EQ(p->savedDelay, 0);
    wait(1);
    EXPECT_FLOAT_EQ(p->getPosition().y, 1000 * s);
    wait(2);
    EXPECT_LT(p->getPosition().y, 1000 * s);
}

TEST_F(PassengerTest, BylawNoticeIsDueOncePerTypeAndRoute)
{
    start();
    Passenger* smoker = addPassenger("2", {100, 100});
    Passenger* another = addPassenger("2", {200, 100});
    Passenger* plain = addPassenger("1", {300, 100});
    // The order matters: the first passenger of type 2 uses up the notice, so the second gets
    // none. Type 1 has none to show.
    EXPECT_TRUE(smoker->showBehavior());
    EXPECT_FALSE(another->showBehavior());
    EXPECT_FALSE(plain->showBehavior());
    EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey(SaveKey::format(SaveKey::passengerBadNotice, 2, 1)),
              1);
}

// Every mode the bundle or the game gives, in its bands: a new mode lands in
// the band its number says, never outside the recount and the queue-jump choice.
TEST(PassengerModeTest, EveryModeFallsInItsBands)
{
    // The bands nest: free modes are also alighting modes and these are also leaving modes, while
    // modes that may jump the queue are all queueing modes. Rush and jump lie between queueing and
    // leaving and belong to no band.
    const struct {
        int mode;
        bool isQueueing, mayJumpQueue, isLeaving, isAlightingOrFree, isFree;
    } cases[] = {
        {Passenger::modeReleasing, true, false, false, false, false},
        {Passenger::modeNormal, true, false, false, false, false},
        {Passenger::modeWander, true, true, false, false, false},
        {Passenger::modeBlockDoor, true, true, false, false, false},
        {3, true, true, false, false, false},
        {Passenger::modeStandStill, true, true, false, false, false},
        {Passenger::modeAssist, true, false, false, false, false},
        {Passenger::modeRush, false, false, false, false, false},
        {Passenger::modeJump, false, false, false, false, false},
        {Passenger::modeLeave, false, false, true, false, false},
        {Passenger::modeAlight, false, false, true, true, false},
        {Passenger::modeFree, false, false, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Passenger::isQueueing(c.mode), c.isQueueing) << c.mode;
        EXPECT_EQ(Passenger::mayJumpQueue(c.mode), c.mayJumpQueue) << c.mode;
        EXPECT_EQ(Passenger::isLeaving(c.mode), c.isLeaving) << c.mode;
        EXPECT_EQ(Passenger::isAlightingOrFree(c.mode), c.isAlightingOrFree) << c.mode;
        EXPECT_EQ(Passenger::isFree(c.mode), c.isFree) << c.mode;
    }
}

}  // namespace
