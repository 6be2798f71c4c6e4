/*
 * Tests the title screen, from its opening to the main menu. Each case sets the saved first-run
 * state, opens the title in the fixture's director, sends taps or keys through the dispatchers and
 * runs a few frames. The outcome is read from the running scene, the messages sent to the host,
 * the save file and the analytics file. Frames must run after an input before the scene is
 * checked, as the change of scene is not immediate.
 */
#include "HelloWorld.h"

#include <functional>

#include "data/SaveKey.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuSceneFixture.h"

namespace {

class HelloWorldTest : public MenuSceneFixture {
protected:
    HelloWorld* openTitle()
    {
        engine::Scene* scene = HelloWorld::scene();
        run(scene);
        // The cast is unchecked: it relies on the title layer being the scene's first child.
        return static_cast<HelloWorld*>(scene->getChildren().front());
    }
    static void tapScreen() { tap(engine::Vec2{640, 360}); }
    std::string analytics()
    {
        // Flushes first, since events are buffered; the result is everything logged so far, not
        // just what is new.
        engine::AnalyticsReporter::getInstance()->flush();
        return _data.read(engine::AnalyticsReporter::fileName);
    }
};

TEST_F(HelloWorldTest, FirstRunShowsTheTermsUntilAcceptedAndATapMeanwhileDoesNothing)
{
    engine::UserDefaults::getInstance()->setStringForKey(SaveKey::settingLang, "");
    HelloWorld* title = openTitle();
    EXPECT_EQ(engine::UserDefaults::getInstance()->getStringForKey(SaveKey::settingLang, ""), "1");
    tapScreen();
    ASSERT_EQ(messages("showWebView"), 1u);
    EXPECT_EQ(_host->getMessages("showWebView")[0].params["url"], "file:///android_asset/tc.htm");
    // Closed without its button: the next tap shows the page again.
    tapScreen();
    EXPECT_EQ(messages("showWebView"), 2u);
    EXPECT_FALSE(title->isBusy());

    // Plays the host's part: button 0 of the page is the one that accepts the terms.
    _host->callBack("clickSelector", {{"btnIdx", "0"}});
    frames(1);
    EXPECT_TRUE(title->hasAccepted());
    tapScreen();  // within the 0.3 s before the menu
    EXPECT_EQ(messages("showWebView"), 2u);
    // At 60 frames a second, 20 frames last 0.33 s, just past the 0.3 s delay.
    frames(20);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(running()), nullptr);
    EXPECT_EQ(messages("showWebView"), 2u);
    // Acceptance is saved under the key that the other tests set to skip the terms.
    EXPECT_NE(_data.read("UserDefault.xml").find("key=\"firstRun\">1<"), std::string::npos);
    EXPECT_NE(analytics().find("StartGame"), std::string::npos);
}

TEST_F(HelloWorldTest, LaterRunsGoStraightToTheMenuOnce)
{
    engine::UserDefaults::getInstance()->setStringForKey(SaveKey::firstRun, "1");
    openTitle();
    EXPECT_NE(analytics().find("sessionStart"), std::string::npos);
    // Two whole taps arrive before any frame runs, so the second reaches the title while the first
    // is still waiting to open the menu.
    engine::Touch* first = engine::Touch::create({640, 360});
    engine::TouchDispatcher::getInstance()->touchesBegan({first});
    engine::TouchDispatcher::getInstance()->touchesEnded({first});
    engine::Touch* second = engine::Touch::create({640, 360});
    engine::TouchDispatcher::getInstance()->touchesBegan({second});
    engine::TouchDispatcher::getInstance()->touchesEnded({second});
    frames(2);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(running()), nullptr);
    EXPECT_EQ(messages("showWebView"), 0u);
    const std::string events = analytics();
    std::size_t menus = 0;
    // Searching on from `at + 1` finds each further match; a second menu event would mean the
    // second tap also counted.
    for (auto at = events.find("\"Menu\""); at != std::string::npos; at = events.find("\"Menu\"", at + 1))
        ++menus;
    EXPECT_EQ(menus, 1u);
}

// The caption a new player reads (a fifth of the height up, below the middle
// tap area) and the keys a desktop player tries first all start the game.
TEST_F(HelloWorldTest, TheCaptionAndEnterAndSpaceStartTheGame)
{
    const std::function<void()> presses[] = {
        [] {
            tap(engine::Vec2{640, 720 / 5.0f});
        },
        [] { engine::KeypadDispatcher::getInstance()->keyPressed(engine::Key::enter); },
        [] { engine::KeypadDispatcher::getInstance()->keyPressed(engine::Key::space); },
    };
    // Each input gets a newly opened title, so none can pass on the menu that an earlier one
    // opened.
    for (const auto& press : presses) {
        engine::UserDefaults::getInstance()->setStringForKey(SaveKey::firstRun, "1");
        openTitle();
        press();
        frames(2);
        EXPECT_NE(dynamic_cast<MainMenuScene*>(running()), nullptr);
    }
}

}  // namespace
