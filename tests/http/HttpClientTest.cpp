/*
 * Runs the HTTP client against a real server on the loopback address, with pages that succeed,
 * fail, grow too large, trickle or hang. A request is sent from the test's thread, transferred
 * elsewhere, and its answer posted to the main thread queue. The callback runs only when the test
 * runs that queue, and pumpUntil does this as the game's frame step would. The tests cover the
 * outcome of each request, the lifetime of the object called back, shutdown during a transfer, and
 * what may appear in the log.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/AutoreleasePool.h"
#include "base/LogCapture.h"
#include "base/MainThreadQueue.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// A response target that remembers what it was given and whether it still exists.
class Receiver : public engine::Ref {
public:
    // The values are copied out of the response, so tests can read them after the callback has
    // returned.
    struct Answer {
        std::string tag;
        bool hasSucceeded;
        long code;
        std::string body;
        std::string error;
        std::thread::id thread;
        engine::Ref* sender;
    };
    // The flag lives outside the object because it is read after the object is gone. Tests that do
    // not watch the lifetime pass nothing, and the destructor then leaves it alone.
    explicit Receiver(bool* isDestroyed = nullptr) : _isDestroyed(isDestroyed) {}
    ~Receiver() override
    {
        if (_isDestroyed) *_isDestroyed = true;
    }
    void onResponse(engine::Ref* sender, HttpResponse* response)
    {
        // The thread id is taken inside the callback itself, so it shows where the client really
        // made the call.
        answers.push_back({response->getRequest()->getTag(), response->hasSucceeded(), response->getResponseCode(),
                           response->getResponseText(), response->getErrorText(), std::this_thread::get_id(),
                           sender});
    }
    std::vector<Answer> answers;

private:
    bool* _isDestroyed;
};

// An address on which nothing listens: connecting is refused at once.
// A port bound but never listened on refuses every connection. It stays bound until the test
// program ends: closed, another test's server running at the same time could take it, and the
// request would wait on that server instead of being refused.
std::string refusedUrl(const std::string& path)
{
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero in this address, so the system picks a free one. getsockname then reads
    // back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        _server.Get("/ok", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content("hello", "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& reply) {
            reply.status = 404;
            reply.set_content("no such page", "text/plain");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& reply) {
            // One byte above the limit, and announced in the length header, so the client can know
            // before the body arrives.
            reply.set_content(std::string(HttpLimits::maxBodyBytes + 1, 'x'), "application/octet-stream");
        });
        // No length announced: the limit must be enforced while receiving.
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& reply) {
            // The count lives in the lambda and lasts from one call to the next. The stream ends
            // only after it has passed the limit: with 8 MiB and blocks of 64 KiB, 128 blocks just
            // reach it, so a 129th is sent.
            reply.set_chunked_content_provider("application/octet-stream",
                                               [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                                   if (sent > HttpLimits::maxBodyBytes) {
                                                       sink.done();
                                                       return true;
                                                   }
                                                   std::string block(64 * 1024, 'y');
                                                   sent += block.size();
                                                   return sink.write(block.data(), block.size());
                                               });
        });
        // A byte every 0.9 s: never stalled, never done.
        _server.Get("/trickle", [this](const httplib::Request&, httplib::Response& reply) {
            reply.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                std::unique_lock<std::mutex> lock(_slowMutex);
                // The wait serves as the delay between bytes. It is true only once the test is
                // over, and returning false then ends the stream; after a time-out it sends one
                // more byte.
                if (_slowChanged.wait_for(lock, std::chrono::milliseconds(900),
                                          [this] { return _isSlowReleased; }))
                    return false;
                return sink.write("z", 1);
            });
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& reply) {
            std::unique_lock<std::mutex> lock(_slowMutex);
            // Tells the waiting test that the request has arrived, so it can shut the client down
            // during a transfer and not before it.
            _isSlowAsked = true;
            _slowChanged.notify_all();
            // Holds the reply back until TearDown releases it, for ten seconds at most. Waiting
            // gives up the mutex, so the test can take it in the meantime.
            _slowChanged.wait_for(lock, std::chrono::seconds(10), [this] { return _isSlowReleased; });
            reply.set_content("late", "text/plain");
        });
        // Bound here and not in the thread, so that _port is known before a test builds an address
        // from it.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    void TearDown() override
    {
        // The client goes first, which ends its transfers, and the queue is emptied after it. The
        // handlers are then released before the server is stopped, because one still waiting in
        // /slow would hold up the join.
        HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->runPending();
        {
            // The flag changes under the mutex the handlers wait with. Otherwise a handler could
            // check it, miss the notification and sleep on.
            std::lock_guard<std::mutex> lock(_slowMutex);
            _isSlowReleased = true;
        }
        _slowChanged.notify_all();
        _server.stop();
        _thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // The request is not released here. create() leaves it to the pool, and the client has to keep
    // its own hold on it until the answer is delivered.
    static void send(const std::string& url, const std::string& tag, Receiver* receiver)
    {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback(receiver, engine::httpSelector(&Receiver::onResponse));
        HttpClient::getInstance()->send(request);
    }

    // Runs the main thread's queue and drains the pool, as the frame step
    // does, until done() holds.
    bool pumpUntil(const std::function<bool()>& done)
    {
        // Drops the pool's hold on requests made before the call, so that what is still alive
        // afterwards is held by the client alone.
        _pool.drain();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            // Ends a wait that would never succeed after 20 seconds. The false result then fails
            // the caller's assertion instead of hanging the run.
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::MainThreadQueue::getInstance()->runPending();
            _pool.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    engine::AutoreleasePool _pool;
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    // Guards both flags below, which are shared between the server's threads and the test.
    std::mutex _slowMutex;
    std::condition_variable _slowChanged;
    bool _isSlowReleased = false;
    bool _isSlowAsked = false;  // the /slow handler has its request
};

TEST_F(HttpClientTest, AnswersEachRequestWithItsOwnOutcome)
{
    // The last column is a piece of the error text. An empty one is found in any string, so those
    // rows only require that some error is given.
    struct Case {
        std::string tag;
        std::string url;
        bool hasSucceeded;
        long code;
        std::string body;
        std::string errorPart;
    } cases[] = {
        {"ok", url("/ok"), true, 200, "hello", ""},
        {"missing", url("/missing"), false, 404, "no such page", "404"},
        {"big", url("/big"), false, 200, "", "8 MiB"},
        {"big-chunked", url("/big-chunked"), false, 200, "", "8 MiB"},
        {"refused", refusedUrl("/"), false, 0, "", ""},
        {"not http", "file:///etc/hostname", false, 0, "", ""},
    };
    auto* receiver = new Receiver();
    // All requests are sent before the first answer is awaited, so they may overlap and finish in
    // any order. The answers are therefore looked up by tag and not by position.
    for (const Case& test : cases) send(test.url, test.tag, receiver);
    ASSERT_TRUE(pumpUntil([&] { return receiver->answers.size() == std::size(cases); }));

    for (const Case& test : cases) {
        auto answer = std::find_if(receiver->answers.begin(), receiver->answers.end(),
                                   [&](const Receiver::Answer& a) { return a.tag == test.tag; });
        ASSERT_NE(answer, receiver->answers.end()) << test.tag;
        EXPECT_EQ(answer->hasSucceeded, test.hasSucceeded) << test.tag;
        // For the two oversized replies the status is not compared, since the transfer is given up
        // part way. The other rows must match, with 0 where no reply came at all.
        if (test.code != 200 || test.hasSucceeded) {
            EXPECT_EQ(answer->code, test.code) << test.tag;
        }
        EXPECT_EQ(answer->body, test.body) << test.tag;
        if (!test.hasSucceeded) {
            EXPECT_FALSE(answer->error.empty()) << test.tag;
        }
        EXPECT_NE(answer->error.find(test.errorPart), std::string::npos) << test.tag << ": " << answer->error;
    }
    // A request counts as pending until its callback has run, so after the last answer none may be
    // left.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    receiver->release();
}

TEST_F(HttpClientTest, TricklingReplyEndsAtTheTotalTimeOut)
{
    HttpLimits limits;
    // The reply brings a byte about every 0.9 seconds, so a check for stalled transfers would not
    // end it. Only the limit on the whole time, here two seconds, can. It is set before the
    // request is sent.
    limits.totalTimeout = 2;
    HttpClient::getInstance()->setLimits(limits);
    auto* receiver = new Receiver();
    send(url("/trickle"), "trickle", receiver);
    // A headless run on the virtual clock waits so before its next frame.
    HttpClient::getInstance()->waitForReplies();
    ASSERT_TRUE(pumpUntil([&] { return !receiver->answers.empty(); }));
    EXPECT_FALSE(receiver->answers[0].hasSucceeded);
    EXPECT_NE(receiver->answers[0].error.find("timed out"), std::string::npos) << receiver->answers[0].error;
    receiver->release();
}

TEST_F(HttpClientTest, CallsBackOnTheMainThreadOnlyDuringTheFrameStep)
{
    auto* receiver = new Receiver();
    send(url("/ok"), "ok", receiver);
    // The transfer is over and its answer posted; the answer must still wait for the queue.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Only looks at the length of the queue and does not run it. An answer that arrives in this
    // time must have been called from another thread, which the check after the loop would show.
    while (engine::MainThreadQueue::getInstance()->getPendingCount() == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(engine::MainThreadQueue::getInstance()->getPendingCount(), 0u) << "the transfer never ended";
    EXPECT_TRUE(receiver->answers.empty());

    ASSERT_TRUE(pumpUntil([&] { return !receiver->answers.empty(); }));
    EXPECT_EQ(receiver->answers[0].thread, std::this_thread::get_id());
    // The sender passed to the callback is the client itself, not the request.
    EXPECT_EQ(receiver->answers[0].sender, HttpClient::getInstance());
    receiver->release();
}

TEST_F(HttpClientTest, KeepsTheTargetAliveUntilItsCallbackHasRun)
{
    bool isDestroyed = false;
    auto* receiver = new Receiver(&isDestroyed);
    send(url("/ok"), "ok", receiver);
    receiver->release();  // the screen that asked is gone; the request is now the only holder
    ASSERT_FALSE(isDestroyed);

    // Waits on the client's count and not on the answers, because the receiver may already be
    // destroyed and must not be touched.
    ASSERT_TRUE(pumpUntil([&] { return HttpClient::getInstance()->getPendingCount() == 0; }));
    EXPECT_TRUE(isDestroyed) << "released once the callback ran";
}

TEST_F(HttpClientTest, ShutdownEndsTransfersInFlightWithoutCallingBack)
{
    bool isDestroyed = false;
    auto* receiver = new Receiver(&isDestroyed);
    send(url("/slow"), "slow", receiver);
    {
        // Without this wait the client could be destroyed before the transfer began, and the test
        // would pass without checking its case. The flag is tested under the lock, so a
        // notification sent earlier is not lost.
        std::unique_lock<std::mutex> lock(_slowMutex);
        ASSERT_TRUE(_slowChanged.wait_for(lock, std::chrono::seconds(20), [this] { return _isSlowAsked; }))
            << "the request never reached the server";
    }

    auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    // The server holds its reply for up to ten seconds, so ending within two shows that shutdown
    // breaks the transfer off and does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // An answer posted during shutdown would be called here. Draining the pool then frees the
    // request, if the pool still holds it.
    engine::MainThreadQueue::getInstance()->runPending();
    _pool.drain();
    EXPECT_TRUE(receiver->answers.empty());
    // This gives up the test's own reference. The object is destroyed at this point only if the
    // request has already given up its own.
    receiver->release();
    EXPECT_TRUE(isDestroyed) << "the request let go of its target";
}

TEST_F(HttpClientTest, FailedRequestsAreLoggedWithoutTheirQuery)
{
    engine::LogCapture capture;
    auto* receiver = new Receiver();
    // The connection is refused, so the failure is certain and gets logged, with a query full of
    // recognisable values.
    send(refusedUrl("/qor_api/ranking.php?key=KEY123&accessToken=TOKEN123&name=PlayerZed"), "r", receiver);
    ASSERT_TRUE(pumpUntil([&] { return !receiver->answers.empty(); }));
    // The question mark is in the list too: the logged address must stop at the path, without even
    // an empty query.
    for (const char* secret : {"KEY123", "TOKEN123", "PlayerZed", "?"})
        EXPECT_EQ(capture.countContaining(secret), 0u) << secret;
    // Exactly one line, still naming the path, so the log remains useful for finding out which
    // request failed.
    EXPECT_EQ(capture.countContaining("/qor_api/ranking.php failed: "), 1u);
    receiver->release();
}

// The port stays, while the query, the fragment and a name with password before the host are cut.
// An "@" counts as the end of such a name only before the first slash of the path, so "/a@b/c" is
// kept whole.
TEST(HttpClientRedactTest, KeepsSchemeHostAndPathOnly)
{
    struct Case {
        const char* url;
        const char* logged;
    } cases[] = {
        {"http://h/p", "http://h/p"},
        {"http://h:8737/qor_api/ranking.php?emblem=3&key=abc&name=ann", "http://h:8737/qor_api/ranking.php"},
        {"http://h/p#top", "http://h/p"},
        {"https://ann:pw@h/p?x=1", "https://h/p"},
        {"http://h/a@b/c", "http://h/a@b/c"},
    };
    for (const Case& test : cases) EXPECT_EQ(HttpClient::redactUrl(test.url), test.logged) << test.url;
}

}  // namespace
