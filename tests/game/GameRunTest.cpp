// A whole game of stage 1 as a player plays it, run headless by the real
// `dwell`: a script that sees to the passengers at the doors and closes the
// doors of every train reaches the result, by taps or by keys; without input
// the game times out with no emblems.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef DWELL_EXE

namespace fs = std::filesystem;

namespace {

// Window points at 1280 x 720: the car buttons of the first two cars, the
// doorways of the car on screen and the close-door button.
constexpr const char* kFirstCar = "242 40";
constexpr const char* kSecondCar = "420 40";
constexpr const char* kLeftDoorway = "333 460";
constexpr const char* kRightDoorway = "747 460";
constexpr const char* kCloseDoor = "80 220";

struct GameRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string output;
};

class GameRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(testing::TempDir()) / ("dwell_game_run_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    GameRun play(const std::string& events, int frames)
    {
        std::ofstream(dir / "events.txt") << events;
        const fs::path report = dir / "report.json";
        const std::string command =
            "'" + std::string(DWELL_EXE) + "' --headless --verbose --seed 3 --dt 0.05 --scene game:1" +
            " --frames " + std::to_string(frames) + " --data-dir '" + (dir / "data").string() +
            "' --events '" + (dir / "events.txt").string() + "' --report '" + report.string() + "' >'" +
            (dir / "out.txt").string() + "' 2>&1";
        GameRun run;
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(report);
        run.report = nlohmann::json::parse(in, nullptr, false);
        std::ifstream out(dir / "out.txt");
        run.output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        return run;
    }

    fs::path dir;
};

// Every five seconds: on each car, tap both doorways (a passenger blocking one
// gets staff) and press the close-door button.
std::string attendTheDoors(int frames)
{
    std::string events;
    for (int base = 20; base < frames; base += 100) {
        const std::pair<int, const char*> taps[] = {
            {0, kFirstCar},   {20, kLeftDoorway}, {30, kRightDoorway}, {40, kCloseDoor},
            {50, kSecondCar}, {70, kLeftDoorway}, {80, kRightDoorway}, {90, kCloseDoor},
        };
        for (const auto& [offset, point] : taps)
            events += "at " + std::to_string(base + offset) + " tap " + point + "\n";
    }
    return events;
}

std::size_t countDepartures(const std::string& output)
{
    std::size_t departures = 0;
    for (std::size_t at = output.find("nextTrain"); at != std::string::npos;
         at = output.find("nextTrain", at + 1))
        ++departures;
    return departures;
}

// The same with the keyboard (the digit keys choose the car, Space and Enter
// close the doors) or a gamepad (the d-pad and the stick choose, A closes).
struct DoorKeys {
    const char* firstCar;
    const char* secondCar;
    const char* close;
    const char* closeAgain;
};
constexpr DoorKeys kKeyboard{"key 1", "key 2", "key space", "key enter"};
constexpr DoorKeys kGamepad{"pad dpleft", "pad leftx 0.9\nat BASE pad leftx 0", "pad a", "pad a"};

std::string attendTheDoorsBy(const DoorKeys& keys, int frames)
{
    std::string events;
    for (int base = 20; base < frames; base += 100) {
        const std::pair<int, std::string> actions[] = {
            {0, keys.firstCar},
            {20, "tap " + std::string(kLeftDoorway)},
            {30, "tap " + std::string(kRightDoorway)},
            {40, keys.close},
            {50, keys.secondCar},
            {70, "tap " + std::string(kLeftDoorway)},
            {80, "tap " + std::string(kRightDoorway)},
            {90, keys.closeAgain},
        };
        for (const auto& [offset, action] : actions) {
            std::string line = "at " + std::to_string(base + offset) + " " + action + "\n";
            // The stick comes back to rest a frame later.
            if (const auto at = line.find("BASE"); at != std::string::npos)
                line.replace(at, 4, std::to_string(base + offset + 1));
            events += line;
        }
    }
    return events;
}

}  // namespace

TEST_F(GameRunTest, ClosingTheDoorsOfEveryTrainReachesTheResult)
{
    const GameRun run = play(attendTheDoors(4800), 4800);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.report.is_object());
    // Taps after the result may lead on from it; the game came first and handed over to the result.
    ASSERT_FALSE(run.report["scenes"].empty());
    EXPECT_EQ(run.report["scenes"][0], "GameLayer");
    ASSERT_FALSE(run.report["overlays"].empty());
    EXPECT_EQ(run.report["overlays"][0], "ResultScene");
    EXPECT_EQ(run.report["assertions"], nlohmann::json::array());
    // Three trains left; the game did not time out.
    EXPECT_EQ(countDepartures(run.output), 3u);
}

TEST_F(GameRunTest, TheKeyboardOrAGamepadClosesTheDoorsOfEveryTrainToo)
{
    for (const DoorKeys* keys : {&kKeyboard, &kGamepad}) {
        const GameRun run = play(attendTheDoorsBy(*keys, 4800), 4800);
        ASSERT_EQ(run.exitCode, 0) << keys->close << "\n" << run.output;
        ASSERT_TRUE(run.report.is_object());
        ASSERT_FALSE(run.report["overlays"].empty());
        EXPECT_EQ(run.report["overlays"][0], "ResultScene") << keys->close;
        EXPECT_EQ(run.report["assertions"], nlohmann::json::array());
        EXPECT_EQ(countDepartures(run.output), 3u) << keys->close;
        fs::remove_all(dir / "data");
    }
}

TEST_F(GameRunTest, WithoutInputTheGameTimesOutWithNoEmblems)
{
    // The first train is due at 29 s and leaves at 82 s; 90 s later the game is given up.
    const GameRun run = play("", 3600);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.report.is_object());
    EXPECT_EQ(run.report["overlays"], nlohmann::json::array({"ResultScene"}));
    EXPECT_EQ(run.output.find("nextTrain"), std::string::npos);
    // The train still in overstayed by the 90 s the screen showed: that is the delay.
    EXPECT_NE(run.output.find("show result 0 90 "), std::string::npos);
}

#endif
