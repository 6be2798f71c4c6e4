/*
 * Runs number rolls on a label frame by frame and checks the texts shown and the tick sounds
 * played. The fixture gives each test a label in the running scene and a silent audio backend;
 * roll collects one text per frame, and ticks counts the tick effects listed by the audio engine.
 * Rolls must start at their start number, never step back, and finish on exactly the end number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/FileUtils.h"
#include "scene/SceneTestFixture.h"
#include "text/Label.h"
#include "ui/NumberRoll.h"

namespace {

class NumberRollTest : public scenetest::SceneTestFixture {
protected:
    void SetUp() override
    {
        SceneTestFixture::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(DWELL_ASSET_DIR);
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
        label = engine::Label::create("", "KABELU.TTF", 14);
        scene->addChild(label);
    }
    void TearDown() override
    {
        // Dropping the engine here keeps effects still playing from being counted by the next
        // test.
        engine::AudioEngine::destroyInstance();
        SceneTestFixture::TearDown();
    }

    // Every text the label shows, one per frame, until the roll is done.
    std::vector<std::string> roll(NumberRoll* action)
    {
        label->runAction(action);
        std::vector<std::string> shown;
        // The cap ends the loop for a roll that never finishes; its 200 texts then fail the step
        // count.
        while (label->getRunningActionCount() > 0 && shown.size() < 200) {
            frame();
            shown.push_back(label->getString());
        }
        return shown;
    }

    // Counts the ticks playing now, not all those ever started, so callers compare the count
    // before and after a roll.
    static std::size_t ticks()
    {
        std::size_t count = 0;
        for (const auto& effect : engine::AudioEngine::getInstance()->getPlayingEffects()) {
            if (effect.name == "result_display.mp3") ++count;
        }
        return count;
    }

    engine::Label* label = nullptr;
};

struct RollCase {
    const char* what;
    float duration;
    float start;
    float end;
    const char* format;
    const char* first;
    const char* last;
    std::size_t steps;
};

// The step counts fit 60 frames a second plus one for the start value: 0.3 s gives 18 + 1 = 19 and
// 0.5 s gives 30 + 1 = 31. With no duration a single step shows the end.
const RollCase kRolls[] = {
    {"total time", 0.3f, 0, 55, "+%.0fs", "+0s", "+55s", 19},
    {"from a start value", 0.3f, 5, 10, "%.0f", "5", "10", 19},
    {"odd end with decimals", 0.3f, 0, 59, "%.1f", "0.0", "59.0", 19},
    {"a third is never rounded short", 0.5f, 0, 1.0f / 3, "%.6f", "0.000000", "0.333333", 31},
    {"no duration shows the end at once", 0, 0, 9, "x%.0f", "x9", "x9", 1},
};

TEST_F(NumberRollTest, RollsFromItsStartToExactlyItsEndWithATickPerStep)
{
    for (const RollCase& c : kRolls) {
        NumberRoll* action = NumberRoll::create(c.duration, c.end, c.format);
        ASSERT_NE(action, nullptr) << c.what;
        action->setStartNum(c.start);
        const std::size_t ticksBefore = ticks();
        const std::vector<std::string> shown = roll(action);
        ASSERT_EQ(shown.size(), c.steps) << c.what;
        EXPECT_EQ(shown.front(), c.first) << c.what;
        EXPECT_EQ(shown.back(), c.last) << c.what;
        EXPECT_EQ(ticks() - ticksBefore, c.steps) << c.what;
        // Clears this case's ticks so that they don't linger into the next one.
        engine::AudioEngine::getInstance()->stopAllEffects();
    }
}

TEST_F(NumberRollTest, ValuesNeverRunBackOrPastTheEnd)
{
    // Held past its end, when the action manager lets go of it.
    NumberRoll* action = engine::retained(NumberRoll::create(0.3f, 77, "%.3f"));
    action->setStartNum(3);
    float previous = 3;
    label->runAction(action);
    // 0.3 s is some twenty frames; a roll that never ends fails here rather than hang.
    for (int guard = 0; label->getRunningActionCount() > 0; ++guard) {
        ASSERT_LT(guard, 600);
        frame();
        const float shown = std::stof(label->getString());
        // Equality is allowed because the first frame shows the start number itself.
        EXPECT_GE(shown, previous);
        EXPECT_LE(shown, 77.0f);
        previous = shown;
    }
    // Compared exactly: a value that only came close to 77 through rounding would fail.
    EXPECT_EQ(action->getCurrentNum(), 77.0f);
    action->release();
}

TEST_F(NumberRollTest, ACopyStartsFromZeroAgain)
{
    NumberRoll* original = NumberRoll::create(0.3f, 20, "%.0f");
    original->setStartNum(15);
    // Only the copy runs. Had it taken over the start number, the first text would be 15.
    const std::vector<std::string> shown = roll(static_cast<NumberRoll*>(original->copy()));
    EXPECT_EQ(shown.front(), "0");
    EXPECT_EQ(shown.back(), "20");
}

TEST_F(NumberRollTest, ATargetThatIsNoLabelIsLeftAlone)
{
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    node->runAction(NumberRoll::create(0.1f, 5, "%.0f"));
    // At the pace of the table above 0.1 s takes about seven frames, so ten see the action finish.
    frames(10);
    EXPECT_EQ(node->getRunningActionCount(), 0u);
    EXPECT_EQ(ticks(), 0u);
}

}  // namespace
