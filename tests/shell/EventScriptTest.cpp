/*
 * Checks the scripts that feed input to the game. Each line becomes one or more actions, due at a
 * fixed frame or counted from the entry of a scene, and takeActions hands out those of a frame.
 * The caller moves forward through the frames and reports scenes with noteSceneEntered, without
 * which the scene lines never fall due. A script that fails to parse must leave the one before it
 * in place.
 */
#include <gtest/gtest.h>

#include "shell/EventScript.h"

using engine::EventScript;
using Kind = EventScript::Action::Kind;

namespace {

// Keeps the order of the actions, since the tests compare it; the script is not const because
// taking actions changes it.
std::vector<Kind> kindsAt(EventScript& script, long frame)
{
    std::vector<Kind> kinds;
    for (const auto& action : script.takeActions(frame)) kinds.push_back(action.kind);
    return kinds;
}

}  // namespace

TEST(ShellEventScriptTest, SchedulesFrameAndSceneTriggers)
{
    EventScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a comment line\n"
                     "at 2 tap 10 20   # trailing comment\n"
                     "at 3 drag 0 0 30 60 3\n"
                     "on Menu#2 +1 key back\n"
                     "on Menu key menu\n"
                     "at 4 down 5 5 2\n",
                     "script", error))
        << error;
    EXPECT_TRUE(kindsAt(script, 1).empty());
    // A tap covers two frames: it begins on 2 and ends on 3, ahead of the drag that begins there.
    EXPECT_EQ(kindsAt(script, 2), std::vector<Kind>{Kind::TouchBegan});
    EXPECT_EQ(kindsAt(script, 3), (std::vector<Kind>{Kind::TouchEnded, Kind::TouchBegan}));

    // The drag from 0,0 to 30,60 in 3 moves goes 10,20 further on each of frames 4, 5 and 6, and
    // ends on 6 with its last move.
    const auto moves = script.takeActions(4);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].kind, Kind::TouchMoved);
    EXPECT_FLOAT_EQ(moves[0].location.x, 10);
    EXPECT_FLOAT_EQ(moves[0].location.y, 20);
    EXPECT_EQ(moves[1].finger, 2);

    // The line without an offset fires on the frame of entry itself; the one marked #2 waits for
    // the second entry.
    script.noteSceneEntered("Menu", 5);
    EXPECT_EQ(kindsAt(script, 5), (std::vector<Kind>{Kind::TouchMoved, Kind::MenuKey}));
    EXPECT_EQ(kindsAt(script, 6), (std::vector<Kind>{Kind::TouchMoved, Kind::TouchEnded}));
    // Another scene does not count as an entry of Menu. The second one comes at 8, and +1 puts the
    // back key on 9.
    script.noteSceneEntered("Other", 7);
    script.noteSceneEntered("Menu", 8);
    EXPECT_TRUE(kindsAt(script, 8).empty());
    EXPECT_EQ(kindsAt(script, 9), std::vector<Kind>{Kind::BackKey});
    EXPECT_TRUE(script.isFinished());
}

TEST(ShellEventScriptTest, MalformedLineIsNamedAndNothingKept)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"at 1 tap 1 2\nat x tap 1 2\n", "script:2:"},
        {"\n\nat 0 tap 1 2\n", "script:3:"},
        {"at 1 tap 1\n", "script:1:"},
        {"at 1 drag 1 2 3 4 0\n", "script:1:"},
        {"at 1 key home\n", "script:1:"},
        {"at 1 jump\n", "script:1:"},
        {"on\n", "script:1:"},
        {"on Menu#0 tap 1 2\n", "script:1:"},
        {"on Menu +x tap 1 2\n", "script:1:"},
        {"whenever tap 1 2\n", "script:1:"},
        {"at 1 down 1 2 11\n", "script:1:"},
        {"at 1\n", "script:1:"},
        {"at 1 key 5\n", "script:1:"},
        {"at 1 wheel 1 2\n", "script:1:"},
        {"at 1 wheel x 2 3\n", "script:1:"},
        {"at 1 hover 1\n", "script:1:"},
        {"at 1 resize 1024\n", "script:1:"},
        {"at 1 resize 32 768\n", "script:1:"},
    };
    for (const auto& c : cases) {
        EventScript script;
        std::string error;
        ASSERT_TRUE(script.parse("at 1 tap 1 2\n", "ok", error));
        EXPECT_FALSE(script.parse(c.text, "script", error)) << c.text;
        // Searching backwards from position 0 can match only at the very start.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // Still the one line of the earlier script: the good line ahead of the bad one in the
        // first case is not added.
        EXPECT_EQ(script.lineCount(), 1u);
    }
}

TEST(ShellEventScriptTest, DesktopKeysWheelAndHoverCarryWhatTheyName)
{
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.parse("at 1 key space\nat 1 key 3\nat 1 key p\nat 1 key tab\nat 1 key shift+left\n"
                             "at 1 key shift+right\nat 2 wheel -1.5 40 50\nat 3 hover 7 8\n",
                             "script", error))
        << error;
    // Six lines for one frame come out in the order written, one action for each key.
    const auto keys = script.takeActions(1);
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0].kind, Kind::DesktopKey);
    EXPECT_EQ(keys[0].key, engine::Key::space);
    EXPECT_EQ(keys[1].key, engine::Key::digit3);
    EXPECT_EQ(keys[2].key, engine::Key::p);
    EXPECT_EQ(keys[3].key, engine::Key::tab);
    EXPECT_EQ(keys[4].key, engine::Key::shiftLeft);
    EXPECT_EQ(keys[5].key, engine::Key::shiftRight);
    const auto wheel = script.takeActions(2);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].kind, Kind::Wheel);
    // The notches come first and may be a negative fraction; the place follows.
    EXPECT_FLOAT_EQ(wheel[0].notches, -1.5f);
    EXPECT_FLOAT_EQ(wheel[0].location.x, 40);
    const auto hover = script.takeActions(3);
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(hover[0].kind, Kind::Hover);
    EXPECT_FLOAT_EQ(hover[0].location.y, 8);
}
