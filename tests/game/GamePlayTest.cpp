// Whole games of the shipped stages, clocked the way the game screen clocks
// them: played to the result, left to time out, repeated under one seed.
#include "game/GameFixture.h"

#include <sstream>

namespace {

// Runs whole games on the fixture's screen, with a simple player that closes the doors after a set
// time.
class GamePlayTest : public GameFixture {
protected:
    // Plays until the game ends or `limit` simulated seconds have passed.
    void playStage(int stage, float closeAfter, float limit = 2000)
    {
        // The stage has to be chosen before start(), which builds the game from it.
        authoredStage = stage;
        start(true);
        screen->closeAfter = closeAfter;
        // A negative closeAfter means that nobody plays: no staff is sent and the game is left to
        // time out.
        screen->sendsStaff = closeAfter >= 0;
        // The player acts before each frame, so its moves count in that same step. The limit keeps
        // a game that never ends from hanging the test: 2000 s is about 40000 steps.
        for (float t = 0; t < limit && game->trainState != Game::trainGameOver; t += 0.05f) {
            screen->play(0.05f);
            frame(0.05f);
        }
    }
    // Everything the player sees of the model, as text.
    std::string picture() const
    {
        // Numbers are written with the stream's default six digits. The passengers appear in list
        // order, so a changed order shows up as a difference too.
        std::ostringstream out;
        out << game->carried << " " << game->satisfaction << " " << game->totalDelay << " " << game->emblems << " "
            << game->trainIndex << " |";
        for (Passenger* p : passengers())
            out << " " << p->typeName << "@" << p->getPosition().x << "," << p->getPosition().y << ":" << p->state;
        return out.str();
    }
};

TEST_F(GamePlayTest, ClosingTheDoorsOfEveryTrainReachesTheResult)
{
    for (int stage : {5, 26}) {
        if (game) game->release();
        game = nullptr;
        playStage(stage, 2);
        EXPECT_EQ(game->trainState, Game::trainGameOver) << stage;
        EXPECT_EQ(game->trainIndex, game->getTotalRound()) << stage;
        EXPECT_EQ(screen->showResultCalls, 1) << stage;
        EXPECT_GT(game->carried, 0) << stage;
        EXPECT_EQ(engine::AssertReporter::getInstance()->getCount(), 0u) << stage;
        for (Passenger* p : passengers()) {
            EXPECT_GE(p->queueNo, 0);
            EXPECT_LT(p->queueNo, 4 * game->getCarCount()) << stage;
        }
        for (int c = 0; c < Game::maxCars; ++c) {
            for (int d = 0; d < 2; ++d) EXPECT_GE(game->doorLoad[c][d], 0);
        }
    }
}

TEST_F(GamePlayTest, AGameNobodyPlaysTimesOutWithoutEmblems)
{
    playStage(5, -1);
    EXPECT_EQ(game->trainState, Game::trainGameOver);
    EXPECT_EQ(game->trainIndex, 0);
    EXPECT_EQ(game->emblems, 0);
    EXPECT_EQ(game->getRewardCoins(), 0);
    EXPECT_EQ(screen->showResultCalls, 1);
    EXPECT_NEAR(game->runningTime, game->getTrainComing() + game->getTrainWaiting() + game->getGameTimeout(),
                0.1);
    // The overstay the screen showed counts as the train's delay.
    EXPECT_NEAR(game->totalDelay, game->getGameTimeout(), 0.1);
}

TEST_F(GamePlayTest, OneSeedPlaysTheSameGame)
{
    std::vector<std::string> pictures;
    // The repeated 7 shows that a seed fixes the whole game; the 8 shows that the picture can tell
    // two games apart.
    for (std::uint32_t seed : {7u, 7u, 8u}) {
        if (game) game->release();
        game = nullptr;
        engine::RandomSource::getInstance()->seed(seed);
        std::srand(seed);
        playStage(19, 3, 200);
        pictures.push_back(picture());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
}

TEST_F(GamePlayTest, TheModelTakesEveryActorOffTheScreenOnceWhenItGoes)
{
    // Stopping at 150 s leaves passengers and staff on the screen, which the release then has to
    // clear away.
    playStage(26, 2, 150);
    std::vector<Actor*> actors;
    for (Passenger* p : passengers()) actors.push_back(p);
    for (Staff* m : staff()) actors.push_back(m);
    ASSERT_FALSE(actors.empty());
    // The extra reference keeps each actor alive past the model, so its parent and game pointers
    // can still be read.
    for (Actor* a : actors) a->retain();
    // As the screen's clean-up does: its announcements hold the model too.
    screen->stopAllActions();
    game->release();
    game = nullptr;
    for (Actor* a : actors) {
        EXPECT_EQ(a->getParent(), nullptr);
        EXPECT_EQ(a->game, nullptr);
        a->release();
    }
    EXPECT_EQ(quiet.countContaining("release actor begin"), quiet.countContaining("release actor end"));
}

}  // namespace
