// The score upload of the result board: against the reference backend, and
// against a stand-in server for the replies the backend should never give.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "backend/RunningBackend.h"
#include "data/GameOutcome.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "scenes/ResultFixture.h"
#include "scenes/ResultScene.h"
#include "ui/SpriteButton.h"

namespace {

using resulttest::ResultFixture;

// useBackend() has to come before show(), because making the board is what starts the upload;
// awaitReply() then runs frames until no request is pending.
class ResultUploadTest : public ResultFixture {
protected:
    ResultScene* show(int stationId, int emblems, int delay, int percent, int satisfaction, int coins)
    {
        ResultScene* result = ResultScene::create();
        EXPECT_TRUE(result->initWithResult(line(stationId), {emblems, delay, percent, satisfaction, coins}));
        scene->addChild(result);
        return result;
    }
    // Frames on the wall clock until the upload has been answered.
    static bool awaitReply()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // An upload still pending after 5 seconds gives false instead of a hang. The short sleep
        // gives the server's threads time, while the frames keep the game's own loop going.
        while (engine::HttpClient::getInstance()->getPendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frame();
        }
        return true;
    }
};

TEST_F(ResultUploadTest, ReferenceBackendTakesTheSignedScoreAndItsIdIsSaved)
{
    const struct {
        const char* what;
        const char* backendSalt;  // null: the game's own
        std::int64_t logs;
    } cases[] = {
        {"shared salt", nullptr, 1},
        {"a backend with another salt refuses the key", "other-salt", 0},
    };
    for (const auto& c : cases) {
        backend::BackendConfig config = RunningBackend::testConfig();
        config.salt = c.backendSalt ? c.backendSalt : engine::Settings::getInstance()->getString("salt");
        RunningBackend backend(config);
        ASSERT_EQ(backend.error(), "");
        useBackend(backend.baseUrl());
        // Written anew in each round, since the first case leaves 650 and an id of its own in the
        // store.
        store()->setIntegerForKey(SaveKey::playerMoney, 500);
        store()->setStringForKey(SaveKey::userId, "");

        show(3, 2, 12, 86, 75, 150);
        ASSERT_TRUE(awaitReply()) << c.what;
        EXPECT_EQ(backend.server().store().logCount(), c.logs) << c.what;
        if (c.logs == 0) {
            EXPECT_EQ(savedText(SaveKey::userId), "") << c.what;
        } else {
            // The totals sent are the ones after this game was saved; the id
            // the backend gave the new player is kept.
            const backend::Rankings rankings = backend.server().store().rankings("", 10);
            // The stored 500 plus 150 coins give the 650, and the two emblems of station 3 are the
            // whole total. The size is asserted first because the entries are indexed right after.
            ASSERT_EQ(rankings.byEmblem.size(), 1u);
            EXPECT_EQ(rankings.byEmblem[0].emblem, 2);
            EXPECT_EQ(rankings.byEmblem[0].coin, 650);
            EXPECT_EQ(savedText(SaveKey::userId), std::to_string(rankings.byEmblem[0].userId));
            EXPECT_EQ(data().read("save.txt"), SaveStore::saveDigest(data().read(engine::UserDefaults::fileName)));
        }
        // The board goes before the client, and the client before the backend, which is destroyed
        // at the end of the round. The next round then starts with a client that has no connection
        // to the old server.
        scene->removeAllChildren();
        engine::HttpClient::destroyInstance();
    }
}

struct UploadReplyCase {
    const char* what;
    int status;
    const char* body;
    int delayMs;         // before the stand-in answers
    bool isLeftEarly;    // the rest button is pressed before the answer
    const char* userId;  // stored afterwards, on disk
};

// Each case starts from a stored 77, so 77 in the last column means that the reply changed
// nothing. An id is taken only from a 200 answer that reaches a board still up: the server error
// and the late answer both carry 99 and are ignored.
const UploadReplyCase kReplies[] = {
    {"an id as text", 200, R"({"userID":"88"})", 0, false, "88"},
    {"an id as a number", 200, R"({"userID":88,"alleRank":[]})", 0, false, "88"},
    {"no id", 200, R"({"alleRank":[]})", 0, false, "77"},
    {"an empty id", 200, R"({"userID":""})", 0, false, "77"},
    {"an id that is not plain", 200, R"({"userID":"../../x"})", 0, false, "77"},
    {"garbage", 200, "<html>busy</html>", 0, false, "77"},
    {"the refusal", 200, R"({"code":"0"})", 0, false, "77"},
    {"an empty body", 200, "", 0, false, "77"},
    {"a server error", 500, R"({"userID":"99"})", 0, false, "77"},
    {"slow, answered while the board is up", 200, R"({"userID":"99"})", 250, false, "99"},
    {"answered after the board was left", 200, R"({"userID":"99"})", 250, true, "77"},
};

TEST_F(ResultUploadTest, ReplyKeepsTheStoredIdUnlessItCarriesAPlainOne)
{
    for (const UploadReplyCase& c : kReplies) {
        httplib::Server server;
        // Written on the server's thread. The handler holds references to this string and to the
        // case, so that thread has to be joined before the round ends.
        std::string target;
        server.Get("/qor_api/ranking.php", [&](const httplib::Request& request, httplib::Response& response) {
            target = request.target;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
            response.status = c.status;
            response.set_content(c.body, "application/json");
        });
        // Binding happens before the thread starts, so the port the system picked is known when
        // the address is built; a failure gives a value that is not above 0.
        const int port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::thread serving([&] { server.listen_after_bind(); });
        useBackend("http://127.0.0.1:" + std::to_string(port) + "/");
        store()->setStringForKey(SaveKey::userId, "77");
        // Puts 77 on the disk up front, because the check below reads the file and not the values
        // in memory.
        SaveStore::flushSaveData();

        ResultScene* result = show(3, 2, 12, 86, 75, 150);
        if (c.delayMs > 0) {
            // The board comes in on its own frames, answer or not.
            EXPECT_TRUE(framesUntilButtons(result)) << c.what;
            // A request still pending proves that the board did not wait for its reply. This holds
            // as long as the frames above run in less than the case's 250 ms.
            EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 1u) << c.what;
        }
        // The board begins to leave here with its upload still open, and the frames in
        // awaitReply() carry both on.
        if (c.isLeftEarly) result->getRestButton()->activate();
        ASSERT_TRUE(awaitReply()) << c.what;
        EXPECT_EQ(savedText(SaveKey::userId), c.userId) << c.what;
        // The raw request target is searched, so commas and semicolons are expected unescaped.
        // score holds station and emblems; log holds the same two followed by delay, share,
        // satisfaction and coins.
        EXPECT_NE(target.find("&userID=77&score=3,2;&log=3,2,12,86,75,150&key="), std::string::npos) << target;

        // The client's open connection would keep the server waiting.
        engine::HttpClient::destroyInstance();
        server.stop();
        serving.join();
        // A new scene takes the old one's place, and the fixture's pointer moves with it, so that
        // the next show() adds to a live scene.
        engine::Director::getInstance()->replaceScene(scene = engine::Scene::create());
        settle();
    }
}

}  // namespace
