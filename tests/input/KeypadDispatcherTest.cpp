/*
 * Checks how key presses and wheel turns travel through the keypad dispatcher to its delegates.
 * The back and menu keys go to all delegates in the order they registered, whereas desktop keys
 * and the wheel start at the newest and stop at the first that uses them. Recorders write into one
 * shared log, so a single comparison shows both who was called and in what order. The tests use
 * local dispatchers, but the director is a singleton and is reset around the test with sliding
 * scenes.
 */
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

// Logs its presses and can add or remove a delegate from inside its own back handler, while the
// dispatcher is still handing the press round.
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
    // Registering twice changes nothing: the screen is called once per press and keeps its first
    // place.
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
    // The overlay was removed before its turn and misses this press. The late one was added during
    // it and has to wait for the next.
    EXPECT_EQ(log, std::vector<std::string>{"screen:back"});
    // Without this the second press would remove and add again, and the log would no longer show
    // just the settled list.
    screen.removeOnBack = screen.addOnBack = nullptr;
    log.clear();
    dispatcher.backClicked();
    const std::vector<std::string> expected = {"screen:back", "late:back"};
    EXPECT_EQ(log, expected);
}

TEST(KeypadDispatcherTest, PressesWhileScenesSlideReachNobody)
{
    Director::destroyInstance();
    Director* director = Director::getInstance();
    KeypadDispatcher dispatcher;
    std::vector<std::string> log;
    KeyRecorder screen("screen", &log);
    dispatcher.addDelegate(&screen);
    director->runWithScene(Scene::create());
    // A step of no length lets the scene start running, so that the replacement below has a scene
    // to slide from.
    director->mainLoop(0);
    director->replaceScene(SlideInTransition::create(0.2f, Scene::create(), SlideInTransition::Edge::right));
    // One frame is about 0.017 of the slide's 0.2 seconds, so the press falls in the middle of it.
    director->mainLoop(1.0f / 60);
    ASSERT_TRUE(director->isInTransition());
    dispatcher.backClicked();
    dispatcher.menuClicked();
    EXPECT_TRUE(log.empty());
    // 30 frames make half a second, well past the end of the slide.
    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60);
    ASSERT_FALSE(director->isInTransition());
    dispatcher.backClicked();
    // The presses made during the slide are lost, not saved up: only the new one is logged.
    EXPECT_EQ(log, std::vector<std::string>{"screen:back"});
    Director::destroyInstance();
    // With the director gone, draining the pool drops the references it still holds to the scenes
    // before the next test.
    AutoreleasePool::current().drain();
}

namespace {

// The uses flag is what both handlers return, and so decides whether the event goes on to the next
// older delegate.
struct DesktopKeys : KeypadDelegate {
    std::string name;
    std::vector<std::string>* log;
    bool uses = false;
    DesktopKeys(std::string n, std::vector<std::string>* l, bool u) : name(std::move(n)), log(l), uses(u) {}
    bool keyPressed(Key key) override
    {
        log->push_back(name + ":key" + std::to_string(int(key)));
        return uses;
    }
    bool wheelScrolled(float notches, const Vec2& location) override
    {
        log->push_back(name + ":wheel" + std::to_string(int(notches)) + "@" + std::to_string(int(location.x)));
        return uses;
    }
};

}  // namespace

TEST(KeypadDispatcherTest, DesktopKeysAndTheWheelGoNewestFirstUntilOneUsesThem)
{
    KeypadDispatcher dispatcher;
    std::vector<std::string> log;
    DesktopKeys screen("screen", &log, true), overlay("overlay", &log, false), card("card", &log, true);
    dispatcher.addDelegate(&screen);
    dispatcher.addDelegate(&overlay);
    // The overlay is newer and asked first, but does not use the key, so it passes to the screen,
    // which does.
    EXPECT_TRUE(dispatcher.keyPressed(Key::space));
    EXPECT_TRUE(dispatcher.wheelScrolled(2, {30, 40}));
    EXPECT_EQ(log, (std::vector<std::string>{"overlay:key0", "screen:key0", "overlay:wheel2@30", "screen:wheel2@30"}));

    log.clear();
    dispatcher.addDelegate(&card);
    // The card is now the newest and uses the key, so neither the overlay nor the screen hears of
    // it.
    EXPECT_TRUE(dispatcher.keyPressed(Key::p));
    EXPECT_EQ(log, std::vector<std::string>{"card:key" + std::to_string(int(Key::p))});

    log.clear();
    dispatcher.removeDelegate(&card);
    dispatcher.removeDelegate(&screen);
    // Only the overlay is left and it declines, so false tells the caller that nobody used the
    // key.
    EXPECT_FALSE(dispatcher.keyPressed(Key::left));
    EXPECT_EQ(log, std::vector<std::string>{"overlay:key" + std::to_string(int(Key::left))});
}
