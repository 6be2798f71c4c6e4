/*
 * Tests the application's life cycle in two ways. The GameAppTest cases call nativeInit and the
 * application callbacks in this process, with a silent audio backend and a small data bundle, then
 * look at the director, the music and the files written. The GameAppRunTest cases start the built
 * program through a shell in a temporary directory and judge it by its exit status, output and
 * saved files. The in-process cases share singletons, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "GameApp.h"
#include "GameAppEntry.h"
#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/Create.h"
#include "base/Md5.h"
#include "base/NotificationCenter.h"
#include "data/BundleFixture.h"
#include "data/SaveStore.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

// Counts the foreground notifications it receives, which lets a test tell a reload from a launch.
class ForegroundCounter : public engine::Ref {
public:
    bool init() { return true; }
    void onForeground(engine::Ref*) { ++count; }
    int count = 0;
};

class GameAppTest : public testing::Test {
protected:
    // Drops any director left by an earlier test, and replaces the audio backend so that playing
    // music makes no sound.
    void SetUp() override
    {
        engine::Director::destroyInstance();
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    }
    void TearDown() override
    {
        // The game callbacks a test installs capture its local variables by reference, so they
        // must not stay installed once the test has ended.
        GameApp::setSharedGame(nullptr, nullptr);
        engine::Director::destroyInstance();
        engine::AnalyticsReporter::destroyInstance();
    }
    // Holds one station row, and is also where the tests read back what the application saved.
    BundleFixture _bundle{{{"station", {{"1", {{"stationID", "1"}, {"lineID", "1"}}}}}}};
};

TEST_F(GameAppTest, FirstInitialisationLaunchesOnceAndLaterOnesOnlyReload)
{
    // Retained: the frames below drain the autorelease pool.
    auto* counter = engine::retained(engine::createObject<ForegroundCounter>());
    engine::NotificationCenter::getInstance()->addObserver(counter, engine::selector(&ForegroundCounter::onForeground),
                                                           "event_come_to_foreground");
    // The first call hands over an application that the caller owns and must keep alive.
    std::unique_ptr<engine::Application> app = nativeInit(1024, 1536);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), app.get());
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop(1.0f / 60);
    // The window is 1536 high and the design height is 768, so the factor is 768 / 1536 = 0.5.
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 0.5f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    engine::Scene* first = director->getRunningScene();
    ASSERT_NE(first, nullptr);

    // A later call gives null: there is nothing new to own, and the existing application and its
    // running scene stay in place.
    EXPECT_EQ(nativeInit(1024, 1536), nullptr);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(engine::Application::getInstance(), app.get());
    EXPECT_EQ(director->getRunningScene(), first);
    // Two calls of nativeInit have been made by now, yet just one notification has arrived.
    EXPECT_EQ(counter->count, 1);
    // Unregisters before giving up the test's reference, so that the notification centre has no
    // observer left from this test.
    engine::NotificationCenter::getInstance()->removeAllObservers(counter);
    counter->release();
}

TEST_F(GameAppTest, ScaleFactorFollowsTheWindowHeight)
{
    // The factor is 768 divided by the height, whatever the width: 720 gives about 1.067. Each
    // round begins without a director and with the previous round's application out of scope, so
    // nativeInit counts as a first launch and returns one.
    for (const auto& [height, factor] : {std::pair{1536, 0.5f}, {768, 1.0f}, {720, 768.0f / 720}}) {
        engine::Director::destroyInstance();
        std::unique_ptr<engine::Application> app = nativeInit(1280, height);
        ASSERT_NE(app, nullptr);
        app->applicationDidFinishLaunching();
        EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), factor) << height;
    }
}

TEST_F(GameAppTest, BackgroundSavesAndPausesForegroundResumes)
{
    std::unique_ptr<engine::Application> app = nativeInit(1024, 768);
    app->applicationDidFinishLaunching();
    // Lets the audio engine find the music file among the game's assets; the pause checks below
    // need music that is playing.
    engine::FileUtils::getInstance()->addSearchPath(DWELL_ASSET_DIR);
    auto* audio = engine::AudioEngine::getInstance();
    audio->playMusic("main_menu_crowd_noise.mp3");
    engine::Director* director = engine::Director::getInstance();

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_TRUE(audio->isMusicPaused());
    // The file holds a digest of the save as 32 hexadecimal characters, not the save itself.
    EXPECT_EQ(_bundle.data().read("save.txt").size(), 32u);
    EXPECT_NE(_bundle.data().read("UserDefault.xml").find("key=\"x\">1<"), std::string::npos);
    // Events are buffered, so they are written out before the file is read.
    engine::AnalyticsReporter::getInstance()->flush();
    EXPECT_NE(_bundle.data().read("analytics.jsonl").find("StartGame"), std::string::npos);

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(audio->isMusicPaused());
}

TEST_F(GameAppTest, ForegroundLeavesTheMusicOfAPausedGamePaused)
{
    std::unique_ptr<engine::Application> app = nativeInit(1024, 768);
    app->applicationDidFinishLaunching();
    engine::FileUtils::getInstance()->addSearchPath(DWELL_ASSET_DIR);
    auto* audio = engine::AudioEngine::getInstance();
    audio->playMusic("line_station_bgm.mp3");
    // A running game: each background path asks it to pause (it adds its overlay only once).
    bool isPaused = false;
    int pauseCalls = 0;
    // The first callback tells whether the game is paused, the second pauses it. Both work on the
    // locals above.
    GameApp::setSharedGame([&] { return isPaused; },
                           [&] {
                               ++pauseCalls;
                               isPaused = true;
                           });
    // Round 0 goes to the background with the game running, round 1 with it already paused. The
    // director animates again both times, but the music stays paused because the game is.
    for (int round = 0; round < 2; ++round) {
        app->applicationDidEnterBackground();
        app->applicationWillEnterForeground();
        EXPECT_TRUE(audio->isMusicPaused()) << round;
        EXPECT_TRUE(engine::Director::getInstance()->isAnimating()) << round;
    }
    // The pause callback runs on each way to the background, even when the game already says it is
    // paused; it must therefore bear repeated calls.
    EXPECT_EQ(pauseCalls, 2);
    // The player resumed, then left again from a menu: no game alive.
    GameApp::setSharedGame(nullptr, nullptr);
    // The music is still paused from the last round. With no game to hold it back, coming to the
    // foreground resumes it.
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_FALSE(audio->isMusicPaused());
}

}  // namespace

namespace {

TEST(GameAppRunTest, SaltThatDoesNotMatchTheCheckFileEndsTheRunAtStart)
{
    TempDataDir dir;
    // The salt goes in through the environment, and both output streams go to one file so the
    // message is caught wherever it is printed. The directory's path is joined to names directly,
    // so it must end in a separator.
    const std::string command = "DWELL_SALT=private-backend-salt " + std::string(DWELL_EXE) +
                                " --headless --frames 10 --data-dir " + dir.path() + "data > " + dir.path() +
                                "out.txt 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code; a run killed by a signal must fail here
    // before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string out = dir.read("out.txt");
    for (const char* named : {"\"salt\"", "DWELL_SALT", "check-android.txt", "md5sum"})
        EXPECT_NE(out.find(named), std::string::npos) << named << "\n" << out;
    EXPECT_EQ(out.find("private-backend-salt"), std::string::npos) << "the salt stays out of the message";
    // The command it gives, run with the salt, prints the check the game expects.
    const std::size_t start = out.find("printf ");
    const std::size_t redirect = out.find(" > '", start);
    ASSERT_NE(redirect, std::string::npos) << out;
    // Keeps the suggested command from its printf up to its redirection, so the test can send the
    // output to its own file.
    const std::string signing = out.substr(start, redirect - start);
    const std::string printed = dir.path() + "check.txt";
    // The command is passed inside single quotes, so each quote in it becomes '\'': close, an
    // escaped quote, reopen.
    ASSERT_EQ(std::system(("SALT=private-backend-salt sh -c '" +
                           std::regex_replace(signing, std::regex("'"), "'\\''") + "' > " + printed)
                              .c_str()),
              0);
    // Takes the size argument, which stands between a closing double quote with a space and the
    // pipe. In `x" 123 |` the quote is at 1 and the space before the pipe at 6, so 6 - 1 - 2 = 3
    // characters are taken from position 3: 123.
    const std::string size =
        signing.substr(signing.find("\" ") + 2, signing.find(" |") - signing.find("\" ") - 2);
    // The check is the MD5 of the salt directly followed by the size, and the command ends it with
    // a newline.
    EXPECT_EQ(dir.read("check.txt"), engine::md5Hex("private-backend-salt" + size) + "\n") << signing;
    // Nothing ran: no frame, no save.
    EXPECT_EQ(out.find("setContentScaleFactor"), out.rfind("setContentScaleFactor"));
    EXPECT_FALSE(dir.exists("data/UserDefault.xml"));
}

// The program a player runs: a short headless run on a fresh data directory
// saves through the background path at exit.
TEST(GameAppRunTest, HeadlessRunLeavesAFlushedSaveBehind)
{
    TempDataDir dir;
    const std::string command = std::string(DWELL_EXE) + " --headless --frames 10 --data-dir " + dir.path() +
                                "data --report " + dir.path() + "r.json > " + dir.path() + "out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("out.txt");
    EXPECT_NE(dir.read("data/UserDefault.xml").find("<entry key=\"x\">1</entry>"), std::string::npos);
    const std::string digest = dir.read("data/save.txt");
    EXPECT_EQ(digest.size(), 32u);
    // Recomputing the digest from the saved file shows that the two files belong together: a save
    // changed after its digest was written would fail.
    EXPECT_EQ(digest, SaveStore::saveDigest(dir.read("data/UserDefault.xml")));
}

}  // namespace
