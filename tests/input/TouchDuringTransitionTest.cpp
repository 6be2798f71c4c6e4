/*
 * Checks that a touch which begins while scenes slide reaches no delegate, not even once the slide
 * is over. The test steps the Director frame by frame and sends touches through the shared
 * TouchDispatcher to a delegate that would claim and swallow them. Both are shared by the tests of
 * the process, so the fixture starts with a new Director and clears the delegates, the Director
 * and the pool afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "input/TargetedTouchDelegate.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SlideInTransition.h"

using namespace engine;

namespace {

struct Claimer : TargetedTouchDelegate {
    std::vector<std::string> calls;
    bool touchBegan(Touch*) override
    {
        calls.push_back("began");
        return true;
    }
    void touchMoved(Touch*) override { calls.push_back("moved"); }
    void touchEnded(Touch*) override { calls.push_back("ended"); }
    void touchCancelled(Touch*) override { calls.push_back("cancelled"); }
};

class TouchDuringTransitionTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        director = Director::getInstance();
    }
    void TearDown() override
    {
        TouchDispatcher::getInstance()->removeAllDelegates();
        Director::destroyInstance();
        AutoreleasePool::current().drain();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) director->mainLoop(1.0f / 60);
    }

    Director* director = nullptr;
};

TEST_F(TouchDuringTransitionTest, TouchBegunWhileScenesSlideReachesNobodyToItsEnd)
{
    auto* dispatcher = TouchDispatcher::getInstance();
    Claimer claimer;
    dispatcher->addTargetedDelegate(&claimer, 0, true);
    director->runWithScene(Scene::create());
    frames(1);
    director->replaceScene(SlideInTransition::create(0.2f, Scene::create(), SlideInTransition::Edge::right));
    // Two frames are about 0.03 of the slide's 0.2 seconds, so it is still under way; the 30
    // frames further down last 0.5 seconds and carry it past its end.
    frames(2);
    ASSERT_TRUE(director->isInTransition());

    Touch* early = Touch::create({10, 10});
    dispatcher->touchesBegan({early});
    frames(30);
    ASSERT_FALSE(director->isInTransition());
    dispatcher->touchesMoved({early});
    dispatcher->touchesEnded({early});
    EXPECT_TRUE(claimer.calls.empty());

    // A new touch after the slide proves that the claimer was registered and able to answer all
    // along.
    Touch* later = Touch::create({10, 10});
    dispatcher->touchesBegan({later});
    dispatcher->touchesEnded({later});
    EXPECT_EQ(claimer.calls, (std::vector<std::string>{"began", "ended"}));
}

}  // namespace
