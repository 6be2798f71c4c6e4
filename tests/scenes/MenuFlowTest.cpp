// A player's first run, played by the real `dwell`: the title, the terms, the
// main menu, the route map, a stage and its upgrades, into the game, with
// every picture found, in both languages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/TempDataDir.h"

#ifdef DWELL_EXE

namespace {

// Window pixels of a 1280 x 720 window, bottom left origin.
const char* kFirstRun =
    "on HelloWorld +10 tap 640 360\n"      // the terms open
    "on HelloWorld +40 tap 640 86\n"       // their accept button
    "on MainMenuScene +30 tap 141 470\n"   // start
    "on StationSelectScene +30 tap 140 600\n"  // the first route's row
    "on StationSelectScene +100 tap 1100 90\n"  // confirm
    "on LineSelectScene +30 tap 365 404\n"     // the pre-selected stage's start
    "on StationUpgradeScene +30 tap 1122 67\n";  // start the game

class MenuFlowTest : public testing::TestWithParam<const char*> {};

TEST_P(MenuFlowTest, FirstRunReachesTheGameThroughEveryMenu)
{
    TempDataDir dir;
    dir.write("events.txt", kFirstRun);
    const std::string command = std::string(DWELL_EXE) + " --headless --frames 560 --window 1280x720 --lang " +
                                GetParam() + " --events " + dir.path() + "events.txt --data-dir " + dir.path() +
                                "data --report " + dir.path() + "r.json > " + dir.path() + "out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("out.txt");
    const auto report = nlohmann::json::parse(dir.read("r.json"), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scenes"], nlohmann::json::array({"HelloWorld", "MainMenuScene", "StationSelectScene",
                                                       "LineSelectScene", "StationUpgradeScene", "GameLayer"}));
    EXPECT_EQ(report["events_pending"], 0);
    EXPECT_TRUE(report["assertions"].empty()) << report["assertions"].dump();
    EXPECT_EQ(report["store"]["firstRun"], "1");

    // Each screen reported, in the order the player met them.
    std::vector<std::string> reported;
    std::istringstream lines(dir.read("data/analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
        const auto record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || !record.contains("name")) continue;
        if (record["kind"] != "event" && record["kind"] != "timedEventStart") continue;
        const std::string name = record["name"];
        if (name == "EnterScene") {
            reported.push_back(record["parameters"]["SceneName"]);
        } else if (name == "StartGame" || name == "PlayGame") {
            reported.push_back(name);
        }
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"StartGame", "Menu", "Line Select", "Station Select", "upgrade",
                                                  "Game", "PlayGame"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuFlowTest, testing::Values("en", "zh"));

}  // namespace

#endif
