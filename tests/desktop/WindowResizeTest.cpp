// A window resized while the game runs: the screen on show is laid out again
// at the new size and looks as it does in a run started at that size; a
// screen that cannot be made again now (a game under way, a purchase card
// open) keeps its layout, scaled to the window, until it can. Through the
// headless twin: the events file's `resize` is the window's resize event.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/TempDataDir.h"
#include "desktop/ProgramRun.h"

#ifdef DWELL_EXE

namespace {

struct ResizeCase {
    const char* scene;
    int width, height;
};

// Screens that stand still once shown, so that their pictures can be compared pixel for pixel.
const ResizeCase kCases[] = {
    {"upgrade:1", 1024, 768},
    {"centre", 2560, 1080},
    {"map", 1024, 768},
};

}  // namespace

TEST(WindowResize, TheScreenIsLaidOutAgainAsARunStartedAtThatSize)
{
    for (const ResizeCase& c : kCases) {
        SCOPED_TRACE(c.scene);
        TempDataDir temp;
        const std::string size = std::to_string(c.width) + " " + std::to_string(c.height);
        std::ofstream(temp.path() + "resize.events") << "at 10 resize " << size << "\n";
        // The screen made again at frame 10 has been up as long as the other one at the end.
        const ProgramRun resized =
            runProgram(std::string("--scene ") + c.scene + " --seed 3 --frames 80 --events '" + temp.path() +
                           "resize.events' --screenshot '" + temp.path() + "resized.png'",
                       temp.path() + "resized");
        const ProgramRun started = runProgram(
            std::string("--scene ") + c.scene + " --seed 3 --frames 71 --window " + std::to_string(c.width) +
                "x" + std::to_string(c.height) + " --screenshot '" + temp.path() + "started.png'",
            temp.path() + "started");
        ASSERT_EQ(resized.exitCode, 0) << temp.read("resized.log");
        ASSERT_EQ(started.exitCode, 0) << temp.read("started.log");
        EXPECT_EQ(pngSize(temp.read("resized.png")), std::make_pair(c.width, c.height));
        EXPECT_TRUE(temp.read("resized.png") == temp.read("started.png")) << "a different picture";
        EXPECT_EQ(resized.report["scenes"].size(), 2u) << resized.report["scenes"];
    }
}

TEST(WindowResize, ABusyScreenKeepsItsLayoutUntilItCanBeMadeAgain)
{
    TempDataDir temp;
    // A game under way is never made again: the picture keeps its size, scaled to the window.
    std::ofstream(temp.path() + "game.events") << "at 10 resize 1024 768\n";
    const ProgramRun game = runProgram("--scene game:1 --frames 60 --events '" + temp.path() +
                                           "game.events' --screenshot '" + temp.path() + "game.png'",
                                       temp.path() + "game");
    ASSERT_EQ(game.exitCode, 0) << temp.read("game.log");
    EXPECT_EQ(pngSize(temp.read("game.png")), std::make_pair(1280, 720));
    EXPECT_EQ(game.report["scenes"], nlohmann::json::array({"GameLayer"}));

    // The purchase card open over the upgrades holds the screen back until its Cancel is pressed.
    std::ofstream(temp.path() + "card.events") << "at 10 resize 1024 768\nat 40 tap 415 162\n";
    for (const long frames : {39L, 60L}) {
        const std::string name = "card" + std::to_string(frames);
        const ProgramRun card =
            runProgram("--scene popup --frames " + std::to_string(frames) + " --events '" + temp.path() +
                           "card.events' --screenshot '" + temp.path() + name + ".png'",
                       temp.path() + name);
        ASSERT_EQ(card.exitCode, 0) << temp.read(name + ".log");
        const bool isClosed = frames > 40;
        EXPECT_EQ(pngSize(temp.read(name + ".png")),
                  isClosed ? std::make_pair(1024, 768) : std::make_pair(1280, 720))
            << frames;
        EXPECT_EQ(card.report["scenes"].size(), isClosed ? 2u : 1u) << frames;
    }
}

#endif
