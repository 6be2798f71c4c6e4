// The program's own player plays the first stage through touches alone and
// earns its emblems (the carried passengers reach the collection counts only
// then); left alone, the same stage earns nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "base/TempDataDir.h"
#include "desktop/ProgramRun.h"

#ifdef DWELL_EXE

namespace {

// 6000 frames of 0.05 seconds give 300 seconds of game time. A bad exit code is recorded without
// stopping, so callers check that the report is an object before using it.
nlohmann::json runStageOne(const TempDataDir& temp, const std::string& name, const std::string& flags)
{
    const std::string arguments = "--scene game:1 --dt 0.05 --frames 6000 --seed 5 " + flags;
    const ProgramRun run = runProgram(arguments, temp.path() + name);
    EXPECT_EQ(run.exitCode, 0) << arguments;
    return run.report;
}

// Adds up the saved passengerTakeTime_ counts; rfind with position 0 matches a prefix. Values "3"
// and "4" give 7, and a store without such keys gives 0.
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
    // Comparing the whole store catches a difference in other saved values too, not just in the
    // passenger counts.
    EXPECT_EQ(again["store"], played["store"]);

    // The run without the player shows that the counts above come from its touches and not from
    // time passing.
    const nlohmann::json idle = runStageOne(temp, "idle", "");
    ASSERT_TRUE(idle.is_object());
    EXPECT_EQ(collected(idle), 0);
}

TEST(AutoPlay, WalksFromTheTitleThroughAStageToTheNextInBothLanguages)
{
    TempDataDir temp;
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        // 8000 frames of 0.05 seconds give 400 seconds of game time for the whole way.
        const std::string arguments =
            "--autoplay --dt 0.05 --frames 8000 --seed 3 --lang " + std::string(lang);
        const ProgramRun run = runProgram(arguments, temp.path() + lang);
        ASSERT_EQ(run.exitCode, 0) << arguments;
        const nlohmann::json& report = run.report;
        ASSERT_TRUE(report.is_object());
        EXPECT_TRUE(report["assertions"].empty()) << report["assertions"];
        // Title, terms, main menu, route map, stages, upgrades, the game, its
        // result, and the next stage's upgrades.
        const std::vector<std::string> scenes = report["scenes"];
        const std::vector<std::string> path = {
            "HelloWorld",          "MainMenuScene", "StationSelectScene", "LineSelectScene",
            "StationUpgradeScene", "GameLayer",     "StationUpgradeScene"};
        // The size is asserted first because the next line takes the first seven names; with a
        // shorter list the iterator would run past the end.
        ASSERT_GE(scenes.size(), path.size()) << report["scenes"];
        EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + long(path.size())), path);
        EXPECT_NE(report["overlays"].dump().find("ResultScene"), std::string::npos) << report["overlays"];
        // Cleared stages are counted over the lineClear_ keys, so the test does not depend on
        // which stage was played.
        int cleared = 0;
        for (const auto& [key, value] : report["store"].items())
            if (key.rfind("lineClear_", 0) == 0 && value == "1") ++cleared;
        EXPECT_GE(cleared, 1) << report["store"];
    }
}

TEST(AutoPlay, ASkillOutsideZeroToOneIsBadInput)
{
    TempDataDir temp;
    // Exit code 2 tells refused input from the 0 of a normal run.
    EXPECT_EQ(runProgram("--autoplay-skill 2 --frames 1", temp.path() + "d").exitCode, 2);
}

#endif
