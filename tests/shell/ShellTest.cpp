/*
 * Runs the shell inside the test process with small probe scenes in place of a game. The probes
 * write what reaches them into the key-value store, the shell copies the store into its JSON
 * report, and the tests compare the report with the script or flags they passed. The scenes are
 * registered by name before each test and removed afterwards, because the registry belongs to the
 * whole process. Where a probe needs to hand over more than the store holds, it uses a global that
 * the test sets or resets. One test adds a local web server to check the timing of replies.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Assert.h"
#include "base/Create.h"
#include "base/RandomSource.h"
#include "base/UserDefaults.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "shell/EmptyApplication.h"
#include "shell/SceneRegistry.h"
#include "shell/Shell.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One draw from each source the game uses: rand(), lrand48() and the strong one.
std::string drawEachSource()
{
    // Each draw gets its own statement, so the calls happen in a fixed order. Inside one
    // expression the order would be open.
    const long fromRand = std::rand();
    const long fromLrand48 = lrand48();
    return std::to_string(fromRand) + " " + std::to_string(fromLrand48) + " " +
           std::to_string(RandomSource::getInstance()->nextUint32());
}

// Writes what reaches it into the store, where the run report shows it.
class ShellProbeLayer : public Layer {
public:
    bool init() override
    {
        if (!Layer::init()) return false;
        // Touches and keys reach a layer only after it asks for them, so each probe that needs
        // them switches them on in init.
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void touchesBegan(const std::vector<Touch*>& touches) override { note("began", touches); }
    void touchesMoved(const std::vector<Touch*>& touches) override { note("moved", touches); }
    void touchesEnded(const std::vector<Touch*>& touches) override { note("ended", touches); }
    void keyBackClicked() override { note("back", {}); }
    bool keyPressed(Key key) override
    {
        note("key" + std::to_string(int(key)), {});
        // Reports the key as handled.
        return true;
    }
    bool wheelScrolled(float notches, const Vec2& location) override
    {
        // The cast drops fractions, so the note suits whole notches: -1 at x 70 becomes
        // wheel-1:70.
        note("wheel" + std::to_string(int(notches)) + ":" + std::to_string(int(location.x)), {});
        return true;
    }

private:
    // Appends one word to the "probe" entry: the event, an @, the frame count, then x,y for each
    // touch, as in began@2:10,20. The count is that of finished frames, so input scripted for
    // frame 3 is noted as @2.
    void note(const std::string& what, const std::vector<Touch*>& touches)
    {
        std::string text = UserDefaults::getInstance()->getStringForKey("probe");
        text +=
            (text.empty() ? "" : " ") + what + "@" + std::to_string(Director::getInstance()->getFrameCount());
        for (const Touch* touch : touches)
            text += ":" + std::to_string(int(touch->getLocation().x)) + "," +
                    std::to_string(int(touch->getLocation().y));
        UserDefaults::getInstance()->setStringForKey("probe", text);
    }
};

// Asks the scene argument's address once and writes the frame its reply came on.
std::string networkProbeUrl;

class ShellNetworkProbeLayer : public Layer {
public:
    bool init() override
    {
        if (!Layer::init()) return false;
        HttpRequest* request = HttpRequest::create();
        request->setUrl(networkProbeUrl);
        request->setResponseCallback(this, httpSelector(&ShellNetworkProbeLayer::replied));
        // Sent from init, that is while the scene is being made and before any frame step.
        HttpClient::getInstance()->send(request);
        // Without this, update would not be called and the count would stay at 0 for any reply.
        scheduleUpdate();
        return true;
    }
    // One call for each frame step. The reply's text records how many had passed.
    void update(float) override { ++_updates; }

private:
    void replied(Ref*, HttpResponse* response)
    {
        UserDefaults::getInstance()->setStringForKey("probe_reply",
                                                     response->getResponseText() + " after " + std::to_string(_updates));
    }
    int _updates = 0;  // frame steps seen before the reply
};

// Counts the frames drawn; the back key lays an overlay screen over its scene.
int drawnFrames = 0;

// The screen laid over the draw probe. It leaves a mark in the store when the menu key reaches it.
class ShellProbeOverlayScene : public Layer {
public:
    bool init() override
    {
        if (!Layer::init()) return false;
        setKeypadEnabled(true);
        return true;
    }
    void keyMenuClicked() override { UserDefaults::getInstance()->setStringForKey("overlay_menu", "yes"); }
};

class ShellDrawProbeLayer : public Layer {
public:
    bool init() override
    {
        if (!Layer::init()) return false;
        setKeypadEnabled(true);
        return true;
    }
    void draw(RenderQueue&, const AffineTransform&) override { ++drawnFrames; }
    // Added to the scene beside this layer, not below it, so the overlay is a direct child of the
    // scene.
    void keyBackClicked() override { getParent()->addChild(createObject<ShellProbeOverlayScene>()); }
};

// Registers the probe scenes, gives each test an empty folder and calls the shell as a main
// function would.
class ShellRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::path(testing::TempDir()) / ("dwell_shell_run_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Scripts wait for these names and reports list them, so the registry has to know them as
        // screens.
        for (const char* name :
             {"ShellProbeLayer", "ShellDrawProbeLayer", "ShellProbeOverlayScene", "ShellNetworkProbeLayer"})
            SceneRegistry::getInstance()->addScreenName(name);
        SceneRegistry::getInstance()->add("probe", [](const std::string& argument, bool hasArgument) {
            Scene* scene = Scene::create();
            scene->addChild(createObject<ShellProbeLayer>());
            // The flag tells a scene given without an argument from one with an empty argument.
            // The word "(none)" makes the first case visible in the report.
            UserDefaults::getInstance()->setStringForKey("probe_argument", hasArgument ? argument : "(none)");
            // Fires while the scene is being built. The code goes on afterwards, so the scene is
            // still returned.
            if (argument == "assert") ENGINE_ASSERT(false, "probe asked for %s", "an assertion");
            if (argument == "random") UserDefaults::getInstance()->setStringForKey("probe_random", drawEachSource());
            return scene;
        });
        SceneRegistry::getInstance()->add("netprobe", [](const std::string& argument, bool) {
            networkProbeUrl = argument;
            Scene* scene = Scene::create();
            scene->addChild(createObject<ShellNetworkProbeLayer>());
            return scene;
        });
        SceneRegistry::getInstance()->add("drawprobe", [](const std::string&, bool) {
            Scene* scene = Scene::create();
            scene->addChild(createObject<ShellDrawProbeLayer>());
            return scene;
        });
    }
    void TearDown() override
    {
        // The registry outlives the test, so the factories are taken out again.
        SceneRegistry::getInstance()->remove("probe");
        SceneRegistry::getInstance()->remove("drawprobe");
        SceneRegistry::getInstance()->remove("netprobe");
        // Drops the store held in memory, so that values from this run do not show up in the next
        // test.
        UserDefaults::destroyInstance();
        fs::remove_all(dir);
    }

    // Takes the arguments by value because the shell gets writable pointers into the strings. The
    // program name goes in first: inserting it after the pointers were taken could leave them
    // dangling.
    int run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "dwell");
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        return Shell::run(int(argv.size()), argv.data(), [] { return std::make_unique<EmptyApplication>(); });
    }

    fs::path dir;
};

}  // namespace

TEST_F(ShellRunTest, ScriptedInputReachesTheNamedSceneAtItsFrames)
{
    std::ofstream(dir / "events.txt") << "on ShellProbeLayer +1 drag 10 20 30 20 2\n"
                                         "at 6 key back\n";
    const fs::path reportPath = dir / "r.json";
    // The scene argument 35 travels from the command line to the factory and comes back through
    // the store.
    ASSERT_EQ(run({"--headless", "--frames", "8", "--window", "200x100", "--data-dir",
                   (dir / "data").string(), "--scene", "probe:35", "--events", (dir / "events.txt").string(),
                   "--report", reportPath.string()}),
              0);
    std::ifstream in(reportPath);
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["scenes"], nlohmann::json::array({"ShellProbeLayer"}));
    EXPECT_EQ(report["store"]["probe_argument"], "35");
    // Entered on frame 1; "+1" starts the drag before frame 3; one step per frame.
    EXPECT_EQ(report["store"]["probe"], "began@2:10,20 moved@3:20,20 moved@4:30,20 ended@4:30,20 back@5");
    // Nothing pending means that both lines of the script ran to their end.
    EXPECT_EQ(report["events_pending"], 0);
}

TEST_F(ShellRunTest, ScriptedDesktopKeysAndWheelReachTheScreen)
{
    // The probe writes nothing for a hover, so that line shows up just in the pending count, which
    // must reach 0.
    std::ofstream(dir / "events.txt") << "at 3 key space\nat 4 key 2\nat 5 wheel -1 70 10\nat 5 hover 5 5\n";
    const fs::path reportPath = dir / "r.json";
    ASSERT_EQ(run({"--headless", "--frames", "6", "--window", "200x100", "--data-dir", (dir / "data").string(),
                   "--scene", "probe", "--events", (dir / "events.txt").string(), "--report", reportPath.string()}),
              0);
    std::ifstream in(reportPath);
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["store"]["probe"], "key" + std::to_string(int(Key::space)) + "@2 key" +
                                            std::to_string(int(Key::digit2)) + "@3 wheel-1:70@4");
    EXPECT_EQ(report["events_pending"], 0);
}

TEST_F(ShellRunTest, AutoplayNeedsAProgramWithAPlayer)
{
    // EmptyApplication brings no player of its own, so asking for autoplay is refused with exit
    // code 2, as for a bad flag.
    EXPECT_EQ(run({"--headless", "--frames", "1", "--data-dir", (dir / "data").string(), "--autoplay"}), 2);
}

TEST_F(ShellRunTest, OneFingerTwiceInAFrameIsOneTouch)
{
    // The drag and the tap both put finger 1 down before frame 3: one touch,
    // at the later line's place, which both lines then move and lift.
    std::ofstream(dir / "events.txt") << "at 3 drag 10 10 50 10 2\n"
                                         "on ShellProbeLayer +1 tap 70 70\n";
    const fs::path reportPath = dir / "r.json";
    ASSERT_EQ(
        run({"--headless", "--frames", "6", "--window", "200x100", "--data-dir", (dir / "data").string(),
             "--scene", "probe", "--events", (dir / "events.txt").string(), "--report", reportPath.string()}),
        0);
    std::ifstream in(reportPath);
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["store"]["probe_argument"], "(none)");
    // The drag goes 40 to the right in two steps of 20, so its first move is to 30,10. The tap
    // then lifts the finger at 70,70 in that same frame. The drag's second move and its own lift
    // come a frame later, find no finger down and leave no note.
    EXPECT_EQ(report["store"]["probe"], "began@2:70,70 moved@3:30,10 ended@3:70,70");
}

TEST_F(ShellRunTest, HeadlessAssertionsAreRecordedInTheReportOnly)
{
    const fs::path reportPath = dir / "r.json";
    // The run still ends with 0: a failed assertion is written down and does not stop a headless
    // run.
    ASSERT_EQ(run({"--headless", "--frames", "2", "--data-dir", (dir / "data").string(), "--scene",
                   "probe:assert", "--report", reportPath.string()}),
              0);
    std::ifstream in(reportPath);
    const nlohmann::json report = nlohmann::json::parse(in);
    ASSERT_EQ(report["assertions"].size(), 1u);
    // The text starts with the filled-in message, where %s has become "an assertion", followed by
    // the place it came from.
    EXPECT_EQ(report["assertions"][0].get<std::string>().rfind("probe asked for an assertion function:", 0),
              0u);
    EXPECT_GE(report["log_lines"].get<long>(), 1);
}

TEST_F(ShellRunTest, SeedRepeatsEveryRandomSource)
{
    // One run of a single frame with the given seed. The scene draws its numbers while it is being
    // made, so seeding has to happen before that.
    auto drawsOfRun = [&](const char* seed) {
        const fs::path reportPath = dir / "r.json";
        EXPECT_EQ(run({"--headless", "--frames", "1", "--seed", seed, "--data-dir", (dir / "data").string(),
                       "--scene", "probe:random", "--report", reportPath.string()}),
                  0);
        std::ifstream in(reportPath);
        return nlohmann::json::parse(in)["store"]["probe_random"].get<std::string>();
    };
    const std::string first = drawsOfRun("11");
    // Noise between the runs must not matter.
    std::srand(99);
    srand48(99);
    RandomSource::destroyInstance();
    EXPECT_EQ(drawsOfRun("11"), first);
    // A different seed must change the result, or constant numbers would pass the check above.
    EXPECT_NE(drawsOfRun("12"), first);
    // Leaves no seeded source behind for later tests.
    RandomSource::destroyInstance();
}

TEST_F(ShellRunTest, HeadlessRunDrawsOnlyTheFramesItSaves)
{
    struct Case {
        std::vector<std::string> flags;
        int drawn;
    };
    // Six frames each. Without flags nothing is drawn, --draw-every-frame draws all 6, a final
    // screenshot needs just the last one, and a picture every 2 frames needs 6 / 2 = 3.
    const Case cases[] = {
        {{}, 0},
        {{"--draw-every-frame"}, 6},
        {{"--screenshot", (dir / "last.png").string()}, 1},
        {{"--screenshot-every", "2", (dir / "frames").string()}, 3},
    };
    for (const Case& c : cases) {
        drawnFrames = 0;
        std::vector<std::string> arguments = {"--headless", "--frames", "6", "--window", "200x100",
                                              "--data-dir", (dir / "data").string(), "--scene", "drawprobe"};
        // The case's flags go behind the common ones, so all cases share the same scene, size and
        // length.
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        ASSERT_EQ(run(arguments), 0);
        EXPECT_EQ(drawnFrames, c.drawn) << (c.flags.empty() ? "no flags" : c.flags[0]);
    }
    // Low counts are worth something only if the pictures were written as well.
    EXPECT_TRUE(fs::exists(dir / "last.png"));
    EXPECT_TRUE(fs::exists(dir / "frames" / "frame-000006.png"));
}

TEST_F(ShellRunTest, OverlaysAreReportedAndScriptsWaitForThem)
{
    // The back key opens the overlay before frame 3; the script then presses the menu key on it.
    std::ofstream(dir / "events.txt") << "at 3 key back\n"
                                         "on ShellProbeOverlayScene +1 key menu\n";
    const fs::path reportPath = dir / "r.json";
    ASSERT_EQ(run({"--headless", "--frames", "8", "--window", "200x100", "--data-dir", (dir / "data").string(),
                   "--scene", "drawprobe", "--events", (dir / "events.txt").string(), "--report",
                   reportPath.string()}),
              0);
    std::ifstream in(reportPath);
    const nlohmann::json report = nlohmann::json::parse(in);
    // An overlay does not replace the scene, so it goes into a list of its own and the scene list
    // stays at one entry.
    EXPECT_EQ(report["scenes"], nlohmann::json::array({"ShellDrawProbeLayer"}));
    EXPECT_EQ(report["overlays"], nlohmann::json::array({"ShellProbeOverlayScene"}));
    EXPECT_EQ(report["store"]["overlay_menu"], "yes");
    EXPECT_EQ(report["events_pending"], 0);
}

// A headless run on the virtual clock takes a reply on the frame after its
// request however long the server takes, so runs against a live server repeat.
TEST_F(ShellRunTest, VirtualClockTakesEveryReplyOnTheNextFrame)
{
    httplib::Server server;
    server.Get("/pace", [](const httplib::Request& request, httplib::Response& reply) {
        // The handler holds the reply back for as many milliseconds as the request asks, to play a
        // slow server.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.get_param_value("ms"))));
        reply.set_content("answer", "text/plain");
    });
    // The system picks a free port, so test runs side by side do not collide. Binding comes first
    // because the address has to be known before the scene asks for it.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // Listening blocks until the server is stopped, so it gets a thread of its own while the shell
    // runs on this one.
    std::thread serving([&] { server.listen_after_bind(); });

    // At once and after 400 ms, which is longer than 4 frames last on the clock, about 67 ms. Both
    // must give the same report.
    for (const int delay : {0, 400}) {
        SCOPED_TRACE(delay);
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/pace?ms=" + std::to_string(delay);
        const fs::path reportPath = dir / "r.json";
        // The address contains colons itself. The scene name ends at the first one and the rest
        // reaches the probe whole.
        ASSERT_EQ(run({"--headless", "--frames", "4", "--window", "200x100", "--data-dir", (dir / "data").string(),
                       "--scene", "netprobe:" + url, "--report", reportPath.string()}),
                  0);
        std::ifstream in(reportPath);
        // Sent while the scene was made, answered before the first frame's step.
        EXPECT_EQ(nlohmann::json::parse(in)["store"]["probe_reply"], "answer after 0");
    }
    // Stopping has to come before the join, since the thread returns only once the server stops
    // listening.
    server.stop();
    serving.join();
}
