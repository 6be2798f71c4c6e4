// Setting up a game from its stage's tuning values, the first passengers and
// keepers, and the main menu's crowd.
#include "game/GameFixture.h"

#include "base/UserDefaults.h"
#include "data/SaveKey.h"

namespace {

using GameSetupTest = GameFixture;

TEST_F(GameSetupTest, DoorCapacityDirectionTerminalAndCarCountFromTheStage)
{
    // The upgrade is a percentage that counts only when bought, rounded down: 10 at 125 is 12.5,
    // so 12. Only "1" gives direction 1, and only "1" makes a terminal; "2" and "0" do not. An
    // empty car count ends up as 1, like "0".
    const struct {
        const char* capacity;
        const char* upgrade;
        bool upgraded;
        const char* direction;
        const char* terminal;
        const char* cars;
        int doorCapacity, directionSign;
        bool isTerminal;
        int carCount;
    } cases[] = {
        {"10", "150", true, "1", "1", "2", 15, 1, true, 2},
        {"10", "150", false, "2", "2", "4", 10, -1, false, 4},
        {"10", "125", true, "0", "0", "1", 12, -1, false, 1},
        // Car counts the screen cannot show are brought back to one to four.
        {"6", "100", false, "1", "0", "0", 6, 1, false, 1},
        {"6", "100", false, "1", "0", "7", 6, 1, false, 4},
        {"6", "100", false, "1", "0", "-3", 6, 1, false, 1},
        {"6", "100", false, "1", "0", "", 6, 1, false, 1},
    };
    for (const auto& c : cases) {
        // The station values and the upgrade flag have to be in place before start(), which sets
        // the game up from them.
        station["TRAINCAPACITY"] = c.capacity;
        station["upgradeCapacity"] = c.upgrade;
        station["direction"] = c.direction;
        station["isTerminal"] = c.terminal;
        station["numberOfPlatform"] = c.cars;
        capacityUpgraded = c.upgraded;
        if (game) game->release();
        start();
        EXPECT_EQ(game->doorCapacity, c.doorCapacity) << c.capacity << " " << c.upgrade;
        EXPECT_EQ(game->getDirection(), c.directionSign) << c.direction;
        EXPECT_EQ(game->isTerminalStation(), c.isTerminal) << c.terminal;
        EXPECT_EQ(game->getCarCount(), c.carCount) << "\"" << c.cars << "\"";
        EXPECT_EQ(game->satisfaction, 100);
        EXPECT_EQ(game->trainState, Game::trainWaitingForTrain);
    }
}

TEST_F(GameSetupTest, TypeListsFollowEachTypesRole)
{
    // 1 plain rusher, 3 needs assistance, 5 starts misbehaving, 6 rusher, 7 leaves with staff.
    station["PASSENGERPROBABILITY"] = "1:0,3:10,5:20,6:5,7:5";
    start();
    using List = std::vector<std::string>;
    // Weights are kept as running sums beside the types, index for index: 0, 10, 10 + 20 = 30, 35,
    // 40. Type 1 with weight 0 stays listed though no draw can land on it here.
    EXPECT_EQ(game->getAllTypes(), (List{"1", "3", "5", "6", "7"}));
    EXPECT_EQ(game->getAllWeights(), (std::vector<int>{0, 10, 30, 35, 40}));
    // Without type 3 the sums are built anew, 0, 20, 25, 30, not cut out of the full list;
    // pickWeighted relies on the last sum being the total.
    EXPECT_EQ(game->getNormalTypes(), (List{"1", "5", "6", "7"}));
    EXPECT_EQ(game->getNormalWeights(), (std::vector<int>{0, 20, 25, 30}));
    EXPECT_EQ(game->getRushTypes(), (List{"1", "6"}));
    EXPECT_EQ(game->getAlightTypes(), (List{"1", "5", "6"}));
    EXPECT_EQ(game->getCalmTypes(), (List{"1", "3", "6", "7"}));
    EXPECT_EQ(game->getCalmWeights(), (std::vector<int>{0, 10, 15, 20}));
    EXPECT_EQ(game->getCalmNormalTypes(), (List{"1", "6", "7"}));
    EXPECT_EQ(game->getCalmNormalWeights(), (std::vector<int>{0, 5, 10}));
}

TEST_F(GameSetupTest, WeightedPickTakesTheFirstRunningSumAboveTheDraw)
{
    start();
    const std::vector<int> sums{0, 10, 40};
    const struct {
        std::uint32_t draw;  // r = draw mod 40
        // The draw is reduced by the last sum, then the first sum strictly above it wins: 9 is
        // below 10 and gives index 1, 10 is not and gives 2, and 40 wraps to 0 and gives 1 again.
        int index;
    } cases[] = {{0, 1}, {9, 1}, {10, 2}, {39, 2}, {40, 1}};
    for (const auto& c : cases) {
        engine::RandomSource::getInstance()->queueValues({c.draw});
        EXPECT_EQ(Game::pickWeighted(sums), c.index) << c.draw;
    }
    // With no items there is no valid index to return, so callers get -1 and must not index with
    // it.
    EXPECT_EQ(Game::pickWeighted({}), -1);
    // Nothing to draw from: the first item.
    EXPECT_EQ(Game::pickWeighted({0, 0}), 0);
}

TEST_F(GameSetupTest, FirstPassengersAndGateKeepersPerCar)
{
    const struct {
        const char* cars;
        bool rightKeeperBought;
        // Three passengers and one keeper a car; the bought right-hand keeper adds one in all, not
        // one a car, so two cars have 2 + 1 = 3.
        std::size_t passengers, keepers;
    } cases[] = {{"1", false, 3, 1}, {"2", false, 6, 2}, {"2", true, 6, 3}, {"4", false, 12, 4}};
    for (const auto& c : cases) {
        station["numberOfPlatform"] = c.cars;
        if (game) game->release();
        game = nullptr;
        // Written in every row, 0 included, so that a purchase from the row before does not carry
        // over.
        storeValues[SaveKey::format(SaveKey::gateKeeperUnlock, 1, 2)] = c.rightKeeperBought ? 1 : 0;
        // The argument true brings the first passengers and keepers; a plain start() leaves the
        // platform empty.
        start(true);
        EXPECT_EQ(game->getPassengers()->count(), c.passengers) << c.cars;
        EXPECT_EQ(game->getStaffMembers()->count(), c.keepers) << c.cars;
        for (Passenger* p : passengers()) {
            EXPECT_FALSE(p->bad);
            EXPECT_LT(p->queueNo, 4 * game->getCarCount());
            EXPECT_EQ(p->getPosition().y, H / 10);
        }
        for (Staff* keeper : staff()) {
            EXPECT_EQ(keeper->handler, 0);
            // The home place is a whole number, so the keeper's own x is cut the same way before
            // comparing.
            EXPECT_EQ(keeper->getHomeX(), static_cast<int>(keeper->getPosition().x));
            EXPECT_EQ(keeper->colour, keeper->doorIndex % 2 == 0 ? "b" : "g");
        }
    }
}

TEST_F(GameSetupTest, NoAssistancePassengerAtTheStartWithoutAQuota)
{
    // Only type 3 could be picked from all types; the quota of 0 picks from the rest.
    station["PASSENGERPROBABILITY"] = "3:1000,1:1";
    // With weights 1000 to 1, a pick from the full list would be type 3 about 1000 times in 1001,
    // so ignoring the quota would show at once.
    station["NUMBEROFMODE5"] = "0";
    start(true);
    for (Passenger* p : passengers()) EXPECT_NE(p->mode, Passenger::modeAssist);
}

TEST_F(GameSetupTest, MissingKeysReadAsZeroAndTheGameStillSetsUp)
{
    // Only the two IDs are left. The car count of 0 is raised to 1, a requirement of 0 gives 0
    // percent without dividing, and an empty type list means nobody can be made, even with
    // start(true).
    station = {{"stationID", "1"}, {"lineID", "1"}};
    setting.clear();
    start(true);
    EXPECT_EQ(game->getCarCount(), 1);
    EXPECT_EQ(game->getRequirePassenger(), 0);
    EXPECT_EQ(game->percent(), 0);
    EXPECT_TRUE(game->getAllTypes().empty());
    EXPECT_EQ(game->getPassengers()->count(), 0u);
    // No expectation follows: the game just has to run on with nothing to draw from and every time
    // at zero.
    play(5);
}

TEST_F(GameSetupTest, FreeModeCrowdWalksAndLeavesAtItsTarget)
{
    // The crowd draws types 1 to 21.
    passengerTypes.clear();
    // All 21 types borrow the values of the first test type, so they differ in name alone.
    for (int t = 1; t <= 21; ++t) passengerTypes.push_back({std::to_string(t), testPassengerTypes()[0].values});
    start();
    // A second game beside the fixture's own, set up on a bare scene. The test keeps it alive with
    // its own retain and has to balance that with the release at the end.
    Game* crowd = Game::create();
    crowd->retain();
    crowd->init(scene);
    EXPECT_EQ(crowd->getPassengers()->count(), 5u);
    for (engine::Ref* member : *crowd->getPassengers()) {
        auto* p = static_cast<Passenger*>(member);
        EXPECT_EQ(p->mode, Passenger::modeFree);
        EXPECT_EQ(p->queueNo, 0);
        EXPECT_TRUE(p->settled);
        EXPECT_EQ(p->getParent(), scene);
        const int type = p->typeNumber();
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 21);
    }
    crowd->addPassengerFreeMode();
    EXPECT_EQ(crowd->getPassengers()->count(), 6u);
    // Every walker reaches its side of the screen and is removed there.
    wait(120, 0.25f);
    EXPECT_EQ(crowd->getPassengers()->count(), 0u);
    crowd->release();
}

}  // namespace
