#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "input/KeypadDelegate.h"
#include "input/KeypadDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/SlideInTransition.h"

using namespace engine;

namespace {

struct KeyRecorder : KeypadDelegate {
    std::string name;
    std::vector<std::string>* log;
    KeypadDispatcher* dispatcher = nullptr;
    KeypadDelegate* removeOnBack = nullptr;
    KeypadDelegate* addOnBack = nullptr;
    KeyRecorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void keyBackClicked() override
    {
        log->push_back(name + ":back");
        if (removeOnBack) dispatcher->removeDelegate(removeOnBack);
        if (addOnBack) dispatcher->addDelegate(addOnBack);
    }
    void keyMenuClicked() override { log->push_back(name + ":menu"); }
};

}  // namespace

TEST(KeypadDispatcherTest, EveryPressReachesEveryDelegateInRegistrationOrder)
{
    KeypadDispatcher dispatcher;
    std::vector<std::string> log;
    KeyRecorder screen("screen", &log), overlay("overlay", &log);
    dispatcher.addDelegate(&screen);
    dispatcher.addDelegate(&overlay);
    dispatcher.addDelegate(&screen);
    dispatcher.backClicked();
    dispatcher.menuClicked();
    const std::vector<std::string> expected = {"screen:back", "overlay:back", "screen:menu", "overlay:menu"};
    EXPECT_EQ(log, expected);
}

TEST(KeypadDispatcherTest, DelegatesChangedDuringAPressTakeEffectSafely)
{
    KeypadDispatcher dispatcher;
    std::vector<std::string> log;
    KeyRecorder screen("screen", &log), overlay("overlay", &log), late("late", &log);
    screen.dispatcher = &dispatcher;
    screen.removeOnBack = &overlay;
    screen.addOnBack = &late;
    dispatcher.addDelegate(&screen);
    dispatcher.addDelegate(&overlay);
    dispatcher.backClicked();
    EXPECT_EQ(log, std::vector<std::string>{"screen:back"});
    screen.removeOnBack = screen.addOnBack = nullptr;
    log.clear();
    dispatcher.backClicked();
    const std::vector<std::string> expected = {"screen:back", "late:back"};
    EXPECT_EQ(log, expected);
}

TEST(KeypadDispatcherTest, PressesWhileScenesSlideReachNobody)
{
    Director* director = Director::getInstance();
    director->reset();
    KeypadDispatcher dispatcher;
    std::vector<std::string> log;
    KeyRecorder screen("screen", &log);
    dispatcher.addDelegate(&screen);
    director->runWithScene(Scene::create());
    director->mainLoop(0);
    director->replaceScene(SlideInTransition::create(0.2f, Scene::create(), SlideInTransition::Edge::right));
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->isInTransition());
    dispatcher.backClicked();
    dispatcher.menuClicked();
    EXPECT_TRUE(log.empty());
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60);
    ASSERT_FALSE(director->isInTransition());
    dispatcher.backClicked();
    EXPECT_EQ(log, std::vector<std::string>{"screen:back"});
    director->reset();
    AutoreleasePool::current().drain();
}
