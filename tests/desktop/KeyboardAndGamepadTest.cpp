// The menus by keyboard alone and by gamepad alone, in the real program: the
// arrows (the d-pad) move the focus down the main menu's buttons, Enter (A)
// presses, Esc (B) goes back, the tutorial's pages turn with the arrows, and
// on the game screen the gamepad's Start pauses and A goes on; the cards laid
// over a screen (the quiz's answer, the purchase card) take the focus while
// they are open, and the quiz is answered without the pointer.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "base/TempDataDir.h"
#include "desktop/ProgramRun.h"

#ifdef DWELL_EXE

namespace {

struct Controls {
    const char* name;
    const char* down;
    const char* up;
    const char* right;
    const char* press;
    const char* back;
    const char* pause;
};

constexpr Controls kControls[] = {
    {"keyboard", "key down", "key up", "key right", "key enter", "key back", "key p"},
    {"gamepad", "pad dpdown", "pad dpup", "pad dpright", "pad a", "pad b", "pad start"},
};

// Down to the third button (the tutorial) and in, a page on and out; down to
// the settings and in and out; then the pointer moves and hides the focus, the
// next arrow shows it again where it was, and up past the top is Start, into
// the route map.
std::string menuWalk(const Controls& c)
{
    std::string events;
    auto on = [&](const char* scene, int frame, const char* action) {
        events += std::string("on ") + scene + " +" + std::to_string(frame) + " " + action + "\n";
    };
    on("MainMenuScene", 30, c.down);
    on("MainMenuScene", 32, c.down);
    on("MainMenuScene", 34, c.down);
    on("MainMenuScene", 36, c.press);
    on("TutorialScene", 20, c.right);
    on("TutorialScene", 40, c.back);
    on("MainMenuScene", 100, c.down);
    on("MainMenuScene", 102, c.press);
    on("SettingScene", 20, c.back);
    on("MainMenuScene", 200, "hover 700 400");
    on("MainMenuScene", 202, c.down);
    for (int frame = 204; frame <= 210; frame += 2) on("MainMenuScene", frame, c.up);
    on("MainMenuScene", 212, c.press);
    return events;
}

// An action on the scene's input frames from `first` on, one a frame.
std::string onFrames(const char* scene, int first, const std::string& action, int count)
{
    std::string events;
    for (int i = 0; i < count; ++i)
        events += std::string("on ") + scene + " +" + std::to_string(first + i) + " " + action + "\n";
    return events;
}

}  // namespace

TEST(KeyboardAndGamepad, EveryMenuStepIsReachedWithoutThePointerPressingAnything)
{
    for (const Controls& c : kControls) {
        TempDataDir temp;
        std::ofstream(temp.path() + "walk.events") << menuWalk(c);
        const ProgramRun run =
            runProgram("--scene menu --lang en --frames 320 --events '" + temp.path() + "walk.events'",
                       temp.path() + "menu");
        ASSERT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.report["events_pending"], 0) << c.name;
        EXPECT_EQ(run.report["overlays"], nlohmann::json::array({"TutorialScene", "SettingScene"})) << c.name;
        EXPECT_EQ(run.report["scenes"], nlohmann::json::array({"MainMenuScene", "StationSelectScene"}))
            << c.name;

        std::ofstream(temp.path() + "pause.events")
            << "on GameLayer +40 " << c.pause << "\non PauseScene +20 " << c.pause << "\non GameLayer +100 "
            << c.pause << "\non PauseScene#2 +20 " << c.press << "\n";
        const ProgramRun game = runProgram(
            "--scene game:1 --frames 260 --events '" + temp.path() + "pause.events'", temp.path() + "game");
        ASSERT_EQ(game.exitCode, 0) << c.name;
        EXPECT_EQ(game.report["events_pending"], 0) << c.name;
        EXPECT_EQ(game.report["overlays"], nlohmann::json::array({"PauseScene", "PauseScene"})) << c.name;
    }
}

TEST(KeyboardAndGamepad, CardsOverAScreenTakeTheFocusUntilTheyClose)
{
    for (const Controls& c : kControls) {
        TempDataDir temp;
        // The first answer, the answer card's only button, then right to the quiz's continue.
        std::ofstream(temp.path() + "quiz.events")
            << onFrames("QuizScene", 30, c.down, 1) << onFrames("QuizScene", 31, c.press, 1)
            << onFrames("ViewAnswerScene", 30, c.down, 1) << onFrames("ViewAnswerScene", 31, c.press, 1)
            << onFrames("ViewAnswerScene", 60, c.right, 2) << onFrames("ViewAnswerScene", 62, c.press, 1);
        const ProgramRun quiz =
            runProgram("--scene quiz --lang en --frames 300 --events '" + temp.path() + "quiz.events'",
                       temp.path() + "quiz");
        ASSERT_EQ(quiz.exitCode, 0) << c.name;
        EXPECT_EQ(quiz.report["events_pending"], 0) << c.name;
        EXPECT_EQ(quiz.report["overlays"], nlohmann::json::array({"ViewAnswerScene"})) << c.name;
        EXPECT_EQ(quiz.report["scenes"], nlohmann::json::array({"QuizScene", "MainMenuScene"})) << c.name;

        // The purchase card's Cancel, not the upgrade buttons under it; once the card has
        // slid away, down and right to Start.
        std::ofstream(temp.path() + "card.events") << onFrames("StationUpgradeScene", 30, c.down, 1)
                                                   << onFrames("StationUpgradeScene", 31, c.press, 1)
                                                   << onFrames("StationUpgradeScene", 70, c.down, 10)
                                                   << onFrames("StationUpgradeScene", 80, c.right, 10)
                                                   << onFrames("StationUpgradeScene", 90, c.press, 1);
        const ProgramRun card =
            runProgram("--scene popup --lang en --frames 200 --events '" + temp.path() + "card.events'",
                       temp.path() + "card");
        ASSERT_EQ(card.exitCode, 0) << c.name;
        EXPECT_EQ(card.report["events_pending"], 0) << c.name;
        EXPECT_EQ(card.report["scenes"], nlohmann::json::array({"StationUpgradeScene", "GameLayer"}))
            << c.name;
    }
}

#endif
