// The serving core against raw sockets on 127.0.0.1: idle and slow clients,
// time-outs, methods, the connection bound and the access log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/RawConnection.h"
#include "backend/RunningBackend.h"
#include "network/BackendRequest.h"

using namespace std::chrono_literals;

namespace {

// A complete request without "Connection: close", so under HTTP/1.1 the connection stays open
// after the reply.
const std::string kSettingRequest = "GET /qor_api/setting.php?n=0&lastupdate= HTTP/1.1\r\nHost: x\r\n\r\n";
// Passed to receive() as the text to stop at; on a connection that stays open it would otherwise
// wait its full time.
const std::string kEndOfHeader = "\r\n\r\n";

}  // namespace

TEST(HttpServerTest, IdleAndSlowConnectionsDoNotDelayAnotherClient)
{
    backend::BackendConfig config = RunningBackend::testConfig();
    // Two threads against sixteen held connections: a server that tied a thread to each connection
    // would have none left for the client below.
    config.threads = 2;
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(std::make_unique<RawConnection>(backend.port()));
        ASSERT_TRUE(held.back()->isOpen());
        // Half of them say nothing, half stop in the middle of a header.
        if (i % 2) held.back()->send("GET /qor_api/setting.php HTTP/1.1\r\nHo");
    }
    RawConnection client(backend.port());
    ASSERT_TRUE(client.send(kSettingRequest));
    EXPECT_EQ(statusLine(client.receive(2s, nullptr, kEndOfHeader)), "HTTP/1.1 200 OK");
}

// Covers three ways of holding a connection: a header that never ends, silence after a served
// request, and silence from the start.
TEST(HttpServerTest, SlowAndIdleClientsAreCutOffAfterTheirTimeOuts)
{
    backend::BackendConfig config = RunningBackend::testConfig();
    config.readTimeoutSeconds = 1;
    config.idleTimeoutSeconds = 1;
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");
    struct Case {
        const char* name;
        const char* start;  // sent at once
        bool dribbles;      // then one header byte every 200 ms
    };
    // The dribbled bytes lengthen the X-Slow value and never end the header. They arrive far more
    // often than once a second, so a time-out that restarted with each byte would never expire;
    // the limit has to cover the whole header.
    const Case cases[] = {{"slow header", "GET /qor_api/setting.php HTTP/1.1\r\nX-Slow: ", true},
                          {"idle after a request", kSettingRequest.c_str(), false},
                          {"idle from the start", "", false}};
    // All at once, so the three time-outs run side by side.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const Case& c : cases) {
        connections.push_back(std::make_unique<RawConnection>(backend.port()));
        ASSERT_TRUE(connections.back()->send(c.start)) << c.name;
    }
    bool isClosed[std::size(cases)] = {};
    for (int step = 0; step < 15; ++step) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // receive() clears its flag on entry, so a connection once seen closed is left alone
            // and keeps its result.
            if (isClosed[i]) continue;
            if (cases[i].dribbles) connections[i]->send("x");
            // The wait is shared among the connections: 200 / 3 gives 66 ms each, about 200 ms a
            // step while all are open, and 15 steps make roughly 3 s against time-outs of 1 s.
            connections[i]->receive(std::chrono::milliseconds(200 / std::size(cases)), &isClosed[i]);
        }
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(isClosed[i]) << cases[i].name << ": still open after 3 s";
    }
}

// OPTIONS is answered too, as a browser's preflight (WebFilesTest).
TEST(HttpServerTest, AnswersGetAndHeadAndRefusesOtherMethods)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    for (const char* method : {"POST", "PUT", "DELETE", "PATCH"}) {
        RawConnection connection(backend.port());
        // The explicit zero length makes this a complete request without a body, so the method is
        // the only reason to refuse it.
        connection.send(std::string(method) +
                        " /qor_api/setting.php HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
        const std::string reply = connection.receive(1s, nullptr, kEndOfHeader);
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 405 Method Not Allowed") << method;
        // Only the start of the list is matched, so further methods may follow HEAD.
        EXPECT_NE(reply.find("Allow: GET, HEAD"), std::string::npos) << method;
    }
    RawConnection connection(backend.port());
    // "Connection: close" makes the server end the connection, so the receive() below can read up
    // to the close and would catch a body sent by mistake.
    connection.send("HEAD /0/picture HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string reply = connection.receive(1s);
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK");
    EXPECT_NE(reply.find("Content-Length: "), std::string::npos);
    EXPECT_EQ(reply.substr(reply.find("\r\n\r\n") + 4), "") << "a HEAD reply carries no body";
}

// Fills the server to its bound, checks how further clients are turned away, then frees one place
// and checks that it can be used again.
TEST(HttpServerTest, ConnectionsPastTheBoundAreRefusedWith503)
{
    backend::BackendConfig config = RunningBackend::testConfig();
    config.maxConnections = 4;
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");
    std::vector<std::unique_ptr<RawConnection>> held;
    // These four send nothing; an open connection takes a place even without a request.
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(backend.port()));
    RawConnection extra(backend.port());
    bool isClosed = false;
    // No request was sent on this connection: the 503 comes unasked, and the server then closes.
    const std::string reply = extra.receive(2s, &isClosed);
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 503 Service Unavailable");
    EXPECT_TRUE(isClosed);
    // Clients that send their request at once, as clients do: the server
    // does not read it, and closing on unread bytes would send a reset,
    // which can overtake the 503.
    std::vector<std::unique_ptr<RawConnection>> refused;
    // Whether a reset overtakes the reply is a matter of timing, so one client would prove little;
    // all 150 must read their 503.
    for (int i = 0; i < 150; ++i) {
        refused.push_back(std::make_unique<RawConnection>(backend.port()));
        refused.back()->send(kSettingRequest);
    }
    int answered = 0;
    for (auto& connection : refused) {
        // The comparison adds 1 for a match and 0 otherwise, so an empty or cut reply lowers the
        // count.
        answered += statusLine(connection->receive(3s)) == "HTTP/1.1 503 Service Unavailable";
    }
    EXPECT_EQ(answered, 150);
    // A place freed is a place taken again.
    held.pop_back();
    std::string again;
    // Tries up to 40 times with a new connection each time. `next` is closed at the end of each
    // round, so a refused attempt does not linger beside the following one.
    for (int attempt = 0; attempt < 40 && statusLine(again) != "HTTP/1.1 200 OK"; ++attempt) {
        // The server learns of the closed connection on its own time.
        if (attempt > 0) std::this_thread::sleep_for(50ms);
        RawConnection next(backend.port());
        next.send(kSettingRequest);
        again = next.receive(500ms, nullptr, kEndOfHeader);
    }
    EXPECT_EQ(statusLine(again), "HTTP/1.1 200 OK");
}

TEST(HttpServerTest, AccessLogLinesLeaveOutTheQuery)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("dwell-backend-access-" + std::to_string(getpid()) + ".log");
    backend::BackendConfig config = RunningBackend::testConfig();
    config.accessLogPath = path.string();
    std::string text;
    {
        RunningBackend backend(config);
        ASSERT_EQ(backend.error(), "");
        RankingRequest request;
        request.baseUrl = backend.baseUrl();
        request.salt = RunningBackend::kSalt;
        // With Facebook open the URL carries a token, an id and a name, which gives the log
        // something private to leave out.
        request.isFacebookOpen = true;
        request.accessToken = "EAABsecret";
        request.fbId = "1000123";
        request.fbName = "Ann";
        const std::string url = BackendRequest::rankingUrl(request);
        ASSERT_TRUE(backend.get(url));
        // Cuts the query off and adds a letter, giving the unknown path /qor_api/ranking.phpx, so
        // that a 404 is logged as well.
        ASSERT_TRUE(backend.get(url.substr(0, url.find('?')) + "x"));
        // A log line may reach the file after the client has its reply, so the file is read again
        // until it holds two lines, for about a second at most.
        for (int attempt = 0; attempt < 50 && std::count(text.begin(), text.end(), '\n') < 2; ++attempt) {
            std::this_thread::sleep_for(20ms);
            std::ifstream in(path);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    std::filesystem::remove(path);
    EXPECT_NE(text.find(" 127.0.0.1 GET /qor_api/ranking.php 200 "), std::string::npos) << text;
    EXPECT_NE(text.find(" 127.0.0.1 GET /qor_api/ranking.phpx 404 "), std::string::npos) << text;
    // The "?" catches any query at all, whatever its parameters; the other entries name the key,
    // the token and the player's name in particular.
    for (const char* secret : {"key", "EAABsecret", "accessToken", "Ann", "?"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    }
}
