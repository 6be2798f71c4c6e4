/*
 * Plays the main menu as a player would: a menu is opened, frames are stepped, buttons and the
 * back key are pressed, and then the running scene, the overlays and the host's messages are read.
 * Two of the tests also answer the menu's settings request, one with a running backend and one
 * with a bare listening socket. Both write the address to dwell.conf before the menu opens,
 * because the request is already pending once the menu is up. What one menu learns reaches the
 * next through the store and setting.txt, not through the scene.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "MenuSceneFixture.h"
#include "backend/RunningBackend.h"
#include "base/Dictionary.h"
#include "base/Store.h"
#include "base/String.h"
#include "data/RemoteSetting.h"
#include "data/SaveKey.h"
#include "network/NetworkLoader.h"
#include "scene/TransitionScene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SettingScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/TutorialScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

namespace {

using namespace std::chrono_literals;

std::string today() { return RemoteSetting::dayText(std::time(nullptr)); }
// Treats the day text as one whole number and takes one off, so the text has to begin with digits.
// This is not calendar arithmetic; the tests only need a day that is not today's.
std::string yesterday() { return std::to_string(std::stol(today()) - 1); }

// Reads from whichever settings are loaded at the moment, so the same key can give the bundle's
// text before a reply is kept and the remote text after it. Without a "setting" section the result
// is empty.
std::string bundleSetting(const char* key)
{
    auto* setting = GlobalSetting::globalSetting()->objectForKey<engine::Dictionary>("setting");
    return setting ? setting->valueForKey(key)->getText() : "";
}

class MainMenuSceneTest : public MenuSceneFixture {
protected:
    // When a menu is already on screen the fixture's run() replaces it, so a second call plays the
    // player's next visit. Two frames have passed by the time it returns.
    MainMenuScene* openMenu()
    {
        MainMenuScene* menu = MainMenuScene::create();
        run(menu);
        return menu;
    }

    // Frames (and real time) until the menu's request has been answered or given up.
    static void waitForLoader(MainMenuScene* menu)
    {
        // Both kinds of time are needed: the sleep lets the network move, the frame lets the menu
        // take up the result. 500 rounds of 5 ms give at least 2.5 seconds, after which the wait
        // ends without failing, so the caller has to check the loader itself.
        for (int i = 0; i < 500 && menu->getLoader(); ++i) {
            std::this_thread::sleep_for(5ms);
            frames(1);
        }
    }
};

TEST_F(MainMenuSceneTest, ReferenceBackendRepliesChangeTheNextDaysMenu)
{
    // A null message means the bundle's own text is expected to stay. Only "newer" is kept:
    // "older" has an early lastUpdate, and "malformed" has a late one but an object where the
    // message text belongs, so a late date alone is not enough.
    const struct {
        const char* name;
        const char* offered;  // the backend's --settings file
        bool isKept;
        const char* message;  // the English ticker text at the next day's menu
    } cases[] = {
        {"newer", R"({"setting": {"lastUpdate": "20991231", "ADMESSAGE1_en": "Remote news"},
                     "quiz": {"1": {"quizID": "1", "title": "remote"}}})",
         true, "Remote news"},
        {"older", R"({"setting": {"lastUpdate": "20200101", "ADMESSAGE1_en": "Old news"}})", false, nullptr},
        {"malformed", R"({"setting": {"lastUpdate": "20991231", "ADMESSAGE1_en": {"text": "nested"}}})", false,
         nullptr},
    };
    for (const auto& c : cases) {
        GlobalSetting::unload();
        const std::string bundleMessage = bundleSetting("ADMESSAGE1_en");
        std::filesystem::remove(_data.path() + "setting.txt");
        store()->setStringForKey(SaveKey::hasSetting, "");
        // A last check on another day is what makes the first menu ask again.
        store()->setStringForKey(SaveKey::lastCheckVersion, yesterday());
        std::ofstream(_data.path() + "offered.json") << c.offered;
        backend::BackendConfig config = RunningBackend::testConfig();
        config.settingsPath = _data.path() + "offered.json";
        RunningBackend backend(config);
        ASSERT_EQ(backend.error(), "") << c.name;
        // The address comes from the running backend, so the configuration can only be written
        // after it has started, and must be written before the menu opens.
        writeConfig("backend_url = " + backend.baseUrl() + "\n");

        MainMenuScene* first = openMenu();
        EXPECT_NE(first->getLoader(), nullptr) << c.name;
        // The day is noted when the request goes out, not when it is answered: the loader is still
        // pending here.
        EXPECT_EQ(store()->getStringForKey(SaveKey::lastCheckVersion, ""), today()) << c.name;
        waitForLoader(first);
        EXPECT_EQ(first->getLoader(), nullptr) << c.name;
        EXPECT_EQ(_data.exists("setting.txt"), c.isKept) << c.name;
        EXPECT_EQ(store()->getStringForKey(SaveKey::hasSetting, ""), c.isKept ? "1" : "") << c.name;

        // The same day: no second request; the reply counts from the next menu on.
        GlobalSetting::unload();
        MainMenuScene* next = openMenu();
        EXPECT_EQ(next->getLoader(), nullptr) << c.name;
        const std::string expected = c.message ? c.message : bundleMessage;
        EXPECT_EQ(bundleSetting("ADMESSAGE1_en"), expected) << c.name;
        EXPECT_EQ(next->getTickerLabel()->getString(), expected) << c.name;
        // With no scene left, the next case starts its menu as the first scene of a new director.
        engine::Director::destroyInstance();
    }
}

TEST_F(MainMenuSceneTest, SilentBackendCostsNothingAndItsLateReplyReachesNoMenu)
{
    // Takes the connection into its backlog and never answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the system for any free one, so runs side by side do not
    // collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    // Reads back the port that bind chose; length must hold the buffer's size beforehand. The port
    // is in network byte order, hence ntohs below.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    writeConfig("backend_url = http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/\n");

    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu->getLoader(), nullptr);
    // Start is pressed while the request is still unanswered; reaching the route map within 30
    // frames shows that the menu does not wait for it.
    tap(menu->getStartButton());
    frames(30);
    EXPECT_NE(dynamic_cast<StationSelectScene*>(running()->getChildren().back()), nullptr);

    // Now the backend answers, with settings newer than any, and the transfer ends (the loader's
    // worker closes the connection); the menu that asked is gone, so nothing takes them.
    pollfd waiting{listener, POLLIN, 0};
    // A listening socket turns readable when a connection is queued, so this waits up to ten
    // seconds for the request without blocking forever in accept.
    ASSERT_EQ(poll(&waiting, 1, 10000), 1) << "the menu's request never came";
    const int connection = accept(listener, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    const std::string body = R"({"setting": {"lastUpdate": "20991231", "ADMESSAGE1_en": "Late news"}})";
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // If the other side has already hung up, MSG_NOSIGNAL turns the failure into a return value;
    // otherwise SIGPIPE would end the whole test program.
    ASSERT_EQ(send(connection, reply.data(), reply.size(), MSG_NOSIGNAL), static_cast<ssize_t>(reply.size()));
    char buffer[4096];
    bool isClosedByTheLoader = false;
    // Reads and throws away the request until recv gives 0 (closed) or a negative value (reset).
    // Ten seconds of silence also end the loop, but leave the flag false.
    for (pollfd readable{connection, POLLIN, 0}; !isClosedByTheLoader && poll(&readable, 1, 10000) == 1;)
        isClosedByTheLoader = recv(connection, buffer, sizeof buffer, 0) <= 0;
    EXPECT_TRUE(isClosedByTheLoader);
    close(connection);
    close(listener);
    // Gives the main loop time to deliver a finished transfer, so the missing file means the reply
    // was dropped and not merely late.
    frames(20);
    EXPECT_FALSE(_data.exists("setting.txt"));
}

TEST_F(MainMenuSceneTest, OverlaysKeepTheMenuAndItsBackKeyStill)
{
    MainMenuScene* menu = openMenu();
    tap(menu->getSettingButton());
    EXPECT_TRUE(menu->hasOverlay());
    // The button lies under the overlay and must not react. The back key after it belongs to the
    // overlay too: it closes that, and no quit question reaches the host.
    tap(menu->getStartButton());
    back();
    EXPECT_EQ(messages("showAlert"), 0u);
    frames(20);
    EXPECT_FALSE(menu->hasOverlay());
    EXPECT_EQ(running(), menu);

    // The tutorial's arrow lies over the menu's own buttons: the arrow wins.
    tap(menu->getTutorialButton());
    auto* tutorial = dynamic_cast<TutorialScene*>(menu->getChildren().back());
    ASSERT_NE(tutorial, nullptr);
    frames(20);
    tap(tutorial->getPreviousButton());
    frames(20);
    // One step back from the opening page wraps to index 7. The tutorial still being on top of the
    // same menu shows that the tap did not also reach a button beneath it.
    EXPECT_EQ(tutorial->getPageIndex(), 7);
    EXPECT_EQ(menu->getChildren().back(), tutorial);
    EXPECT_EQ(running(), menu);
    back();
    frames(20);
    EXPECT_FALSE(menu->hasOverlay());

    back();
    ASSERT_EQ(messages("showAlert"), 1u);
    EXPECT_EQ(_host->getMessages("createAlert")[0].params["title"], LocalizedString("QUIT_GAME"));
    // Button 1 declines and the game runs on; button 0, after a second press of the back key, ends
    // it.
    _host->callBack("clickSelector", {{"btnIdx", "1"}});
    frames(2);
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    back();
    _host->callBack("clickSelector", {{"btnIdx", "0"}});
    frames(2);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

TEST_F(MainMenuSceneTest, LanguageSwitchRestartsTheTickerInTheOtherLanguage)
{
    MainMenuScene* menu = openMenu();
    frames(30);
    engine::Label* ticker = menu->getTickerLabel();
    EXPECT_EQ(ticker->getString(), bundleSetting("ADMESSAGE1_en"));
    // After 30 frames the text has scrolled left of its start, so the exact 0 after the switch can
    // only come from a restart.
    EXPECT_LT(ticker->getPosition().x, 0);
    store()->setStringForKey(SaveKey::settingLang, "1");
    // One frame is enough: the open menu notices the changed store value by itself. Keys without
    // "_en" hold the other language.
    frames(1);
    EXPECT_EQ(ticker->getString(), bundleSetting("ADMESSAGE1"));
    EXPECT_EQ(ticker->getPosition().x, 0);
    ASSERT_EQ(ticker->getChildrenCount(), 3u);
    EXPECT_EQ(static_cast<engine::Label*>(ticker->getChildren()[0])->getString(), bundleSetting("ADMESSAGE2"));
}

TEST_F(MainMenuSceneTest, BackKeyDuringATransitionDoesNothing)
{
    MainMenuScene* menu = openMenu();
    tap(menu->getStartButton());
    ASSERT_TRUE(engine::Director::getInstance()->isInTransition());
    // The tap has already stepped a frame after the finger went up, so the change of scene is
    // under way. The alert count is read again at the end, in case the key was only put off until
    // the transition was over.
    back();
    EXPECT_EQ(messages("showAlert"), 0u);
    frames(30);
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition());
    EXPECT_NE(dynamic_cast<StationSelectScene*>(running()->getChildren().back()), nullptr);
    EXPECT_EQ(messages("showAlert"), 0u);
}

TEST_F(MainMenuSceneTest, StaffOfficeLeadsToTheCustomerServiceCentre)
{
    MainMenuScene* menu = openMenu();
    tap(menu->getStaffOfficeButton());
    frames(30);
    // Here the running scene itself is the centre, whereas the route map is looked for as the last
    // child of the running scene.
    EXPECT_NE(dynamic_cast<CustomerCenterScene*>(running()), nullptr);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isMusicPlaying());
}

}  // namespace
