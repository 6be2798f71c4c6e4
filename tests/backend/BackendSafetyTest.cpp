// What the protocol lets a client do to other players, and what the server
// takes at start: ids, out-of-range values, the settings file, pictures.
#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "RateLimiter.h"
#include "backend/RunningBackend.h"
#include "network/BackendRequest.h"
#include "resources/TextureCache.h"

namespace {

RankingRequest player(const RunningBackend& backend, const std::string& name, int emblems, int money)
{
    RankingRequest request;
    request.baseUrl = backend.baseUrl();
    request.salt = RunningBackend::kSalt;
    request.emblemTotal = emblems;
    request.money = money;
    request.stageEmblems = {{11, emblems > 3 ? 3 : emblems}};
    request.userName = name;
    return request;
}

// Parsing does not throw: a bad body gives a discarded value and a failed request gives null.
// Reading a text such as the userID from either one then throws, which fails the test.
nlohmann::json fetch(RunningBackend& backend, const RankingRequest& request)
{
    const auto result = backend.get(BackendRequest::rankingUrl(request));
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

// A request signed with the shared salt, its values written by hand.
std::string signedUrl(const RunningBackend& backend, const std::string& emblem, const std::string& coin,
                      const std::string& userId, const std::string& score, const std::string& log)
{
    // The values are plain strings so that a test can send what the typed request builder would
    // not. The key is computed from the same strings, so a refusal comes from the values and not
    // from a wrong key. The name is not among the values the key covers.
    std::string url = backend.baseUrl() + "qor_api/ranking.php?emblem=" + emblem + "&coin=" + coin +
                      "&userID=" + userId + "&score=" + score;
    if (!log.empty()) url += "&log=" + log;
    return url + "&key=" + BackendRequest::key(emblem, coin, userId, score, log, RunningBackend::kSalt) +
           "&name=x";
}

// Returns a pointer into the list, or null when no row has the name. The list must outlive the
// pointer; called on a temporary reply, the pointer is good only until the end of that statement.
const nlohmann::json* rowNamed(const nlohmann::json& list, const std::string& name)
{
    for (const auto& row : list) {
        if (row["name"] == name) return &row;
    }
    return nullptr;
}

}  // namespace

TEST(BackendSafetyTest, OthersSeeAnOpaqueIdThatCannotRewriteTheirRow)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    const std::string annId = fetch(backend, player(backend, "ann", 9, 100))["userID"];
    RankingRequest bob = player(backend, "bob", 2, 50);
    const nlohmann::json bobReply = fetch(backend, bob);
    const std::string bobId = bobReply["userID"];
    ASSERT_FALSE(annId.empty());
    ASSERT_NE(annId, bobId);

    // Bob sees his own id and an opaque one for Ann; the game finds its own row.
    const nlohmann::json* annAsSeenByBob = rowNamed(bobReply["alleRank"], "ann");
    ASSERT_TRUE(annAsSeenByBob);
    const std::string published = (*annAsSeenByBob)["userID"];
    EXPECT_NE(published, annId);
    EXPECT_EQ(published.size(), 20u) << published;
    EXPECT_EQ(published.find_first_not_of("0123456789"), std::string::npos) << published;
    EXPECT_EQ((*rowNamed(bobReply["alleRank"], "bob"))["userID"], bobId);
    bob.userId = bobId;
    EXPECT_EQ((*rowNamed(fetch(backend, bob)["allcRank"], "ann"))["userID"], published) << "stable";

    // Signed with the shared salt through the game's own builder, under Ann's published id.
    RankingRequest forged = player(backend, "ann", 0, 0);
    forged.userId = published;
    forged.log = RankingRequest::Log{11, 0, 0, 0, 0, 0};
    const auto result = backend.get(BackendRequest::rankingUrl(forged));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, R"({"code":"0"})");
    RankingRequest ann = player(backend, "ann", 9, 100);
    ann.userId = annId;
    const nlohmann::json annReply = fetch(backend, ann);
    const nlohmann::json* annNow = rowNamed(annReply["alleRank"], "ann");
    ASSERT_TRUE(annNow);
    EXPECT_EQ((*annNow)["emblem"], "9");
    EXPECT_EQ((*annNow)["userID"], annId);
    EXPECT_EQ(backend.server().store().playerCount(), 2);
    EXPECT_EQ(backend.server().store().logCount(), 0);
}

TEST(BackendSafetyTest, NewPlayersGetRandomIdsOfSixtyThreeBits)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    std::set<long long> ids;
    bool hasTopBitUsed = false;
    for (int i = 0; i < 32; ++i) {
        const std::string id = fetch(backend, player(backend, "p" + std::to_string(i), 1, 1))["userID"];
        ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        // stoll throws for values of 2^63 and above, so an id that needs more than 63 bits fails
        // the test here.
        const long long value = std::stoll(id);
        ids.insert(value);
        hasTopBitUsed = hasTopBitUsed || value >= (1ll << 62);
    }
    // The set drops duplicates, so a size of 32 means that no id was drawn twice.
    EXPECT_EQ(ids.size(), 32u);
    // Each id has a one-in-two chance to reach past 2^62; all 32 missing it is a broken draw.
    EXPECT_TRUE(hasTopBitUsed);
}

TEST(BackendSafetyTest, ValuesTheGameCannotSendAreRefused)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    std::string thirtyOneStages;
    for (int stage = 1; stage <= 31; ++stage) thirtyOneStages += std::to_string(stage) + ",1;";
    std::string thirtyStagesOfThree;
    for (int stage = 1; stage <= 30; ++stage) thirtyStagesOfThree += std::to_string(stage) + ",3;";
    struct Case {
        const char* what;
        std::string emblem, coin, score, log;
        bool isAccepted;
    };
    const Case cases[] = {
        {"a real upload", "7", "1200", "11,3;12,3;13,1;", "13,1,41,88,72,150", true},
        {"the most emblems there are", "90", "0", "11,3;", "", true},
        {"negative emblem total", "-1", "0", "", "", false},
        {"negative money", "3", "-5", "11,3;", "", false},
        {"more emblems than the stages hold", "91", "0", "11,3;", "", false},
        {"four emblems on a stage", "4", "0", "11,4;", "", false},
        {"negative stage emblems", "0", "0", "11,-1;", "", false},
        {"more stages than the game has", "31", "0", thirtyOneStages, "", false},
        {"four emblems in a game", "3", "0", "11,3;", "11,4,41,88,72,150", false},
        {"negative coins in a game", "3", "0", "11,3;", "11,3,41,88,72,-150", false},
        {"a share past 100 percent", "3", "0", "11,3;", "11,3,41,101,72,150", false},
        {"a stage the game does not have", "3", "0", "2147483647,3;", "", false},
        {"stage 0", "3", "0", "0,3;", "", false},
        {"a game on a stage the game does not have", "3", "0", "11,3;", "31,3,41,88,72,150", false},
        {"a stage sent twice", "6", "0", "11,3;11,3;", "", false},
        {"stage emblems past the emblem total", "3", "0", thirtyStagesOfThree, "", false},
        {"a negative delay", "3", "0", "11,3;", "11,3,-999999,88,72,150", false},
        {"a negative satisfaction", "3", "0", "11,3;", "11,3,41,88,-5,150", false},
        {"a satisfaction past 140", "3", "0", "11,3;", "11,3,41,88,141,150", false},
        {"the most satisfaction there is: 120 and a finished staff member's 20", "3", "0", "11,3;", "11,3,41,88,140,150", true},
    };
    int accepted = 0;
    for (const Case& c : cases) {
        const auto result = backend.get(signedUrl(backend, c.emblem, c.coin, "0", c.score, c.log));
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->body == R"({"code":"0"})", !c.isAccepted) << c.what << ": " << result->body;
        accepted += c.isAccepted;
    }
    EXPECT_EQ(backend.server().store().playerCount(), accepted);
}

TEST(BackendSafetyTest, SettingsFilesAreCheckedAtStart)
{
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("dwell-settings-" + std::to_string(getpid()));
    struct Case {
        const char* text;
        const char* message;  // "" when the file is fine
    };
    const Case cases[] = {
        {R"({"setting":{"lastUpdate":"20240301"},"quiz":{}})", ""},
        {R"({"setting":{"lastUpdate":20240301}})", ""},
        {R"({"setting":{"ADMESSAGE1":"x"},"quiz":{}})", R"("setting" has no key "lastUpdate")"},
        {R"({"quiz":{}})", R"(missing key "setting")"},
        {R"({"setting":[],"quiz":{}})", R"("setting" is not an object)"},
        {R"({"setting":{"lastUpdate":"1"},"quiz":[]})", R"("quiz" is not an object)"},
        {R"({"setting":{"lastUpdate":null}})", R"("lastUpdate" must be a text or a whole number)"},
        {"[1,2]", "not a JSON object"},
        {"{\"setting\":", "not a JSON object"},
    };
    for (const Case& c : cases) {
        // Reopening the file cuts off the text of the case before, and the temporary stream closes
        // at the end of the statement, before the server reads it.
        std::ofstream(path) << c.text;
        backend::BackendConfig config = RunningBackend::testConfig();
        config.settingsPath = path.string();
        // A new server for each case, as it is given its configuration when it is constructed.
        backend::BackendServer server(config);
        std::string error;
        EXPECT_EQ(server.init(error), c.message[0] == '\0') << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
        // A failed start must name the file as well as the reason, so that whoever runs the server
        // knows which file to mend.
        if (c.message[0] != '\0') {
            EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        }
    }
    std::filesystem::remove(path);
}

TEST(BackendSafetyTest, ServesAPictureForEachPlainFacebookId)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    // The %s is where pictureUrl puts the id.
    const std::string format = backend.baseUrl() + "%s/picture";
    std::string first;
    for (const char* id : {"1000123", "1000124"}) {
        const auto result = backend.get(BackendRequest::pictureUrl(format, id));
        ASSERT_TRUE(result) << id;
        EXPECT_EQ(result->status, 200) << id;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        // Decoded as the game decodes a downloaded picture.
        std::string error;
        // The caller owns the decoded surface and has to free it; on failure it is null and error
        // says why.
        SDL_Surface* picture = engine::TextureCache::decodeData(
            std::vector<std::uint8_t>(result->body.begin(), result->body.end()), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->w, 60);
        EXPECT_EQ(picture->h, 60);
        SDL_FreeSurface(picture);
        EXPECT_EQ(backend.get(BackendRequest::pictureUrl(format, id))->body, result->body) << "stable";
        // The first id's picture is kept and the second must differ from it, so a single fixed
        // picture for everyone would fail.
        if (first.empty()) {
            first = result->body;
        } else {
            EXPECT_NE(result->body, first);
        }
    }
    // Percent signs hide "..", a space and a slash in the first three ids; the last two paths have
    // no id at all. The server must refuse each with 404 instead of drawing a picture.
    for (const char* path :
         {"/%2E%2E/picture", "/a%20b/picture", "/a%2Fb/picture", "/picture", "//picture"}) {
        // The base address already ends in a slash, so the leading one is dropped; "//picture"
        // therefore still reaches the server with its two slashes.
        const auto result = backend.get(backend.baseUrl() + std::string(path).substr(1));
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST(BackendSafetyTest, AnAddressPastItsLimitsGets429)
{
    backend::BackendConfig config = RunningBackend::testConfig();
    config.writeLimit = 8;
    config.newPlayerLimit = 3;
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");
    // New players: three, then the bucket of new players is empty.
    std::vector<int> statuses;
    std::string knownId;
    for (int i = 0; i < 4; ++i) {
        const auto result =
            backend.get(BackendRequest::rankingUrl(player(backend, "p" + std::to_string(i), 1, 1)));
        ASSERT_TRUE(result);
        statuses.push_back(result->status);
        if (knownId.empty()) knownId = nlohmann::json::parse(result->body)["userID"];
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429}));
    // A known player may still write until the eight requests are spent.
    RankingRequest known = player(backend, "p0", 1, 1);
    known.userId = knownId;
    statuses.clear();
    for (int i = 0; i < 5; ++i) statuses.push_back(backend.get(BackendRequest::rankingUrl(known))->status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 429}));
    EXPECT_EQ(backend.get(BackendRequest::rankingUrl(known))->body, R"({"code":"0"})");
    EXPECT_EQ(backend.server().store().playerCount(), 3);
    // The settings and the pictures are not limited.
    EXPECT_EQ(backend.get(BackendRequest::settingUrl(backend.baseUrl(), ""))->status, 200);
}

TEST(BackendSafetyTest, ABucketRefillsAtItsRate)
{
    backend::RateLimiter limiter(60);  // one a second
    const auto start = backend::RateLimiter::Clock::now();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(limiter.take("10.0.0.1", start)) << i;
    EXPECT_FALSE(limiter.take("10.0.0.1", start));
    EXPECT_TRUE(limiter.take("10.0.0.2", start)) << "each address has its own bucket";
    EXPECT_FALSE(limiter.take("10.0.0.1", start + std::chrono::milliseconds(900)));
    EXPECT_TRUE(limiter.take("10.0.0.1", start + std::chrono::milliseconds(1100)));
    EXPECT_FALSE(limiter.take("10.0.0.1", start + std::chrono::milliseconds(1200)));
    backend::RateLimiter unlimited(0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(unlimited.take("10.0.0.1", start));
}
