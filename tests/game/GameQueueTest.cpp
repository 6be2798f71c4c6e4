// Queues and boarding: which queue a point belongs to, admission to a doorway,
// the waiting and boarding layouts and the places inside the train.
#include "game/GameFixture.h"

#include "base/Array.h"

namespace {

// Passengers are placed by hand and getQueuePosition is called directly. That call does more than
// return a target: depending on where the passenger stands, it also joins it to the queue, takes a
// doorway for it or gives the doorway up. An extra call in a test is therefore an extra step, not
// a harmless read.
class GameQueueTest : public GameFixture {
protected:
    // A passenger that does not move on its own: positions are the test's.
    Passenger* still(int queueNo, engine::Vec2 at = {100, 100})
    {
        Passenger* p = Passenger::spriteWithPosition(at, "1", game, false);
        screen->platform->addChild(p);
        // Listed with the game but not put in any queue object; a test that needs the passenger
        // standing in line adds it to game->queues itself.
        game->getPassengers()->addObject(p);
        p->queueNo = queueNo;
        return p;
    }
    float door(int index) const { return screen->getDoorX(index); }
    void openForBoarding()
    {
        // What the screen shows and the train's state are kept apart, and boarding is set up here
        // with both open.
        screen->doorsShownOpen = true;
        game->trainState = Game::trainDoorsOpen;
    }
    // Walks the passenger onto the target it is given and asks again.
    engine::Vec2 arriveAndAsk(Passenger* p)
    {
        // The first call gives the target from wherever the passenger stands; the second, made on
        // the spot, is the one that can join the queue or admit to the doorway.
        p->setPosition(game->getQueuePosition(p->queueNo, p));
        return game->getQueuePosition(p->queueNo, p);
    }
    // boardNow in both coordinates is a signal, not a place, so it must be checked before the
    // vector is used as a position.
    static bool isBoardNow(engine::Vec2 v) { return v.x == Game::boardNow && v.y == Game::boardNow; }
};

TEST_F(GameQueueTest, NearestQueueByPointWithCarsClampedToTheStage)
{
    start();  // two cars
    const float doorRight = door(1);
    // Queues count 4 to a car, 2 to a door, left before right: W + door(1) is car 1, right door,
    // left queue, 4 + 2 + 0 = 6. A point exactly on a door goes right at the left door (1) but
    // left at the right door (2).
    const struct {
        float x;
        int queue;
    } cases[] = {
        {-10, 0},
        {0, 0},
        {door(0) - 1, 0},
        {door(0), 1},
        {W / 2 - 1, 1},
        // The middle of a car belongs to the right door's left queue.
        {W / 2, 2},
        {doorRight, 2},
        {doorRight + 1, 3},
        {W, 4},
        {W + door(1), 6},
        {2 * W - 1, 7},
        // Past the last car of a two-car stage: still its last queue, never car 2 or 3.
        {2 * W, 7},
        {4 * W, 7},
        {10 * W, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(game->getNearlyQueueNo({c.x, 100}), c.queue) << c.x;
}

TEST_F(GameQueueTest, HeadOfTheQueueIsAdmittedOnlyWhenTheDoorIsFree)
{
    // Guard 2 shuts the door whatever the load. The load must be below the capacity: 5 of 6 admits
    // and makes it 6, while 6 of 6 or 0 of 0 refuses.
    const struct {
        const char* name;
        int alighting, load;
        bool doorwayTaken;
        int guard, capacity;
        bool admitted;
    } cases[] = {
        {"free door", 0, 0, false, 0, 6, true},
        {"one more seat", 0, 5, false, 0, 6, true},
        {"passenger still alighting", 1, 0, false, 0, 6, false},
        {"door full", 0, 6, false, 0, 6, false},
        {"doorway taken", 0, 0, true, 0, 6, false},
        {"keeper blocks the door", 0, 0, false, 2, 6, false},
        {"stage without seats", 0, 0, false, 0, 0, false},
    };
    start();
    for (const auto& c : cases) {
        openForBoarding();
        game->doorCapacity = c.capacity;
        game->alightingCount[0][0] = c.alighting;
        game->doorLoad[0][0] = c.load;
        game->doorGuard[0][0] = c.guard;
        Passenger* other = c.doorwayTaken ? still(0) : nullptr;
        game->doorway[0][0] = other;
        // Queues 0 and 1 share door 0 of car 0, so the head of queue 1 competes for doorway[0][0]
        // with a passenger of queue 0.
        Passenger* p = still(1);
        game->queues[1]->addObject(p);
        arriveAndAsk(p);
        EXPECT_EQ(game->doorway[0][0] == p, c.admitted) << c.name;
        EXPECT_EQ(game->queues[1]->containsObject(p), !c.admitted) << c.name;
        // The load rises at admission, before the passenger has stepped inside.
        EXPECT_EQ(game->doorLoad[0][0], c.load + (c.admitted ? 1 : 0)) << c.name;
        p->remove();
        if (other) other->remove();
        game->queues[1]->removeAllObjects();
    }
}

TEST_F(GameQueueTest, AdmissionsStopAtTheDoorCapacityAndTheLastThreeStandByTheDoor)
{
    station["TRAINCAPACITY"] = "10";
    start();
    openForBoarding();
    const struct {
        int k;
        float x;
    } nearDoor[] = {{8, door(0) + 80 * s}, {9, door(0)}, {10, door(0) - 80 * s}};
    int admitted = 0;
    // Twelve are offered for ten places; the eleventh is refused the doorway and ends the loop.
    for (int i = 0; i < 12; ++i) {
        Passenger* p = still(0);
        game->queues[0]->addObject(p);
        arriveAndAsk(p);
        if (game->doorway[0][0] != p) break;
        ++admitted;
        // From this spot the next call answers boardNow and frees the doorway; while it stayed
        // taken, the next passenger could not be admitted.
        p->setPosition(door(0), std::trunc(870 * s));
        ASSERT_TRUE(isBoardNow(game->getQueuePosition(0, p)));
        EXPECT_EQ(game->doorway[0][0], nullptr);
        const engine::Vec2 seat = game->getTrainPosition(0, p);
        for (const auto& n : nearDoor) {
            if (n.k != game->doorLoad[0][0]) continue;
            EXPECT_FLOAT_EQ(seat.x, n.x) << n.k;
            EXPECT_GE(seat.y, 920 * s);
            EXPECT_LT(seat.y, 940 * s);
        }
        // Loads 1 to 7 stand deeper inside, within 100 units of the door; 8, 9 and 10 are the
        // three by the door checked above.
        if (game->doorLoad[0][0] <= 7) {
            EXPECT_LE(std::abs(seat.x - door(0)), 100 * s);
            EXPECT_GT(seat.y, 960 * s);
        }
        p->remove();
    }
    EXPECT_EQ(admitted, 10);
    EXPECT_EQ(game->doorLoad[0][0], 10);
}

TEST_F(GameQueueTest, CarriedNeverPassesTheRequirement)
{
    station["requirePassenger"] = "2";
    start();
    // Asking for a place in the train also counts a passenger as carried, even for null; five
    // calls against a requirement of 2 stop at 2.
    for (int i = 0; i < 5; ++i) game->getTrainPosition(0, nullptr);
    EXPECT_EQ(game->carried, 2);
    EXPECT_EQ(game->percent(), 100);
}

TEST_F(GameQueueTest, WaitingLayoutJoinsAndGrowsDownward)
{
    start();
    const float g = H / 10;
    // Joining queue 0 aims at 200 units left of the door whatever its length.
    for (int k = 0; k < 3; ++k) {
        Passenger* p = still(0, {0, -50});
        // The first place is one gap below 0.6 H, so the targets are 0.5, 0.4 and 0.3 H. The
        // target moves down only because the earlier passenger has joined by its second call.
        const engine::Vec2 target = game->getQueuePosition(0, p);
        EXPECT_FLOAT_EQ(target.x, door(0) - 200 * s) << k;
        EXPECT_FLOAT_EQ(target.y, 0.6f * H - static_cast<float>(k + 1) * g) << k;
        p->setPosition(target);
        game->getQueuePosition(0, p);
        ASSERT_TRUE(game->queues[0]->containsObject(p));
        EXPECT_TRUE(p->settled);
    }
    // Queue 1 leans right by W/96 a place.
    Passenger* first = still(1, {0, -50});
    first->setPosition(game->getQueuePosition(1, first));
    game->getQueuePosition(1, first);
    // Once joined, a third call gives the standing place, in whole numbers. Place 0 has no lean
    // yet, so x is just 200 units right of the door.
    const engine::Vec2 place0 = game->getQueuePosition(1, first);
    EXPECT_FLOAT_EQ(place0.x, std::trunc(door(0) + 200 * s));
    EXPECT_FLOAT_EQ(place0.y, std::trunc(0.6f * H - g));
}

TEST_F(GameQueueTest, ADoorwayGivenUpWhileTheDoorsAreShutNeverMakesTheLoadNegative)
{
    start();
    Passenger* p = still(0, {10, 10});
    game->doorway[0][0] = p;
    // Admission would have made this 1. Starting from 0, taking one off for the doorway given up
    // would leave -1.
    game->doorLoad[0][0] = 0;
    game->getQueuePosition(0, p);
    EXPECT_EQ(game->doorway[0][0], nullptr);
    EXPECT_EQ(game->doorLoad[0][0], 0);
}

TEST_F(GameQueueTest, AGateKeeperTurnsTheQueueBackToWaiting)
{
    start();
    openForBoarding();
    Passenger* p = still(1);
    game->queues[1]->addObject(p);
    const float boardingY = game->getQueuePosition(1, p).y;
    // The doors stay open and the passenger stays first; the guard alone moves its target from the
    // boarding row back to the first waiting place.
    game->doorGuard[0][0] = 2;
    const float waitingY = game->getQueuePosition(1, p).y;
    EXPECT_FLOAT_EQ(boardingY, std::trunc(850 * s));
    EXPECT_FLOAT_EQ(waitingY, std::trunc(0.6f * H - H / 10));
}

TEST_F(GameQueueTest, AStandingMisbehaverKeepsTheOneBehindItAtASeventhOfTheScreen)
{
    start();
    Passenger* front = still(1);
    Passenger* behind = still(1);
    game->queues[1]->addObject(front);
    game->queues[1]->addObject(behind);
    // Close enough that only the longer gap holds the one behind back.
    front->setPosition(300, 370);
    // Place 1 by the ordinary layout: two gaps below 0.6 H, whatever the y of the one in front.
    EXPECT_FLOAT_EQ(game->getQueuePosition(1, behind).y, std::trunc(0.6f * H - 2 * H / 10));
    front->mode = Passenger::modeStandStill;
    front->bad = true;
    EXPECT_FLOAT_EQ(game->getQueuePosition(1, behind).y, std::trunc(370 - std::trunc(H / 7)));
}

}  // namespace
