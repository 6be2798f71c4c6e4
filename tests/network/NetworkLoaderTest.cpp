/*
 * Runs NetworkLoader against an httplib server on a loopback port and checks when the target is
 * called back and what text the loader holds then. The fixture serves from a thread of its own,
 * while the test's thread plays the game loop by calling Director::mainLoop, during which
 * callbacks arrive. The /held route keeps its reply back until the test lets it go, with the
 * handshake carried by one mutex, one condition variable and two flags. A loader from loadJSON is
 * released by the test that asked for it, and so is the target.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/AutoreleasePool.h"
#include "http/HttpClient.h"
#include "network/NetworkLoader.h"
#include "scene/Director.h"

namespace {

using namespace std::chrono_literals;

// Counts its callbacks and keeps what the loader had at that moment.
class LoadTarget : public engine::Ref {
public:
    LoadTarget() = default;
    void onLoaded()
    {
        ++allCalls;
        ++calls;
        // loadJSON returns before `loader` can be set, so a callback that finds null records an
        // empty text instead of reading through it.
        text = loader ? loader->getJsonString() : "";
    }
    static inline int allCalls = 0;   // outlives the targets
    NetworkLoader* loader = nullptr;  // borrowed
    int calls = 0;
    std::string text;
};

class NetworkLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Dropping the singleton here and in TearDown keeps frame time and scheduled work of one
        // test out of the next.
        engine::Director::destroyInstance();
        _server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"setting":{}})", "application/json");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        // An error page shaped like settings must not become them.
        _server.Get("/failed", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content(R"({"setting":{"TOTALROUND":"1"}})", "application/json");
        });
        // No length announced and no end: only the body bound stops it.
        _server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/json", [](std::size_t, httplib::DataSink& sink) {
                    // One block is a brace and 65536 spaces, 65537 bytes, so sixteen of them
                    // already pass 1 MiB. The provider is called again as long as the write
                    // succeeds, and a client that hangs up makes it fail and ends the reply.
                    static const std::string block = "{" + std::string(64 * 1024, ' ');
                    return sink.write(block.data(), block.size());
                });
        });
        _server.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Runs on a server thread. Waiting on the condition variable gives the mutex up, so
            // the test can take it in releaseHeldRequest.
            std::unique_lock<std::mutex> lock(_mutex);
            _isHeldRequestIn = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _isReleased; });
            response.set_content("late", "text/plain");
        });
        // The port is bound on the test's thread before serving starts, so url() has the right
        // number as soon as SetUp is done.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A stop before the server listens would be lost and the join would wait for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!_server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(_server.is_running());
    }

    void TearDown() override
    {
        // Must come before the stop: a handler still waiting for its release would keep the server
        // from winding down, and the join would hang. For a test that has already released the
        // request, setting the flag again changes nothing.
        releaseHeldRequest();
        _server.stop();
        _thread.join();
        engine::Director::destroyInstance();
    }

    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Frames of `dt` until `done` or `limit` of real time has passed.
    template <class Done>
    void runFrames(float dt, std::chrono::milliseconds limit, Done done)
    {
        // The limit is real time, while `dt` is only what the Director is told. At 0.1 a frame and
        // a sleep of 5 ms, 300 ms of real time can cover up to about 60 frames, or 6 s of game
        // time. `done` is asked before a frame, so no frame runs if it already holds.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine::Director::getInstance()->mainLoop(dt);
            std::this_thread::sleep_for(5ms);
        }
    }

    void waitForHeldRequest()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Gives up after 5 s, so a request that does not arrive cannot hang the test.
        _changed.wait_for(lock, 5s, [this] { return _isHeldRequestIn; });
    }

    void releaseHeldRequest()
    {
        // The flag changes under the mutex, so a handler between checking it and falling asleep
        // cannot miss the notification.
        std::lock_guard<std::mutex> lock(_mutex);
        _isReleased = true;
        _changed.notify_all();
    }

    engine::AutoreleasePool _pool;  // the frames drain this one
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _changed;
    // Both flags are guarded by `_mutex` and only go from false to true, so a second request to
    // /held in the same test would not be held.
    bool _isHeldRequestIn = false;
    bool _isReleased = false;
};

// A loopback port nothing listens on: bound once to learn a free number, then closed.
int unusedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to pick a free one; getsockname then tells
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

// A null `body` means the reply must be refused: no callback and an empty text.
struct ReplyCase {
    const char* path;
    const char* body;
};

}  // namespace

TEST_F(NetworkLoaderTest, CallsBackOnceOnlyForAReplyInBounds)
{
    const ReplyCase cases[] = {
        {"/ok", R"({"setting":{}})"},
        {"/missing", nullptr},
        {"/failed", nullptr},
        {"/endless", nullptr},
    };
    for (const ReplyCase& c : cases) {
        auto* target = new LoadTarget();
        target->loader =
            NetworkLoader::loadJSON(url(c.path), target, engine::selector(&LoadTarget::onLoaded));
        ASSERT_NE(target->loader, nullptr);
        // Ends as soon as the loader is done. The long limit leaves the endless reply time to
        // reach the body bound.
        runFrames(0.1f, 20000ms, [&] { return !target->loader->isLoading(); });
        EXPECT_FALSE(target->loader->isLoading()) << c.path;
        // Further frames after the end, so that a second callback, or one for a refused reply,
        // would show in `calls`.
        runFrames(0.1f, 300ms, [] { return false; });
        EXPECT_EQ(target->calls, c.body ? 1 : 0) << c.path;
        EXPECT_EQ(target->text, c.body ? c.body : "") << c.path;
        EXPECT_EQ(target->loader->getJsonString(), c.body ? c.body : "") << c.path;
        target->loader->release();
        target->release();
    }
}

TEST_F(NetworkLoaderTest, OnlyWebAddressesAreFetched)
{
    auto* target = new LoadTarget();
    target->loader =
        NetworkLoader::loadJSON("file:///etc/hostname", target, engine::selector(&LoadTarget::onLoaded));
    // An address that is refused still yields a loader, which stops loading without a callback;
    // the synchronous call below answers with null instead.
    ASSERT_NE(target->loader, nullptr);
    runFrames(0.1f, 5000ms, [&] { return !target->loader->isLoading(); });
    EXPECT_FALSE(target->loader->isLoading());
    EXPECT_EQ(target->calls, 0);
    target->loader->release();
    target->release();
    EXPECT_EQ(NetworkLoader::loadJSONSynchronous("file:///etc/hostname"), nullptr);
}

TEST_F(NetworkLoaderTest, RefusedConnectionCallsNothing)
{
    const int closedPort = unusedPort();
    auto* target = new LoadTarget();
    target->loader = NetworkLoader::loadJSON("http://127.0.0.1:" + std::to_string(closedPort) + "/ok", target,
                                             engine::selector(&LoadTarget::onLoaded));
    ASSERT_NE(target->loader, nullptr);
    runFrames(0.1f, 500ms, [] { return false; });
    EXPECT_EQ(target->calls, 0);
    EXPECT_EQ(target->loader->getJsonString(), "");
    target->loader->release();
    target->release();

    EXPECT_EQ(NetworkLoader::loadJSONSynchronous("http://127.0.0.1:" + std::to_string(closedPort) + "/ok"),
              nullptr);
    _pool.drain();
}

TEST_F(NetworkLoaderTest, FinishedTransferIsReportedAtTheFirstCheck)
{
    auto* target = new LoadTarget();
    target->loader = NetworkLoader::loadJSON(url("/ok"), target, engine::selector(&LoadTarget::onLoaded));
    ASSERT_NE(target->loader, nullptr);
    // A loopback reply is long in by then; only the check's clock matters.
    std::this_thread::sleep_for(300ms);
    // The two frames add up to 0.11 s: the first stays short of the check, the second passes it.
    // With the reply already in, no call at 0.09 shows that frame time decides, not arrival.
    engine::Director::getInstance()->mainLoop(0.09f);
    EXPECT_EQ(target->calls, 0);
    engine::Director::getInstance()->mainLoop(0.02f);
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->text, R"({"setting":{}})");
    target->loader->release();
    target->release();
}

// A run on the virtual clock waits for the network before each frame: a
// loader's reply that comes late in real time must still be in by the first
// check, or the same run would call back on different frames.
TEST_F(NetworkLoaderTest, WaitingForRepliesWaitsForALoadersTransferToo)
{
    auto* target = new LoadTarget();
    target->loader = NetworkLoader::loadJSON(url("/held"), target, engine::selector(&LoadTarget::onLoaded));
    ASSERT_NE(target->loader, nullptr);
    // waitForReplies blocks the test's thread, so another one has to let the reply go.
    std::thread server([this] {
        waitForHeldRequest();
        releaseHeldRequest();
    });
    engine::HttpClient::getInstance()->waitForReplies();
    server.join();
    engine::Director::getInstance()->mainLoop(0.09f);
    engine::Director::getInstance()->mainLoop(0.02f);
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->text, "late");
    target->loader->release();
    target->release();
    engine::HttpClient::destroyInstance();
}

TEST_F(NetworkLoaderTest, ReleaseInFlightNeitherBlocksNorCallsBack)
{
    auto* target = new LoadTarget();
    NetworkLoader* loader =
        NetworkLoader::loadJSON(url("/held"), target, engine::selector(&LoadTarget::onLoaded));
    ASSERT_NE(loader, nullptr);
    // Without this the release below could come before the request has reached the server, and
    // nothing would be in flight.
    waitForHeldRequest();
    runFrames(0.1f, 200ms, [] { return false; });

    // The screen goes: it releases its loader, then goes itself. The reply is
    // still held by the server, so a release that waited would never return.
    const int callsBefore = LoadTarget::allCalls;
    loader->release();
    target->release();

    releaseHeldRequest();
    // The reply can arrive now. The target may no longer be read, so the static count has to show
    // that nobody was called.
    runFrames(0.1f, 500ms, [] { return false; });
    EXPECT_EQ(LoadTarget::allCalls, callsBefore);
}

TEST_F(NetworkLoaderTest, SynchronousLoadHoldsTheBodyOfA2xxReplyOnly)
{
    NetworkLoader* loader = NetworkLoader::loadJSONSynchronous(url("/ok"));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->getJsonString(), R"({"setting":{}})");
    // The body of this reply is well-formed settings, so only its status 500 can be the reason for
    // null.
    EXPECT_EQ(NetworkLoader::loadJSONSynchronous(url("/failed")), nullptr);
    _pool.drain();
}
