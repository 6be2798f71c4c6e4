#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/RunningBackend.h"
#include "base/Settings.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"
#include "network/BackendReply.h"
#include "network/BackendRequest.h"

namespace {

// One row of the ranking table: the fields of a request, except for the base address and the salt,
// which are the same for all rows.
struct RankingCase {
    const char* what;
    int emblemTotal;
    int money;
    // An empty id goes out as userID=0, and so does one that is not plain: "1&coin=5" would
    // otherwise bring a second coin parameter into the address.
    const char* userId;
    // Pairs of station id and emblem count, in the order in which they go into the score.
    std::vector<std::pair<int, int>> stageEmblems;
    // When present, its six numbers go between the score and the key; when absent, the log
    // parameter is left out altogether.
    std::optional<RankingRequest::Log> log;
    // Decides the end of the address. When true it carries the token, the Facebook id and fbName;
    // when false it carries only userName as the name.
    bool isFacebookOpen;
    const char* accessToken;
    const char* fbId;
    const char* fbName;
    const char* userName;
    // Written out by hand; the keys are MD5 sums computed outside this code.
    const char* expected;
};

// Station 102 has no emblems and is left out of the score, which reads "101,3;103,2;" with a
// semicolon after the last entry too.
const std::vector<std::pair<int, int>> kStages = {{101, 3}, {102, 0}, {103, 2}};

// Names are encoded byte by byte: the two bytes C3 AB become %C3%AB and a space becomes %20, while
// the characters ~ - . _ stay as they are. An empty stage list leaves "score=" with nothing after
// it.
const RankingCase kRankingCases[] = {
    {"new player, plain name", 7, 1200, "", kStages, std::nullopt, false, "", "", "", "Ann",
     "http://h/qor_api/ranking.php?emblem=7&coin=1200&userID=0&score=101,3;103,2;"
     "&key=f06985d3d186e7940d1bd826a23613a7&name=Ann"},
    {"known player with Facebook", 7, 1200, "42", kStages, std::nullopt, true, "EAAB", "1000123",
     "Zo\xC3\xAB O'Neil", "ignored",
     "http://h/qor_api/ranking.php?emblem=7&coin=1200&userID=42&score=101,3;103,2;"
     "&key=767a3375a1e06d016b1e8c22c61a6d5d&accessToken=EAAB&fbID=1000123&name=Zo%C3%AB%20O%27Neil"},
    {"name needing encoding, nothing cleared",
     0,
     0,
     "",
     {},
     std::nullopt,
     false,
     "",
     "",
     "",
     "a b&c=d/\xC3\xA9~-._+",
     "http://h/qor_api/ranking.php?emblem=0&coin=0&userID=0&score="
     "&key=39e57f987f697db916e4951ed310ac89&name=a%20b%26c%3Dd%2F%C3%A9~-._%2B"},
    {"upload with its log", 9, 35, "42", kStages, RankingRequest::Log{103, 2, 41, 88, 72, 150}, false, "", "",
     "", "",
     "http://h/qor_api/ranking.php?emblem=9&coin=35&userID=42&score=101,3;103,2;&log=103,2,41,88,72,150"
     "&key=b2521999a3d0d2b7fb36182a5b6be514&name="},
    {"ids that are not plain go out as absent",
     9,
     35,
     "1&coin=5",
     {{101, 3}},
     std::nullopt,
     true,
     "T",
     "../x",
     "n",
     "",
     "http://h/qor_api/ranking.php?emblem=9&coin=35&userID=0&score=101,3;"
     "&key=e881b1e25aa244ef0f7cd5b76f65a6e8&accessToken=T&fbID=&name=n"},
};

}  // namespace

TEST(BackendRequestTest, RankingAddressesMatchTheirTable)
{
    for (const RankingCase& c : kRankingCases) {
        RankingRequest request;
        request.baseUrl = "http://h/";
        request.salt = "s4lt";
        request.emblemTotal = c.emblemTotal;
        request.money = c.money;
        request.userId = c.userId;
        request.stageEmblems = c.stageEmblems;
        request.log = c.log;
        request.isFacebookOpen = c.isFacebookOpen;
        request.accessToken = c.accessToken;
        request.fbId = c.fbId;
        request.fbName = c.fbName;
        request.userName = c.userName;
        EXPECT_EQ(BackendRequest::rankingUrl(request), c.expected) << c.what;
    }
}

TEST(BackendRequestTest, SettingAddressCarriesTheBundlesLastUpdate)
{
    EXPECT_EQ(BackendRequest::settingUrl("http://127.0.0.1:8737/", "20240301"),
              "http://127.0.0.1:8737/qor_api/setting.php?n=0&lastupdate=20240301");
    // Without a last update the parameter is still sent, with nothing after the equals sign.
    EXPECT_EQ(BackendRequest::settingUrl("http://h/", ""), "http://h/qor_api/setting.php?n=0&lastupdate=");
}

TEST(BackendRequestTest, PictureAddressTakesOnlyPlainIds)
{
    const struct {
        const char* fbId;
        const char* expected;
    } cases[] = {
        {"1000123", "https://pic/1000123/picture"},
        {"a.b-c_d", "https://pic/a.b-c_d/picture"},
        {"", ""},
        {"..", ""},
        {"../../x", ""},
        {"1?x=%s", ""},
    };
    for (const auto& c : cases) {
        // The id takes the place of %s in the pattern. A refused or empty id gives an empty
        // address, not a pattern with a gap in it.
        EXPECT_EQ(BackendRequest::pictureUrl("https://pic/%s/picture", c.fbId), c.expected) << c.fbId;
    }
    // Set up before the settings are loaded; the picture pattern used below comes from them.
    TempDataDir dir;
    ASSERT_TRUE(engine::Settings::getInstance()->load());
    EXPECT_EQ(BackendRequest::currentPictureUrl("77"), "http://127.0.0.1:8737/77/picture");
}

namespace {

// Builds a station entry in which the numbers are written as text too. Only the two ids vary; the
// names are derived from them, such as "s21" and "l2", and the rest is the same for each stage.
BundleEntry rankedStage(int stationId, int lineId)
{
    return {std::to_string(stationId),
            {{"stationID", std::to_string(stationId)},
             {"lineID", std::to_string(lineId)},
             {"stationShortName", "s" + std::to_string(stationId)},
             {"lineShortName", "l" + std::to_string(lineId)},
             {"unlockPoint", "0"},
             {"position", "0_0"},
             {"trafficLevel", "2"},
             {"helpLevel", "3"}}};
}

}  // namespace

TEST(BackendRequestTest, CurrentRequestReachesTheBackendAndItsIdIsKept)
{
    BundleFixture bundle(
        {{"station", {rankedStage(21, 2), rankedStage(22, 2), rankedStage(11, 1), rankedStage(12, 1)}}});
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    for (const auto& [stationId, emblems] : {std::pair{11, 1}, {12, 3}, {21, 2}, {22, 0}}) {
        store->setIntegerForKey(SaveKey::format(SaveKey::lineEmblem, stationId), emblems);
    }
    store->setIntegerForKey(SaveKey::playerMoney, 450);
    store->setStringForKey(SaveKey::userName, "Ann Lee");
    store->setStringForKey(SaveKey::fbId, "1000123");
    auto host = std::make_unique<engine::ScriptedHost>();
    engine::ScriptedHost* scripted = host.get();
    engine::HostBridge::getInstance()->setHost(std::move(host));
    ASSERT_TRUE(engine::Settings::getInstance()->load());

    backend::BackendConfig config = RunningBackend::testConfig();
    config.salt = engine::Settings::getInstance()->getString("salt");
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");

    RankingRequest request = BackendRequest::currentRankingRequest();
    EXPECT_EQ(request.baseUrl, "http://127.0.0.1:8737/");
    EXPECT_EQ(request.emblemTotal, 6);
    EXPECT_EQ(request.money, 450);
    EXPECT_EQ(request.stageEmblems, (std::vector<std::pair<int, int>>{{12, 3}, {11, 1}, {22, 0}, {21, 2}}));
    EXPECT_FALSE(request.isFacebookOpen);
    EXPECT_TRUE(scripted->getMessages("accessToken").empty());
    request.baseUrl = backend.baseUrl();
    request.log = RankingRequest::Log{12, 3, 20, 90, 80, 100};
    const std::string url = BackendRequest::rankingUrl(request);
    EXPECT_NE(url.find("&userID=0&score=12,3;11,1;21,2;&log=12,3,20,90,80,100&key="), std::string::npos)
        << url;
    EXPECT_NE(url.find("&name=Ann%20Lee"), std::string::npos) << url;

    const auto reply = backend.get(url);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(BackendReply::isUsable(true, reply->status, reply->body)) << reply->body;
    EXPECT_TRUE(BackendReply::saveUserId(reply->body));
    // The backend gives a new player a random id; the game keeps whatever it is.
    const std::string givenId = nlohmann::json::parse(reply->body)["userID"];
    EXPECT_FALSE(givenId.empty());
    EXPECT_EQ(SaveStore::getSaveData(SaveKey::userId), givenId);
    EXPECT_EQ(BackendRequest::currentRankingRequest().userId, givenId);

    scripted->setAnswer("isSessionValid", "1");
    scripted->setAnswer("accessToken", "EAAB");
    const RankingRequest withFacebook = BackendRequest::currentRankingRequest();
    EXPECT_TRUE(withFacebook.isFacebookOpen);
    EXPECT_EQ(withFacebook.accessToken, "EAAB");
    EXPECT_EQ(withFacebook.fbId, "1000123");
    engine::HostBridge::destroyInstance();
}
