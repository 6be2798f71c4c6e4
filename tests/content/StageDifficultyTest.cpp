// The shipped stages as the program's own player meets them: the first stage
// is cleared with every emblem by the best player, the last one is beyond a
// middling player without upgrades, and a player who never touches the game
// earns nothing, on the first stage as on the last.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "base/TempDataDir.h"
#include "desktop/ProgramRun.h"

#ifdef DWELL_EXE

namespace {

struct StageCase {
    const char* name;
    int stationId;
    const char* player;  // the flags of the player, empty for nobody
    long frames;         // enough for the game and its board
    int emblems;
};

class StageDifficultyTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageDifficultyTest, EarnsItsEmblems)
{
    const StageCase& c = GetParam();
    TempDataDir temp;
    const std::string arguments = "--scene game:" + std::to_string(c.stationId) +
                                  " --dt 0.05 --seed 1 --frames " + std::to_string(c.frames) + " " + c.player;
    const ProgramRun run = runProgram(arguments, temp.path() + "run");
    ASSERT_EQ(run.exitCode, 0) << arguments;
    const nlohmann::json& report = run.report;
    ASSERT_TRUE(report.is_object());
    EXPECT_TRUE(report["assertions"].empty()) << report["assertions"];
    // The game ended and its board recorded what it earned.
    ASSERT_NE(report["overlays"].dump().find("ResultScene"), std::string::npos) << report["overlays"];
    const std::string key = "lineEmblem_" + std::to_string(c.stationId);
    const nlohmann::json& store = report["store"];
    const int emblems = store.contains(key) ? std::stoi(store[key].get<std::string>()) : 0;
    EXPECT_EQ(emblems, c.emblems) << store;
    if (c.emblems == 0) {
        EXPECT_EQ(store.dump().find("passengerTakeTime_"), std::string::npos) << store;
    }
}

const StageCase kCases[] = {
    {"FirstStageBestPlayer", 5, "--autoplay-skill 1", 7000, 3},
    {"FirstStageIdle", 5, "", 4000, 0},
    {"LastStageIdle", 26, "", 4000, 0},
    {"LastStageHalfSkill", 26, "--autoplay-skill 0.5", 13000, 0},
};

INSTANTIATE_TEST_SUITE_P(ShippedStages, StageDifficultyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

#endif
