// The step of a game: train and door states and who moves them, spawning and
// misbehaviour on chosen draws, satisfaction, and the end of a game.
#include "game/GameFixture.h"

#include "base/Array.h"
#include "base/UserDefaults.h"
#include "data/SaveKey.h"

namespace {

// Most tests put the model into a chosen state, queue the random draws and run one step, so the
// outcome can be traced to that step. This ties them to the order in which the game draws: a draw
// added or removed in the step shifts the meaning of the queued values after it.
class GameStepTest : public GameFixture {
protected:
    Passenger* still(const std::string& type, int queueNo, engine::Vec2 at = {100, 100})
    {
        Passenger* p = Passenger::spriteWithPosition(at, type, game, false);
        screen->platform->addChild(p);
        game->getPassengers()->addObject(p);
        // The number alone is set; the passenger is in the game's list but in no queue object,
        // which is enough for the step to find it.
        p->queueNo = queueNo;
        return p;
    }
    void stepAt(float cycleTime)
    {
        // All three clocks agree and the step itself adds no time, so it sees exactly the chosen
        // moment. The time counts from the arrival cycle of the current train, since cycleStart
        // moves on at a departure.
        game->runningTime = game->cycleStart + cycleTime;
        game->cycleTime = cycleTime;
        game->updateGame(0);
    }
    // Values are handed out in order to the next draws. Those a path does not use stay queued, so
    // tests whose rows draw different amounts clear them between rows.
    static void queue(std::vector<std::uint32_t> values) { engine::RandomSource::getInstance()->queueValues(values); }
};

TEST_F(GameStepTest, DoorOperationsActOnlyWhileATrainIsIn)
{
    const struct {
        int from;
        // An accepted open gives 2, close gives 5 and block gives 4; other numbers equal the
        // starting state, meaning the call was ignored. A train coming in accepts only the
        // opening, and one with closed doors accepts nothing.
        int afterOpen, afterClose, afterBlock;
    } cases[] = {
        {Game::trainWaitingForTrain, 0, 0, 0},
        {Game::trainComingIn, 2, 1, 1},
        {Game::trainDoorsOpen, 2, 5, 4},
        {Game::trainDepartureAnnounced, 2, 5, 4},
        {Game::trainStaffBlocking, 2, 5, 4},
        {Game::trainDoorsClosing, 2, 5, 4},
        {Game::trainDoorsClosed, 6, 6, 6},
        {Game::trainGameOver, 88, 88, 88},
    };
    start();
    for (const auto& c : cases) {
        const int opened = screen->openDoorsCalls, closed = screen->closeDoorsCalls;
        game->trainState = c.from;
        game->openDoors();
        EXPECT_EQ(game->trainState, c.afterOpen) << "open from " << c.from;
        // Opening doors that are already open does not reach the screen a second time.
        EXPECT_EQ(screen->openDoorsCalls - opened, c.afterOpen != c.from ? 1 : 0) << c.from;
        game->trainState = c.from;
        game->closeDoors();
        EXPECT_EQ(game->trainState, c.afterClose) << "close from " << c.from;
        // Closing differs from opening here: called again while the doors are closing, it does
        // tell the screen again.
        EXPECT_EQ(screen->closeDoorsCalls - closed, c.afterClose == 5 ? 1 : 0) << c.from;
        game->trainState = c.from;
        game->staffBlockDoor();
        EXPECT_EQ(game->trainState, c.afterBlock) << "block from " << c.from;
    }
}

TEST_F(GameStepTest, CheckDoorReopensForABlockingDoorwayOnly)
{
    const struct {
        int mode;
        // Standing still reopens the doors only when bad, and assistance only until dealt with.
        // Blocking and jumping hold them while bad even after being dealt with, and a normal or
        // wandering passenger does not hold them at all.
        bool bad, dealtWith, reopens;
    } cases[] = {
        {Passenger::modeStandStill, true, false, true}, {Passenger::modeStandStill, false, false, false},
        {Passenger::modeAssist, false, false, true},    {Passenger::modeAssist, true, true, false},
        {Passenger::modeBlockDoor, true, true, true},   {Passenger::modeJump, true, true, true},
        {Passenger::modeJump, false, true, false},      {Passenger::modeNormal, true, false, false},
        {Passenger::modeWander, true, false, false},
    };
    start();
    // Queue 5 is 4 + 1, the right queue of car 1's left door, which matches doorway[1][0]. The
    // same passenger serves all rows, so each row sets all three fields again.
    Passenger* p = still("1", 5);
    for (const auto& c : cases) {
        p->mode = c.mode;
        p->bad = c.bad;
        p->dealtWith = c.dealtWith;
        game->doorway[1][0] = p;
        // Set again for each row, because a row that reopened the doors left the train in another
        // state.
        game->trainState = Game::trainDoorsClosing;
        game->checkDoor();
        EXPECT_EQ(game->trainState, c.reopens ? Game::trainDoorsOpen : Game::trainDoorsClosing)
            << "mode " << c.mode << " bad " << c.bad;
    }
}

TEST_F(GameStepTest, DepartureWhenTheDoorsShowShutStartsTheNextTrainAndCarriesThoseInside)
{
    start();
    Passenger* inside = still("1", 0);
    inside->state = Passenger::stateInTrain;
    Passenger* waiting = still("1", 1);
    game->trainState = Game::trainDoorsClosing;
    // The model is already closing but the screen still shows open doors, so the step at 70 must
    // not let the train go.
    screen->doorsShownOpen = true;
    stepAt(70);
    EXPECT_EQ(game->trainState, Game::trainDoorsClosing);
    screen->doorsShownOpen = false;
    // The guard and the load are put at different doors, to see both tables cleared for the next
    // train.
    game->doorGuard[0][0] = 2;
    game->doorLoad[0][1] = 4;
    stepAt(71);
    EXPECT_EQ(game->trainIndex, 1);
    EXPECT_EQ(game->trainState, Game::trainWaitingForTrain);
    // The next train's cycle starts at the moment of departure, not at a scheduled time.
    EXPECT_EQ(game->cycleStart, game->runningTime);
    EXPECT_EQ(screen->trainLeavingCalls, 1);
    // Only the passenger in the train leaves with it; the one waiting keeps its state for the next
    // train.
    EXPECT_EQ(inside->state, Passenger::stateGone);
    EXPECT_EQ(waiting->state, Passenger::stateIdle);
    EXPECT_EQ(game->doorGuard[0][0], 0);
    EXPECT_EQ(game->doorLoad[0][1], 0);
}

TEST_F(GameStepTest, DelayCountsOnlyTheTimeOverTheSchedule)
{
    station["TRAINCOMING"] = "30";
    station["TRAINWAITING"] = "20";
    // Five rounds for four departures, so none of them is the last and the game does not end
    // midway.
    station["TOTALROUND"] = "5";
    start();
    const struct {
        // The schedule is 30 + 20 = 50 seconds: leaving at 57 adds 7, while leaving at 45 adds 0
        // and does not win back earlier delay. The total runs 7, 7, 7, 7.5.
        float departure, delayAdded;
    } cases[] = {{57, 7}, {45, 0}, {50, 0}, {50.5f, 0.5f}};
    float expected = 0;
    for (const auto& c : cases) {
        // nextTrain moves cycleStart, so it is read afresh and each departure time counts from its
        // own train.
        game->runningTime = game->cycleStart + c.departure;
        game->nextTrain();
        expected += c.delayAdded;
        EXPECT_FLOAT_EQ(game->totalDelay, expected) << c.departure;
    }
}

TEST_F(GameStepTest, EmblemRulesAreTriedFromThreeDown)
{
    const struct {
        // A rule reads: least percent carried, least satisfaction, most delay, coins. In the first
        // row 95 percent misses the 100 of emblem3 but meets 80, 60 and 20 of emblem2, giving 2
        // emblems and 30 coins. The second row meets 100, 80 and 10 exactly, so the limits
        // themselves count as met.
        const char *emblem3, *emblem2, *emblem1;
        int carried, required;
        float satisfaction, delay;
        int emblems, coins;
    } cases[] = {
        {"100,80,10,50", "80,60,20,30", "10,10,90,5", 95, 100, 80, 12, 2, 30},
        {"100,80,10,50", "80,60,20,30", "10,10,90,5", 100, 100, 80, 10, 3, 50},
        {"100,80,10,50", "80,60,20,30", "10,10,90,5", 50, 100, 80, 12, 1, 5},
        {"100,80,10,50", "80,60,20,30", "10,10,90,5", 5, 100, 80, 12, 0, 0},
        // Percent is floored: 19 of 20 is 95, not enough for 96.
        {"96,0,99,9", "", "", 19, 20, 100, 0, 0, 0},
        // A rule with fewer than four numbers is never met.
        {"0,0,99", "0,0", "0,0,99,7", 1, 1, 100, 0, 1, 7},
        {"", "", "", 1, 1, 100, 0, 0, 0},
        // Nothing required: 0 percent, never a division by zero.
        {"1,0,99,9", "0,0,99,4", "", 3, 0, 100, 0, 2, 4},
    };
    for (const auto& c : cases) {
        station["emblem3"] = c.emblem3;
        station["emblem2"] = c.emblem2;
        station["emblem1"] = c.emblem1;
        // With a single round, the one nextTrain call ends the game and judges the rules.
        station["TOTALROUND"] = "1";
        station["requirePassenger"] = std::to_string(c.required);
        if (game) game->release();
        game = nullptr;
        start();
        game->carried = c.carried;
        game->satisfaction = c.satisfaction;
        game->totalDelay = c.delay;
        // A departure at time 0 is not late, so the delay judged is the row's own figure.
        game->runningTime = 0;
        game->nextTrain();
        EXPECT_EQ(game->trainState, Game::trainGameOver);
        EXPECT_EQ(game->emblems, c.emblems) << c.emblem3 << " | " << c.carried;
        EXPECT_EQ(game->getRewardCoins(), c.coins) << c.emblem3 << " | " << c.carried;
        EXPECT_EQ(screen->showResultCalls, 1);
        EXPECT_EQ(screen->gamePauseCalls, 1);
    }
}

TEST_F(GameStepTest, CollectionCountsGrowOnlyWithAnEmblem)
{
    const struct {
        const char* emblem1;
        // Carrying 2 on top of a stored 3 gives 5. The second row asks for 101 percent, which
        // cannot be reached, so no emblem is won and the stored 3 stays.
        int stored, expected;
    } cases[] = {{"0,0,99,1", 3, 5}, {"101,0,99,1", 3, 3}};
    for (const auto& c : cases) {
        station["emblem3"] = station["emblem2"] = "";
        station["emblem1"] = c.emblem1;
        station["TOTALROUND"] = "1";
        storeValues[SaveKey::format(SaveKey::passengerTakeTime, 6)] = c.stored;
        if (game) game->release();
        game = nullptr;
        start();
        // Set after start(), so the new game's own setup cannot overwrite it.
        game->carriedByType[6] = 2;
        game->nextTrain();
        EXPECT_EQ(engine::UserDefaults::getInstance()->getIntegerForKey(
                      SaveKey::format(SaveKey::passengerTakeTime, 6), 0),
                  c.expected)
            << c.emblem1;
    }
}

TEST_F(GameStepTest, SatisfactionStaysWithinZeroAndOneHundredTwenty)
{
    start();
    const struct {
        float from;
        int delta;
        // The limits apply to the result, not the change: 140 - 1 is 139 and comes back to 120,
        // and 3 - 5 stops at 0.
        float to;
    } cases[] = {{100, 5, 105}, {118, 5, 120}, {3, -5, 0}, {140, -1, 120}, {60, 0, 60}};
    for (const auto& c : cases) {
        game->satisfaction = c.from;
        game->adjustSatisfaction(c.delta);
        EXPECT_FLOAT_EQ(game->satisfaction, c.to) << c.from << " " << c.delta;
    }
}

TEST_F(GameStepTest, SatisfactionTicksCostTheOverdueTrainAndEachMisbehaver)
{
    const struct {
        const char* deduct;
        float cycleTime;
        int badCount;
        // Costs are cut to whole numbers. With "2", the overdue train costs 2 for each of the two
        // cars, 4, and the misbehaver another 2. With "0.6", the train costs 1.2, so 1, while a
        // misbehaver's 0.6 becomes 0.
        float after;
    } cases[] = {
        {"1", 10, 0, 100}, {"1", 10, 2, 98}, {"2", 90, 1, 100 - 4 - 2},
        // Below 1 per passenger costs nothing; per train it is times the car count.
        {"0.6", 10, 3, 100}, {"0.6", 90, 3, 99},
    };
    for (const auto& c : cases) {
        station["deductSatisfaction"] = c.deduct;
        // With both limits at 0 the step neither adds passengers nor turns any bad, so the row's
        // own misbehavers are the only ones charged.
        station["MAXPASSENGER"] = "0";
        station["NUMBEROFBAD"] = "0";
        if (game) game->release();
        game = nullptr;
        start();
        for (int i = 0; i < c.badCount; ++i) still("1", 0)->bad = true;
        stepAt(c.cycleTime);
        EXPECT_FLOAT_EQ(game->satisfaction, c.after) << c.deduct << " at " << c.cycleTime;
    }
}

TEST_F(GameStepTest, SpawnListFollowsTheInitialMisbehaviourAndAssistanceQuotas)
{
    // Weights 10 each: every list has its own answer to the draws 5 and 12.
    station["PASSENGERPROBABILITY"] = "5:10,3:10,1:10";
    station["numberOfPlatform"] = "1";
    station["NUMBEROFBAD"] = "0";
    // The list decides the answer. All types have sums 10, 20, 30 for 5, 3, 1, so 12 picks 3. The
    // calm list has 10, 20 for 3, 1, so 12 picks 1. With type 1 alone the total is 10 and 12 wraps
    // to 2, still type 1.
    const struct {
        const char* initBadQuota;
        const char* assistQuota;
        const char* typeAt5;
        const char* typeAt12;
    } cases[] = {
        {"0", "1", "3", "1"},  // calm types
        {"0", "0", "1", "1"},  // calm types without assistance
        {"1", "1", "5", "3"},  // all types
        {"1", "0", "5", "1"},  // types without assistance
    };
    for (const auto& c : cases) {
        for (std::uint32_t draw : {5u, 12u}) {
            station["NUMBEROFINITBAD"] = c.initBadQuota;
            station["NUMBEROFMODE5"] = c.assistQuota;
            if (game) game->release();
            game = nullptr;
            start();
            // A calm pick makes no draw about starting bad. One value too many would shift the
            // rest, and the pick would read 5 in place of the row's draw.
            const bool isCalm = std::string(c.initBadQuota) == "0";
            // Spawn now; for a list that may start bad, 5 says no; the pick; x.
            if (isCalm)
                queue({0, draw, 0});
            else
                queue({0, 5, draw, 0});
            stepAt(1);
            // Asserted, because front() below needs a passenger to exist.
            ASSERT_EQ(game->getPassengers()->count(), 1u);
            Passenger* made = passengers().front();
            EXPECT_EQ(made->typeName, draw == 5 ? c.typeAt5 : c.typeAt12)
                << c.initBadQuota << c.assistQuota << " draw " << draw;
            EXPECT_FALSE(made->startedBad);
            // The last queued value, 0, is the draw for x and puts the passenger at 100 units.
            EXPECT_FLOAT_EQ(made->getPosition().x, std::trunc(100 * s));
        }
    }
}

TEST_F(GameStepTest, SpawnMayStartMisbehavingOnlyFromTheFullLists)
{
    station["PASSENGERPROBABILITY"] = "5:10";
    station["numberOfPlatform"] = "1";
    station["NUMBEROFBAD"] = "0";
    // A quota of 0 would switch to the calm types, which leave out type 5, the only type of this
    // stage.
    station["NUMBEROFINITBAD"] = "1";
    const struct {
        std::uint32_t badDraw;
        // Draws below 5 start bad: 4 does, 5 does not.
        bool startedBad;
    } cases[] = {{4, true}, {5, false}, {0, true}, {10, false}};
    for (const auto& c : cases) {
        if (game) game->release();
        game = nullptr;
        start();
        // In order: spawn now, start bad or not, the type, the x.
        queue({0, c.badDraw, 0, 0});
        stepAt(1);
        ASSERT_EQ(game->getPassengers()->count(), 1u);
        Passenger* made = passengers().front();
        EXPECT_EQ(made->startedBad, c.startedBad) << c.badDraw;
        EXPECT_EQ(made->bad, c.startedBad);
        // Starting bad takes on the type's misbehaving mode at once; otherwise the same type
        // behaves normally.
        EXPECT_EQ(made->mode, c.startedBad ? Passenger::modeBlockDoor : Passenger::modeNormal);
    }
}

TEST_F(GameStepTest, MisbehaviourPicksJumpersBeforeTheTrainAndMakesTheRestBad)
{
    station["numberOfPlatform"] = "1";
    // No one is spawned, so the step's first queued value goes to the misbehaviour draw and not to
    // a spawn.
    station["MAXPASSENGER"] = "0";
    station["BADPROBABILITY"] = "100";
    const struct {
        const char* name;
        int mode;
        bool mayJump, dealtWith;
        int trainState;
        std::uint32_t jumpDraw;
        bool doorwayTaken, sameTypeBad;
        const char* typeName;
        // A jump needs mayJump, a train not yet in, a free doorway and a draw up to 30. Failing
        // one of these, the passenger turns bad instead. One already dealt with jumps even on 99,
        // so the draw does not bind it, but it does not turn bad again.
        const char* outcome;  // "jump", "bad" or "none"
    } cases[] = {
        {"jumper before the train", 1, true, false, 0, 30, false, false, "4", "jump"},
        {"jumper who draws 31", 1, true, false, 0, 31, false, false, "4", "bad"},
        {"jumper after the train came", 1, true, false, 2, 0, false, false, "4", "bad"},
        {"jumper whose doorway is taken", 1, true, false, 0, 0, true, false, "4", "bad"},
        {"handled jumper before the train", 1, true, true, 0, 99, false, false, "4", "jump"},
        {"handled passenger after the train", 1, false, true, 2, 0, false, false, "4", "none"},
        {"same type already misbehaving", 1, false, false, 0, 0, false, true, "4", "none"},
        {"ordinary passenger", 0, false, false, 0, 0, false, false, "4", "none"},
        {"needs assistance", 5, false, false, 0, 0, false, false, "4", "none"},
        {"stand still type", 4, false, false, 0, 0, false, false, "4", "bad"},
        // Type numbers the per-type counts do not hold skip that check.
        {"type number 40", 2, false, false, 0, 0, false, false, "40", "bad"},
        {"type number -3", 2, false, false, 0, 0, false, false, "-3", "bad"},
    };
    for (const auto& c : cases) {
        if (game) game->release();
        game = nullptr;
        start();
        game->trainState = c.trainState;
        Passenger* p = still("4", 1);
        // Changed after the passenger is made, so type 40 or -3 needs no definition among the
        // test's types.
        p->typeName = c.typeName;
        p->mode = c.mode;
        p->mayJump = c.mayJump;
        p->dealtWith = c.dealtWith;
        Passenger* other = nullptr;
        // The one in the doorway is of type 1, not 4, so the row tests the taken doorway and not
        // the rule against two misbehavers of one type.
        if (c.doorwayTaken) game->doorway[0][0] = other = still("1", 0);
        if (c.sameTypeBad) {
            other = still("4", 2);
            other->bad = true;
            other->mode = 1;
        }
        // The misbehaviour draw, then the jump draw.
        queue({0, c.jumpDraw});
        stepAt(1);
        // The mode is looked at before the flag, so a jumper counts as "jump" whether or not it is
        // also marked bad.
        const std::string outcome = p->mode == Passenger::modeJump ? "jump" : p->bad ? "bad" : "none";
        EXPECT_EQ(outcome, c.outcome) << c.name;
        if (outcome == "jump") {
            // A jumper claims the doorway of its queue: queue 1 belongs to the left door of car 0.
            EXPECT_EQ(game->doorway[0][0], p) << c.name;
        }
        if (outcome != "none") {
            EXPECT_EQ(p->state, Passenger::stateMadeBad) << c.name;
        }
        // Rows that never reach the jump draw leave it queued, and the next row would take it as
        // its first value.
        engine::RandomSource::getInstance()->removeAllQueuedValues();
    }
}

TEST_F(GameStepTest, RusherOnlyAtAFreeUnguardedDoorAndOncePerTrain)
{
    const struct {
        const char* name;
        const char* types;
        int guard0, guard1;
        // Guard 2 means a kept door. One kept door still leaves the other for a rusher; two leave
        // none.
        std::size_t rushers;
    } cases[] = {
        {"free doors", "1:10", 0, 0, 1},
        {"one door kept", "1:10", 2, 0, 1},
        {"both doors kept", "1:10", 2, 2, 0},
        // No rushing type: nobody rushes.
        {"no rushing type", "4:10", 0, 0, 0},
    };
    station["numberOfPlatform"] = "1";
    for (const auto& c : cases) {
        station["PASSENGERPROBABILITY"] = c.types;
        if (game) game->release();
        game = nullptr;
        start();
        game->trainState = Game::trainStaffBlocking;
        game->doorGuard[0][0] = c.guard0;
        game->doorGuard[0][1] = c.guard1;
        queue({0, 0, 0, 80});
        game->genRushPassenger();
        // The second call is for the same train and must add nobody.
        game->genRushPassenger();
        EXPECT_EQ(game->getPassengers()->count(), c.rushers) << c.name;
        EXPECT_EQ(screen->iconFlashes.size(), c.rushers) << c.name;
        // Doors without a keeper end up marked 1, even when no rusher could be made, while a
        // keeper's 2 is left as it is.
        for (int d = 0; d < 2; ++d) EXPECT_EQ(game->doorGuard[0][d], (d == 0 ? c.guard0 : c.guard1) == 2 ? 2 : 1);
        for (Passenger* p : passengers()) {
            EXPECT_EQ(p->mode, Passenger::modeRush);
            EXPECT_EQ(p->rushingCar, 0);
            // With these draws the rusher comes to the left door, and to the right one only when
            // the left is kept.
            const int door = c.guard0 == 2 ? 1 : 0;
            EXPECT_FLOAT_EQ(p->getPosition().x, screen->getDoorX(door)) << c.name;
        }
        engine::RandomSource::getInstance()->removeAllQueuedValues();
    }
}

TEST_F(GameStepTest, AlightersAreCountedAtTheirDoorAndReleasedOnceTheDoorsShowOpen)
{
    station["MAXPASSENGER"] = "0";
    start();
    Passenger* left = addPassenger("1", {screen->getDoorX(0), 1000 * s}, Passenger::modeAlight);
    // Door 3 is the right door of car 1, and W moves the point onto that car, so this passenger
    // counts at [1][1].
    Passenger* right = addPassenger("1", {W + screen->getDoorX(3), 1000 * s}, Passenger::modeAlight);
    left->stop(3);
    right->stop(3);
    EXPECT_TRUE(left->isPaused());
    // Alighters are counted before the train is in. Admission at a door waits for this count to
    // reach zero, so it has to be right before the doors open.
    stepAt(1);
    EXPECT_EQ(game->alightingCount[0][0], 1);
    EXPECT_EQ(game->alightingCount[1][1], 1);
    EXPECT_EQ(game->alightingCount[0][1] + game->alightingCount[1][0], 0);
    // The train's state alone does not release them: at 2 the screen still shows shut doors, and
    // they stay paused until it shows them open.
    game->trainState = Game::trainDoorsOpen;
    stepAt(2);
    EXPECT_TRUE(left->isPaused());
    screen->doorsShownOpen = true;
    stepAt(3);
    EXPECT_FALSE(left->isPaused());
    EXPECT_EQ(left->state, Passenger::stateIdle);
}

TEST_F(GameStepTest, QuitEndsTheGameAndLaterStepsDoNothing)
{
    // Started with passengers, so there is someone whose actions must have stopped at the end.
    start(true);
    // Emblems already won are lost by quitting.
    game->emblems = 2;
    game->quitGame();
    EXPECT_EQ(game->trainState, Game::trainGameOver);
    EXPECT_EQ(game->emblems, 0);
    EXPECT_EQ(screen->gamePauseCalls, 1);
    const std::size_t count = game->getPassengers()->count();
    // Far past the schedule, where a running game would act; a finished one must leave the
    // passenger count alone.
    stepAt(500);
    EXPECT_EQ(game->getPassengers()->count(), count);
    for (Passenger* p : passengers()) EXPECT_EQ(p->getRunningActionCount(), 0u);
}

}  // namespace
