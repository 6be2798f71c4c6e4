/*
 * Plays finished games through the result board and checks what is saved, what is drawn and where
 * the buttons lead. A table of outcomes drives one parameterised test: it writes the earlier save,
 * makes the board, reads the disk before any frame runs, then runs frames and compares sprites and
 * labels. The other tests cover double payment, the go-on routes and the goal rows. All of them
 * work on the fixture's scene and on process-wide singletons, so an earlier save must be written
 * before initWithResult is called.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/Format.h"
#include "base/LogCapture.h"
#include "data/GameOutcome.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/Utils.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ResultFixture.h"
#include "scenes/ResultScene.h"
#include "scenes/StationUpgradeScene.h"
#include "scenes/TotalResultScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

namespace {

using resulttest::ResultFixture;

// Lies outside the emblem counts, times and money of the table, where 0 is a real value: a stored
// 0 and an entry that was never written must stay distinguishable.
constexpr int kNone = -99;  // no value stored

// Rows are filled by position, so a field added or moved here must be added or moved in every row
// too.
struct OutcomeCase {
    const char* what;
    int stationId;
    int storedEmblems;  // before the game
    int storedTime;     // kNone: never cleared
    int storedMoney;
    int emblems, delay, percent, satisfaction, coins;
    // On disk before the first frame.
    const char* clear;
    int emblemsAfter;  // kNone: not saved
    int timeAfter;     // kNone: not saved
    int moneyAfter;
    // Rise over the stage's stored count, not the emblems of this game: going from 1 to 3 gives 2,
    // and 1 emblem on a stage that has 3 gives 0.
    int emblemTotalGain;
    // On the board.
    const char* goOnButton;
    int nextStationId;  // 0: none
    const char* staff;
    int verdict;
    bool isDelayFailed, isCarriedFailed, isSatisfactionFailed;
    const char* delayText;
    const char* carriedText;
    const char* coinText;
};

// Test names carry the case's own words.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.what; }

// Emblems and time are kept separately: a game with 1 emblem and a delay of 15 against a stored 3
// and 20 leaves 3 and 15, while 3 emblems and a delay of 30 against 1 and 10 leave 3 and 10. Coins
// are added to the stored money, as in 500 + 150 = 650, and a game without emblems saves neither
// clear mark, count nor time.
const OutcomeCase kOutcomes[] = {
    {"timed-out game",
     3,
     0,
     kNone,
     500,
     0,
     80,
     40,
     30,
     0,
     "",
     kNone,
     kNone,
     500,
     0,
     "button_retry_zh.png",
     3,
     "icon_failstaff.png",
     0,
     true,
     true,
     true,
     "+80.0s",
     "40%",
     "x0"},
    {"first clear keeps a delay above the unsaved best of 0",
     3,
     0,
     kNone,
     500,
     2,
     12,
     86,
     75,
     150,
     "1",
     2,
     12,
     650,
     2,
     "button_nextstation_zh.png",
     2,
     "icon_tiredstaff.png",
     2,
     false,
     false,
     false,
     "+12.0s",
     "86%",
     "x150"},
    {"replay with fewer emblems: a lower delay still replaces the best",
     3,
     3,
     20,
     500,
     1,
     15,
     70,
     65,
     50,
     "1",
     3,
     15,
     550,
     0,
     "button_nextstation_zh.png",
     2,
     "icon_tiredstaff.png",
     1,
     false,
     false,
     false,
     "+15.0s",
     "70%",
     "x50"},
    {"more emblems with a higher delay keep the best time",
     3,
     1,
     10,
     0,
     3,
     30,
     95,
     90,
     120,
     "1",
     3,
     10,
     120,
     2,
     "button_nextstation_zh.png",
     2,
     "icon_tiredstaff.png",
     3,
     false,
     false,
     false,
     "+30.0s",
     "95%",
     "x120"},
    // The fail marks are the first emblem's rule of the stage: 42 %, 32, 58 s.
    {"on the first emblem's limits",
     2,
     0,
     kNone,
     0,
     1,
     58,
     42,
     32,
     10,
     "1",
     1,
     58,
     10,
     1,
     "button_nextstation_zh.png",
     1,
     "icon_tiredstaff.png",
     1,
     false,
     false,
     false,
     "+58.0s",
     "42%",
     "x10"},
    {"just past the first emblem's limits, an odd share shown exactly",
     2,
     0,
     kNone,
     0,
     1,
     59,
     41,
     31,
     10,
     "1",
     1,
     59,
     10,
     1,
     "button_nextstation_zh.png",
     1,
     "icon_tiredstaff.png",
     1,
     true,
     true,
     true,
     "+59.0s",
     "41%",
     "x10"},
    {"last stage of a route",
     1,
     0,
     kNone,
     0,
     3,
     5,
     95,
     90,
     160,
     "1",
     3,
     5,
     160,
     3,
     "button_totalscore_zh.png",
     0,
     "icon_tiredstaff.png",
     3,
     false,
     false,
     false,
     "+5.0s",
     "95%",
     "x160"},
    {"a share from a stage that requires nobody",
     3,
     0,
     kNone,
     0,
     0,
     0,
     INT_MIN,
     0,
     0,
     "",
     kNone,
     kNone,
     0,
     0,
     "button_retry_zh.png",
     3,
     "icon_failstaff.png",
     0,
     false,
     true,
     true,
     "+0.0s",
     "0%",
     "x0"},
};

class ResultOutcomeTest : public ResultFixture, public testing::WithParamInterface<OutcomeCase> {};

// Children of `parent` of type T, in child order, that pass `keep`.
template <class T, class Keep>
std::vector<T*> childrenOf(engine::Node* parent, Keep keep)
{
    // Only direct children are looked at, and their order is kept, because the test tells
    // equal-looking marks and labels apart by index.
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child); typed && keep(typed)) found.push_back(typed);
    }
    return found;
}

TEST_P(ResultOutcomeTest, SavesOnceBeforeTheBoardAndShowsTheOutcome)
{
    const OutcomeCase& c = GetParam();
    const std::string emblemKey = SaveKey::format(SaveKey::lineEmblem, c.stationId);
    const std::string timeKey = SaveKey::format(SaveKey::lineTime, c.stationId);
    if (c.storedEmblems > 0) store()->setIntegerForKey(emblemKey, c.storedEmblems);
    if (c.storedTime != kNone) store()->setIntegerForKey(timeKey, c.storedTime);
    store()->setIntegerForKey(SaveKey::playerMoney, c.storedMoney);
    const int emblemTotalBefore = DataManager::getInstance()->getCoin();

    ResultScene* result = ResultScene::create();
    // No frame has run yet when the disk is read below, so what this game left there was written
    // by initWithResult itself.
    ASSERT_TRUE(result->initWithResult(line(c.stationId), {c.emblems, c.delay, c.percent, c.satisfaction, c.coins}));
    scene->addChild(result);

    // Already on disk, with a digest that vouches for it.
    const auto disk = savedOnDisk();
    // Both readers use this one snapshot, which lets the end of the test compare it with the disk
    // as it is then.
    const auto textOf = [&](const std::string& key) { return disk.count(key) ? disk.at(key) : std::string(); };
    const auto numberOf = [&](const std::string& key) { return disk.count(key) ? std::stoi(disk.at(key)) : kNone; };
    EXPECT_EQ(textOf(SaveKey::format(SaveKey::lineClear, c.stationId)), c.clear);
    EXPECT_EQ(numberOf(emblemKey), c.emblemsAfter == kNone ? (c.storedEmblems > 0 ? c.storedEmblems : kNone)
                                                           : c.emblemsAfter);
    // storedTime is itself kNone for a stage never cleared, so this one comparison covers both an
    // untouched time and an absent one.
    EXPECT_EQ(numberOf(timeKey), c.timeAfter == kNone ? c.storedTime : c.timeAfter);
    EXPECT_EQ(numberOf(SaveKey::playerMoney), c.moneyAfter);
    // save.txt has to hold the digest of the exact bytes of the defaults file, so a write to one
    // without the other shows up here.
    EXPECT_EQ(data().read("save.txt"), SaveStore::saveDigest(data().read(engine::UserDefaults::fileName)));
    EXPECT_EQ(DataManager::getInstance()->getCoin(), emblemTotalBefore + c.emblemTotalGain);
    LineData* expectedNext = c.nextStationId ? line(c.nextStationId) : nullptr;
    EXPECT_EQ(result->getNextLine(), expectedNext);
    // After a game without emblems the next line is the stage itself, so unlocking is checked only
    // when a clear leads on to another one.
    if (expectedNext && c.emblems > 0) {
        EXPECT_FALSE(expectedNext->locked);
    }

    ASSERT_TRUE(framesUntilButtons(result));
    frames(30);

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shows(result->getChildByTag(i), i < c.emblems ? "icon_gold_large.png" : "icon_silver_large.png"))
            << i;
    }
    EXPECT_TRUE(shows(result->getChildByTag(4), c.staff));
    engine::Node* box = result->getChildByTag(3);
    ASSERT_NE(box, nullptr);
    const std::string verdict = engine::formatText("txt_titleresult%d_zh.png", c.verdict);
    EXPECT_EQ(childrenOf<engine::Sprite>(box, [&](engine::Sprite* s) { return shows(s, verdict); }).size(), 1u);
    EXPECT_TRUE(shows(result->getChildByTag(6), engine::formatText("txt_talkresult%d_zh.png", c.verdict)));

    // All three marks exist in every outcome and only their visibility changes, so the index
    // stands for the row: delay, carried share, satisfaction.
    const auto fails = childrenOf<engine::Sprite>(box, [](engine::Sprite* s) { return shows(s, "txt_fail_en.png"); });
    ASSERT_EQ(fails.size(), 3u);
    EXPECT_EQ(fails[0]->isVisible(), c.isDelayFailed);
    EXPECT_EQ(fails[1]->isVisible(), c.isCarriedFailed);
    EXPECT_EQ(fails[2]->isVisible(), c.isSatisfactionFailed);
    const auto labels = childrenOf<engine::Label>(box, [](engine::Label*) { return true; });
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->getString(), c.delayText);
    EXPECT_EQ(labels[1]->getString(), c.carriedText);
    EXPECT_EQ(labels[2]->getString(), c.coinText);

    ASSERT_NE(result->getRestButton(), nullptr);
    EXPECT_TRUE(result->getRestButton()->isVisible());
    EXPECT_TRUE(buttonShows(result->getNextButton(), c.goOnButton));
    EXPECT_TRUE(buttonShows(result->getRestButton(), "button_needrest_zh.png"));

    // Whatever is pressed afterwards, the outcome stays written once.
    engine::LogCapture log;
    // The button and then the back key are pressed with no settle() in between; the second press
    // must not start another exit.
    tap(result->getRestButton());
    engine::KeypadDispatcher::getInstance()->backClicked();
    settle();
    EXPECT_NE(landedOn<MainMenuScene>(), nullptr);
    EXPECT_EQ(log.countContaining("release --- frame"), 1u);
    // numberOf still reads the snapshot taken before the board appeared, savedText the present
    // disk; equal values mean that leaving paid nothing more.
    EXPECT_EQ(numberOf(SaveKey::playerMoney), std::stoi(savedText(SaveKey::playerMoney)));
    EXPECT_EQ(scenesReported(), (std::vector<std::string>{"Result", "Menu"}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ResultOutcomeTest, testing::ValuesIn(kOutcomes),
                         [](const testing::TestParamInfo<OutcomeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index is used here and the wording comes out through PrintTo.
                             return "case" + std::to_string(info.index);
                         });

class ResultSceneTest : public ResultFixture {
protected:
    ResultScene* show(int stationId, int emblems, int delay, int percent, int satisfaction, int coins)
    {
        ResultScene* result = ResultScene::create();
        EXPECT_TRUE(result->initWithResult(line(stationId), {emblems, delay, percent, satisfaction, coins}));
        scene->addChild(result);
        return result;
    }
    static void runBoard(ResultScene* result)
    {
        EXPECT_TRUE(framesUntilButtons(result));
        frames(30);
    }
};

TEST_F(ResultSceneTest, OneGameIsPaidOnceAndLeftOnce)
{
    ResultScene* result = show(3, 2, 12, 86, 75, 150);
    runBoard(result);
    // A second hand-off of the same game pays nothing.
    EXPECT_FALSE(result->initWithResult(line(3), {2, 12, 86, 75, 150}));
    EXPECT_EQ(savedText(SaveKey::playerMoney), "150");
    engine::RandomSource::getInstance()->seed(seedDrawing(2));
    engine::LogCapture log;
    // Two different exits are asked for with no frame run between them, and the first one wins:
    // the main menu is reached, one release is logged and one scene is left on the director.
    engine::KeypadDispatcher::getInstance()->backClicked();
    result->getNextButton()->activate();
    settle();
    EXPECT_NE(landedOn<MainMenuScene>(), nullptr);
    EXPECT_EQ(log.countContaining("release --- frame"), 1u);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(ResultSceneTest, GoOnLeadsToTheNextStageOrTheRetryOrTheTotal)
{
    // Two emblems on station 3 lead to the upgrades of station 2; none leads back to those of
    // station 3 for another try.
    const struct {
        int stationId, emblems;
        int upgradedStationId;
    } cases[] = {
        {3, 2, 2},
        {3, 0, 3},
    };
    for (const auto& c : cases) {
        ResultScene* result = show(c.stationId, c.emblems, 10, 90, 80, 0);
        runBoard(result);
        engine::RandomSource::getInstance()->seed(seedDrawing(3));
        tap(result->getNextButton());
        settle();
        ASSERT_NE(landedOn<StationUpgradeScene>(), nullptr) << c.stationId;
        EXPECT_EQ(StationUpgradeScene::getUpgradingStage(), line(c.upgradedStationId));
        // show() adds to the fixture's scene, which the upgrade screen has replaced, so each round
        // needs a fresh one; the frame lets the director take it.
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        frame();
    }
    ResultScene* last = show(1, 3, 10, 90, 80, 0);
    runBoard(last);
    tap(last->getNextButton());
    settle();
    EXPECT_NE(dynamic_cast<TotalResultScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

// The goals beside the rows are the stage's three rules (station 3: 41 %,
// 31, 59 s; 66 %, 51, 29 s; 86 %, 71, 12 s), each marked by this game.
TEST_F(ResultSceneTest, TheRowsShowEachEmblemsGoalMarkedMetOrMissed)
{
    // A delay of 20 is within 59 and 29 but not 12, a share of 70 reaches 41 and 66 but not 86,
    // and a satisfaction of 60 reaches 31 and 51 but not 71. So the first two emblems' goals are
    // met and the third's are not.
    ResultScene* result = show(3, 2, 20, 70, 60, 90);
    runBoard(result);
    std::map<std::string, bool> isMet;
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                const engine::Color3B colour = label->getColor();
                // Met goals are told by colour alone: more green than red counts as met. Labels
                // with the same text share one entry and the last one visited wins, which works
                // for the goals because their nine texts differ.
                isMet[label->getString()] = colour.g > colour.r;
            }
            collect(child);
        }
    };
    collect(result->getChildByTag(3));
    const std::pair<const char*, bool> expected[] = {
        {"\xE2\x89\xA4 59 s", true},  {"\xE2\x89\xA5 41%", true},  {"\xE2\x89\xA5 31", true},
        {"\xE2\x89\xA4 29 s", true},  {"\xE2\x89\xA5 66%", true},  {"\xE2\x89\xA5 51", true},
        {"\xE2\x89\xA4 12 s", false}, {"\xE2\x89\xA5 86%", false}, {"\xE2\x89\xA5 71", false},
    };
    for (const auto& [goal, met] : expected) {
        // Checked before the lookup, because operator[] would insert false for an absent text and
        // the three goals expected as false would then pass.
        ASSERT_EQ(isMet.count(goal), 1u) << goal;
        EXPECT_EQ(isMet[goal], met) << goal;
    }
}

}  // namespace
