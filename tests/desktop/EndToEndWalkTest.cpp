// The whole game as a curious player meets it: from the title on a fresh data
// directory the program's own player, on its tour, clears the first two
// routes, opens the third with its emblems and goes through every screen the
// program knows (the ranking against a real backend), switching the language
// in the settings and leaving the window once in the middle of a game.
// Quitting writes the save, and a second start on the same directory finds
// the progress and plays on in a route it opened. From a fresh start the tour
// is taken again with the keyboard alone and with a game controller alone:
// each wins its games and reaches every screen too. One test per starting language, so the two
// run side by side.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ScreenCatalog.h"
#include "backend/RunningBackend.h"
#include "base/Settings.h"
#include "base/TempDataDir.h"
#include "shell/SceneRegistry.h"

#ifdef DWELL_EXE

namespace {

// Known to the registry yet never entered under that name by a player: the
// engine's empty scene, the bases every screen derives from, and the loading
// scene no screen opens.
const std::set<std::string> kNotEnteredByPlayers = {"Scene", "BaseScene", "BaseLayer", "LoadGameScene"};

// Routes 1 and 2 hold stages 1 to 10; route 3, which 15 emblems open, 11 to 15.
constexpr int kFirstTwoRoutesLastStage = 10;
constexpr int kLastStageLooked = 30;

// The backend shares the game's salt, which also signs the settings bundle.
backend::BackendConfig sharedSaltBackend()
{
    backend::BackendConfig config = RunningBackend::testConfig();
    config.salt = engine::Settings::getInstance()->getString("salt");
    return config;
}

std::vector<std::string> registeredScreenNames()
{
    registerScreens();
    std::vector<std::string> names = engine::SceneRegistry::getInstance()->screenNames();
    engine::SceneRegistry::destroyInstance();
    return names;
}

struct WalkRun {
    nlohmann::json report;
    std::vector<nlohmann::json> analytics;  // the events this run added
    std::string log;
};

class EndToEndWalk : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(_backend.error(), "");
        std::ofstream config(_temp.path() + "dwell.conf");
        config << "backend_url = " << _backend.baseUrl() << "\n";
        // The window is left in the middle of a game and come back to.
        std::ofstream(_temp.path() + "away.events")
            << "on GameLayer#4 +300 background\non GameLayer#4 +320 foreground\n";
    }

    // A run on the walk's data directory, or on `data` (ending in a slash).
    WalkRun run(const std::string& name, const std::string& flags, const std::string& data = "")
    {
        const std::string out = _temp.path() + name;
        const std::string dir = data.empty() ? dataDir() : data;
        const std::string command = "'" DWELL_EXE "' --headless --verbose --dt 0.05 " + flags +
                                    " --data-dir '" + dir + "' --config '" + _temp.path() +
                                    "dwell.conf' --report '" + out + ".json' >'" + out + ".log' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        WalkRun result;
        std::ifstream logFile(out + ".log");
        result.log.assign(std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>());
        std::ifstream report(out + ".json");
        result.report = nlohmann::json::parse(report, nullptr, false);
        if (!data.empty()) return result;
        std::ifstream analytics(dataDir() + "analytics.jsonl");
        std::size_t line = 0;
        for (std::string text; std::getline(analytics, text); ++line)
            if (line >= _analyticsLines)
                result.analytics.push_back(nlohmann::json::parse(text, nullptr, false));
        _analyticsLines = line;
        return result;
    }

    std::string dataDir() const { return _temp.path() + "data/"; }

    TempDataDir _temp;
    RunningBackend _backend{sharedSaltBackend()};
    std::size_t _analyticsLines = 0;
};

std::string stored(const nlohmann::json& report, const std::string& key)
{
    const nlohmann::json& store = report["store"];
    return store.contains(key) ? store[key].get<std::string>() : "";
}

bool hasEvent(const WalkRun& run, const std::string& name, const std::string& parameter,
              const std::string& value)
{
    for (const nlohmann::json& line : run.analytics)
        if (line.value("name", "") == name && line.contains("parameters") &&
            line["parameters"].value(parameter, "") == value)
            return true;
    return false;
}

std::set<std::string> enteredScreens(const nlohmann::json& report)
{
    std::set<std::string> entered;
    for (const auto& name : report["scenes"]) entered.insert(name.get<std::string>());
    for (const auto& name : report["overlays"]) entered.insert(name.get<std::string>());
    return entered;
}

// The registered screens `entered` lacks, beside those players never enter.
std::vector<std::string> screensMissed(const std::set<std::string>& entered)
{
    std::vector<std::string> missed;
    for (const std::string& screen : registeredScreenNames())
        if (!kNotEnteredByPlayers.count(screen) && !entered.count(screen)) missed.push_back(screen);
    return missed;
}

std::set<int> clearedStages(const nlohmann::json& report)
{
    std::set<int> stages;
    for (int stage = 1; stage <= kLastStageLooked; ++stage)
        if (stored(report, "lineClear_" + std::to_string(stage)) == "1") stages.insert(stage);
    return stages;
}

}  // namespace

TEST_P(EndToEndWalk, ClearsTwoRoutesThroughEveryScreenAndFindsItsProgressAgain)
{
    const std::string lang = GetParam();
    const WalkRun walk = run("walk", "--autoplay-tour --frames 70000 --seed 3 --lang " + lang +
                                         " --events '" + _temp.path() + "away.events'");
    ASSERT_TRUE(walk.report.is_object());
    EXPECT_TRUE(walk.report["assertions"].empty()) << walk.report["assertions"];

    EXPECT_EQ(screensMissed(enteredScreens(walk.report)), std::vector<std::string>{})
        << "scenes " << walk.report["scenes"] << ", overlays " << walk.report["overlays"];
    // Every detour found the buttons it looks for (the player says where it did not).
    EXPECT_EQ(walk.log.find("autoplay:"), std::string::npos)
        << walk.log.substr(walk.log.find("autoplay:"), 200);
    // Paused and gone on, paused and ended, and paused by going away.
    int pauses = 0;
    for (const auto& name : walk.report["overlays"]) pauses += name == "PauseScene";
    EXPECT_EQ(pauses, 3) << walk.report["overlays"];
    EXPECT_EQ(walk.report["events_applied"], 2);
    // The notices both from the game (a first staff call) and from the board.
    EXPECT_TRUE(hasEvent(walk, "EnterScene", "SceneName", "bad behaviors"));
    int notices = 0;
    for (const auto& name : walk.report["overlays"]) notices += name == "NoticeScene";
    EXPECT_GE(notices, 2);
    // The ranking's reply came from the backend.
    std::ifstream ranking(dataDir() + "ranking.txt");
    EXPECT_TRUE(nlohmann::json::parse(ranking, nullptr, false).is_object());
    // The settings switched the language.
    EXPECT_EQ(stored(walk.report, "setting_lang"), lang == "en" ? "1" : "0");

    const std::set<int> cleared = clearedStages(walk.report);
    for (int stage = 1; stage <= kFirstTwoRoutesLastStage; ++stage) {
        EXPECT_TRUE(cleared.count(stage)) << "stage " << stage << ": " << walk.report["store"];
        EXPECT_NE(stored(walk.report, "lineEmblem_" + std::to_string(stage)), "0");
    }
    EXPECT_TRUE(hasEvent(walk, "PlayGame", "Line", "3")) << "the emblems did not open the third route";
    const std::string money = stored(walk.report, "player_money");
    EXPECT_GT(std::atoi(money.c_str()), 0);
    // Once the money covered it, the tour bought a stage's capacity.
    bool hasBought = false;
    for (const auto& [key, value] : walk.report["store"].items())
        hasBought = hasBought || (key.rfind("upgradeCapacity_", 0) == 0 && value == "1");
    EXPECT_TRUE(hasBought) << walk.report["store"];

    // Started again, the plain player finds all of it and goes on where the
    // saved emblems lead: past the first two routes.
    const WalkRun again = run("again", "--autoplay --frames 2000 --seed 4");
    ASSERT_TRUE(again.report.is_object());
    EXPECT_TRUE(again.report["assertions"].empty()) << again.report["assertions"];
    for (int stage = 1; stage <= kFirstTwoRoutesLastStage; ++stage) {
        const std::string emblems = "lineEmblem_" + std::to_string(stage);
        EXPECT_EQ(stored(again.report, emblems), stored(walk.report, emblems)) << emblems;
    }
    EXPECT_EQ(clearedStages(again.report), cleared);
    EXPECT_EQ(stored(again.report, "player_money"), money);
    bool playsAnOpenedRoute = false;
    for (const nlohmann::json& line : again.analytics)
        if (line.value("name", "") == "PlayGame" && line.contains("parameters"))
            playsAnOpenedRoute =
                playsAnOpenedRoute || std::atoi(line["parameters"].value("Line", "0").c_str()) > 2;
    EXPECT_TRUE(playsAnOpenedRoute) << again.report["scenes"];

    // With the keyboard alone, and with a game controller alone, the tour is
    // taken again from a fresh start: the highlight sends staff, picks up
    // litter and evens the queues, so the player wins, and the screens only
    // a won game leads to (the quiz with its answer, a route's total) are
    // reached by play.
    for (const char* hands : {"keys", "gamepad"}) {
        const WalkRun tour = run(hands,
                                 std::string("--autoplay-tour --autoplay-input ") + hands +
                                     " --frames 70000 --seed 5 --lang " + lang,
                                 _temp.path() + hands + "-data/");
        ASSERT_TRUE(tour.report.is_object()) << hands;
        EXPECT_TRUE(tour.report["assertions"].empty()) << tour.report["assertions"];
        // Every button the tour wanted, the focus reached; all it wanted to see to, the highlight.
        EXPECT_EQ(tour.log.find("autoplay:"), std::string::npos)
            << hands << ": " << tour.log.substr(tour.log.find("autoplay:"), 200);
        EXPECT_TRUE(clearedStages(tour.report).count(1)) << hands << ": " << tour.report["store"];
        EXPECT_NE(stored(tour.report, "lineEmblem_1"), "0") << hands;
        const std::set<std::string> entered = enteredScreens(tour.report);
        for (const char* wonOnly : {"QuizScene", "ViewAnswerScene", "TotalResultScene"})
            EXPECT_TRUE(entered.count(wonOnly)) << hands << " reached no " << wonOnly;
        EXPECT_EQ(screensMissed(entered), std::vector<std::string>{}) << hands;
    }
}

INSTANTIATE_TEST_SUITE_P(FromEachLanguage, EndToEndWalk, testing::Values("en", "zh"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

#endif
