// The program's own player plays the first stage through touches alone and
// earns its emblems (the carried passengers reach the collection counts only
// then); left alone, the same stage earns nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/TempDataDir.h"

#ifdef DWELL_EXE

namespace {

nlohmann::json runStageOne(const TempDataDir& temp, const std::string& name, const std::string& flags)
{
    const std::string dir = temp.path() + name;
    const std::string command = "'" DWELL_EXE "' --headless --scene game:1 --dt 0.05 --frames 6000 --seed 5 " +
                                flags + " --data-dir '" + dir + "' --report '" + dir + ".json' >'" + dir +
                                ".log' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(dir + ".json");
    return nlohmann::json::parse(in, nullptr, false);
}

int collected(const nlohmann::json& report)
{
    int total = 0;
    for (const auto& [key, value] : report["store"].items())
        if (key.rfind("passengerTakeTime_", 0) == 0) total += std::stoi(value.get<std::string>());
    return total;
}

}  // namespace

TEST(AutoPlay, PlaysTheFirstStageToItsEmblemsThroughTouches)
{
    TempDataDir temp;
    const nlohmann::json played = runStageOne(temp, "played", "--autoplay");
    ASSERT_TRUE(played.is_object());
    EXPECT_TRUE(played["assertions"].empty()) << played["assertions"];
    EXPECT_GT(collected(played), 0);

    // The same seed plays the same game.
    const nlohmann::json again = runStageOne(temp, "again", "--autoplay");
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["store"], played["store"]);

    const nlohmann::json idle = runStageOne(temp, "idle", "");
    ASSERT_TRUE(idle.is_object());
    EXPECT_EQ(collected(idle), 0);
}

TEST(AutoPlay, WalksFromTheTitleThroughAStageToTheNextInBothLanguages)
{
    TempDataDir temp;
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        const std::string dir = temp.path() + lang;
        const std::string command = "'" DWELL_EXE "' --headless --autoplay --dt 0.05 --frames 8000 --seed 3 --lang " +
                                    std::string(lang) + " --data-dir '" + dir + "' --report '" + dir + ".json' >'" +
                                    dir + ".log' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(dir + ".json");
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(report.is_object());
        EXPECT_TRUE(report["assertions"].empty()) << report["assertions"];
        // Title, terms, main menu, route map, stages, upgrades, the game, its
        // result, and the next stage's upgrades.
        const std::vector<std::string> scenes = report["scenes"];
        const std::vector<std::string> path = {"HelloWorld", "MainMenuScene", "StationSelectScene", "LineSelectScene",
                                               "StationUpgradeScene", "GameLayer", "StationUpgradeScene"};
        ASSERT_GE(scenes.size(), path.size()) << report["scenes"];
        EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + long(path.size())), path);
        EXPECT_NE(report["overlays"].dump().find("ResultScene"), std::string::npos) << report["overlays"];
        int cleared = 0;
        for (const auto& [key, value] : report["store"].items())
            if (key.rfind("lineClear_", 0) == 0 && value == "1") ++cleared;
        EXPECT_GE(cleared, 1) << report["store"];
    }
}

TEST(AutoPlay, ASkillOutsideZeroToOneIsBadInput)
{
    TempDataDir temp;
    const std::string command = "'" DWELL_EXE "' --headless --autoplay-skill 2 --frames 1 --data-dir '" +
                                temp.path() + "d' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

#endif
