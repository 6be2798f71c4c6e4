/*
 * These tests start a real backend on a local port, send it the URLs the game would build, and
 * check both the JSON reply and what the store holds afterwards. Most follow one path: upload()
 * fills a request with the backend's own salt, BackendRequest::rankingUrl() turns it into a URL
 * that carries a key, get() sends it and bodyOf() parses the answer. The player and log counts are
 * then read straight from the store, so a reply that looks right cannot hide a missing or surplus
 * row. A player is created by a request without userId, and later requests must carry the id from
 * that first reply. The error() text has to be checked before a backend is used, because a failed
 * start is reported there.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "BackendConfig.h"
#include "backend/RawConnection.h"
#include "backend/RunningBackend.h"
#include "backend/TempDirectory.h"
#include "base/FileUtils.h"
#include "base/Settings.h"
#include "network/BackendRequest.h"

using namespace std::chrono_literals;

namespace {

// The baseline request that the tests vary. Its numbers agree with each other: the per-stage
// emblems add up to the total, 3 + 0 + 2 + 2 = 7, and the log's stage 13 with 2 emblems matches
// the entry {13, 2}. userId stays empty, which asks for a new player.
RankingRequest upload(const RunningBackend& backend)
{
    RankingRequest request;
    request.baseUrl = backend.baseUrl();
    request.salt = RunningBackend::kSalt;
    request.emblemTotal = 7;
    request.money = 1200;
    request.stageEmblems = {{11, 3}, {12, 0}, {13, 2}, {21, 2}};
    request.log = RankingRequest::Log{13, 2, 41, 88, 72, 150};
    request.userName = "Ann Lee";
    return request;
}

// Never throws on a bad reply: a failed request gives a null value, and text that is not JSON
// gives a discarded one, since exceptions are turned off in parse(). Both fail is_object(), so
// callers test that before they read members.
nlohmann::json bodyOf(const httplib::Result& result)
{
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

}  // namespace

TEST(BackendServerTest, AcceptsTheClientsKeyAndKeepsThePlayer)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    RankingRequest request = upload(backend);

    const auto first = backend.get(BackendRequest::rankingUrl(request));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const nlohmann::json reply = bodyOf(first);
    ASSERT_TRUE(reply.is_object()) << first->body;
    // The id arrives as a JSON string, not a number, and may hold decimal digits only.
    const std::string id = reply["userID"];
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    ASSERT_EQ(reply["alleRank"].size(), 1u);
    // Totals come back as strings too, so 7 emblems must compare equal to "7". The whole row is
    // compared, so an added or dropped member also fails here.
    EXPECT_EQ(reply["alleRank"][0],
              (nlohmann::json{
                  {"name", "Ann Lee"}, {"userID", id}, {"emblem", "7"}, {"coin", "1200"}, {"fbID", ""}}));
    // Without Facebook the friends list is still present, as an empty array rather than null.
    EXPECT_EQ(reply["feRank"], nlohmann::json::array());

    // The same player fetching the ranking later: no log, new totals, same id.
    request.userId = id;
    // Without a log the request changes totals only, which is why logCount() is still 1 at the end
    // although two requests were answered.
    request.log.reset();
    request.emblemTotal = 9;
    const nlohmann::json again = bodyOf(backend.get(BackendRequest::rankingUrl(request)));
    EXPECT_EQ(again["userID"], id);
    EXPECT_EQ(again["alleRank"][0]["emblem"], "9");
    EXPECT_EQ(backend.server().store().playerCount(), 1);
    EXPECT_EQ(backend.server().store().logCount(), 1);
}

// Each case edits a finished URL, so the key still belongs to the old values and no longer fits
// the new ones.
TEST(BackendServerTest, RefusesATamperedKeyAndStoresNothing)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    const std::string url = BackendRequest::rankingUrl(upload(backend));
    struct Tamper {
        const char* from;
        const char* to;
    };
    // The trailing semicolon in "13,2;" picks the entry in the stage list; the log holds the same
    // two numbers followed by a comma, and has its own case.
    const Tamper tampers[] = {{"emblem=7", "emblem=70"},
                              {"coin=1200", "coin=9999"},
                              {"13,2;", "13,3;"},
                              {"&log=13,2,41", "&log=13,3,41"}};
    for (const Tamper& tamper : tampers) {
        std::string tampered = url;
        // If a pattern were missing from the URL, find() would return npos and replace() would
        // throw, so a case cannot pass by sending the URL unchanged.
        tampered.replace(tampered.find(tamper.from), std::string(tamper.from).size(), tamper.to);
        const auto result = backend.get(tampered);
        ASSERT_TRUE(result) << tamper.to;
        EXPECT_EQ(result->body, R"({"code":"0"})") << tamper.to;
    }
    // The opposite case: the data is untouched, but the key was made with a salt the backend does
    // not share.
    RankingRequest otherSalt = upload(backend);
    otherSalt.salt = "another-salt";
    EXPECT_EQ(backend.get(BackendRequest::rankingUrl(otherSalt))->body, R"({"code":"0"})");
    // Zero players after five refusals shows that the key is checked before anything is written.
    EXPECT_EQ(backend.server().store().playerCount(), 0);
}

TEST(BackendServerTest, RanksByEmblemsAndMoneyAndAmongFriends)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    struct Player {
        const char* name;
        int emblems;
        int money;
        const char* fbId;
    };
    // The values make the two orders differ. By emblems: b 9, a 5, d 3, c 1, so "badc". By money:
    // c 500, a 10, d 3, b 1, so "cadb". Player d has no Facebook id and must still appear in both
    // overall lists.
    const Player players[] = {{"a", 5, 10, "fa"}, {"b", 9, 1, "fb"}, {"c", 1, 500, "fc"}, {"d", 3, 3, ""}};
    std::string idOfA;
    for (const Player& player : players) {
        RankingRequest request = upload(backend);
        request.log.reset();
        request.emblemTotal = player.emblems;
        // The one stage listed is capped at three emblems, so b sends 3 here beside a total of 9.
        request.stageEmblems = {{11, std::min(player.emblems, 3)}};
        request.money = player.money;
        request.isFacebookOpen = player.fbId[0] != '\0';
        request.accessToken = "token";
        request.fbId = player.fbId;
        request.fbName = player.name;
        request.userName = player.name;
        const nlohmann::json reply = bodyOf(backend.get(BackendRequest::rankingUrl(request)));
        ASSERT_TRUE(reply.is_object());
        // Player a comes first in the table, so the first id received is a's.
        if (idOfA.empty()) idOfA = reply["userID"];
    }
    // Friendships are put straight into the store; the ranking requests here carry none.
    ASSERT_TRUE(backend.server().store().addFriendship("fa", "fc"));

    // Asks again as player a with the totals already stored, so the fetch itself does not move
    // anyone in the rankings. userName is still "Ann Lee" from upload(), yet the lists must show
    // "a": with Facebook open, fbName is the name used.
    RankingRequest asA = upload(backend);
    asA.log.reset();
    asA.userId = idOfA;
    asA.emblemTotal = 5;
    asA.stageEmblems = {{11, 3}};
    asA.money = 10;
    asA.isFacebookOpen = true;
    asA.fbId = "fa";
    asA.fbName = "a";
    const nlohmann::json reply = bodyOf(backend.get(BackendRequest::rankingUrl(asA)));
    const auto names = [&](const char* list) {
        std::string joined;
        for (const auto& row : reply[list]) joined += row["name"].get<std::string>();
        return joined;
    };
    EXPECT_EQ(names("alleRank"), "badc");
    EXPECT_EQ(names("allcRank"), "cadb");
    // The friends lists include the player who asks. Of a and c, a leads by emblems (5 to 1) and c
    // by money (500 to 10). Player b has a Facebook id but no friendship with a, so b is left out.
    EXPECT_EQ(names("feRank"), "ac");
    EXPECT_EQ(names("fcRank"), "ca");
    EXPECT_EQ(reply["feRank"][1]["fbID"], "fc");
}

TEST(BackendServerTest, OffersRemoteSettingsOnlyWhenNewer)
{
    // The process id in the name keeps test processes that run side by side from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("dwell-backend-settings-" + std::to_string(getpid()));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the backend starts.
    std::ofstream(path) << R"({"setting":{"lastUpdate":"20240301","ADMESSAGE1":"x"},"quiz":{}})";
    backend::BackendConfig config = RunningBackend::testConfig();
    config.settingsPath = path.string();
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");
    struct Case {
        const char* lastUpdate;
        bool isOffered;
    };
    // The file is dated 20240301. A client without a date or with an earlier one gets the
    // settings; an equal date counts as up to date, so 20240301 itself gets nothing.
    const Case cases[] = {{"", true}, {"20240229", true}, {"20240301", false}, {"20250101", false}};
    for (const Case& c : cases) {
        const auto result = backend.get(BackendRequest::settingUrl(backend.baseUrl(), c.lastUpdate));
        ASSERT_TRUE(result) << c.lastUpdate;
        EXPECT_EQ(result->status, 200);
        if (c.isOffered) {
            EXPECT_EQ(bodyOf(result)["setting"]["ADMESSAGE1"], "x") << c.lastUpdate;
        } else {
            // "Nothing newer" is a successful reply with an empty body, not an error status.
            EXPECT_EQ(result->body, "") << c.lastUpdate;
        }
    }
    std::filesystem::remove(path);
}

TEST(BackendServerTest, BoundsWhatARequestCanCarry)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    RankingRequest request = upload(backend);
    request.isFacebookOpen = true;
    // An id of this form is dropped, not refused: the player is stored and listed with an empty
    // fbID.
    request.fbId = "../../etc";
    request.fbName = std::string(300, 'n');
    const nlohmann::json reply = bodyOf(backend.get(BackendRequest::rankingUrl(request)));
    EXPECT_EQ(reply["alleRank"][0]["fbID"], "");
    // The 300-byte name is cut to 64 bytes, and the request still succeeds.
    EXPECT_EQ(reply["alleRank"][0]["name"].get<std::string>().size(), 64u);

    // Here the URL itself grows too long, so the request is refused with 414 instead of having its
    // name shortened.
    request.fbName = std::string(9000, 'n');
    const auto tooLong = backend.get(BackendRequest::rankingUrl(request));
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 414);

    // Builds its own request because a GET that carries a body is needed; those 4096 bytes must be
    // turned down with 413.
    httplib::Client client("127.0.0.1", backend.port());
    httplib::Request withBody;
    withBody.method = "GET";
    withBody.path = "/qor_api/ranking.php";
    withBody.body = std::string(4096, 'x');
    withBody.set_header("Content-Type", "text/plain");
    const auto bodied = client.send(withBody);
    ASSERT_TRUE(bodied);
    EXPECT_EQ(bodied->status, 413);
    // Only the first of the three requests left a player behind.
    EXPECT_EQ(backend.server().store().playerCount(), 1);
}

TEST(BackendServerTest, DefaultsAreTheGamesBuiltInSettings)
{
    // A fresh data directory: no dwell.conf, so the game sees its built-in values.
    const auto directory =
        std::filesystem::temp_directory_path() / ("dwell-backend-defaults-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    engine::FileUtils::getInstance()->setWritablePath(directory.string() + "/");
    // Settings is one shared instance, so it is loaded again after the path change; otherwise the
    // comparisons below could see values read earlier from another directory.
    ASSERT_TRUE(engine::Settings::getInstance()->load());
    const backend::BackendConfig config = backend::BackendConfig::defaults();
    EXPECT_FALSE(config.salt.empty());
    EXPECT_EQ(config.salt, engine::Settings::getInstance()->getString("salt"));
    // The default port is the one in the game's own backend URL, so both sides meet without any
    // configuration.
    EXPECT_EQ(config.port, backend::portOfUrl(engine::Settings::getInstance()->getString("backend_url")));
    EXPECT_EQ(config.port, 8737);
    EXPECT_EQ(config.host, "127.0.0.1");
    std::filesystem::remove_all(directory);

    std::string error;
    // The variable stays set across both calls and is removed straight after them, so tests that
    // run later in this process do not inherit the salt.
    setenv("DWELL_SALT", "from-environment", 1);
    backend::BackendConfig overridden = backend::BackendConfig::defaults();
    ASSERT_TRUE(overridden.applyArguments({"--port", "9000"}, error)) << error;
    unsetenv("DWELL_SALT");
    EXPECT_EQ(overridden.salt, "from-environment");
    EXPECT_EQ(overridden.port, 9000);

    // A value that is not a number makes applyArguments() return false, with the option named in
    // the error text.
    EXPECT_FALSE(overridden.applyArguments({"--port", "http"}, error));
    EXPECT_NE(error.find("--port"), std::string::npos);
    EXPECT_EQ(backend::portOfUrl("http://127.0.0.1:8737/"), 8737);
    // An http URL without a port means 80, and a scheme other than http gives 0.
    EXPECT_EQ(backend::portOfUrl("http://example.org/"), 80);
    EXPECT_EQ(backend::portOfUrl("ftp://example.org/"), 0);
}

TEST(BackendServerTest, DefaultThreadsFollowTheProcessorsThisProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // With only two processors the narrowed set would equal the full one, and the test could not
    // tell whether the affinity was looked at.
    if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "fewer than three processors to choose from";
    // As under "taskset -c" with two of them.
    cpu_set_t two;
    CPU_ZERO(&two);
    // Takes the first two processors that are allowed, which need not be 0 and 1: if 4 to 7 are
    // allowed, it picks 4 and 5. The loop ends because at least three are known to be set.
    for (int cpu = 0, chosen = 0; chosen < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++chosen;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int threads = backend::BackendConfig::defaultThreads();
    // The full set is restored before the result is checked, so a wrong count does not leave this
    // thread confined to two processors.
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(threads, 2);
    // The default stops at 64: on 96 processors it would be 64, on 8 it would be 8.
    EXPECT_EQ(backend::BackendConfig::defaultThreads(), std::min(CPU_COUNT(&all), 64));
}

TEST(BackendServerTest, NamesReachTheReplyAsValidJson)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    struct Case {
        const char* sent;
        bool isSent;  // false: stored by an older backend, which kept any bytes
        const char* shown;
    };
    // The replacement character, EF BF BD, stands in for each invalid byte, not for each broken
    // sequence: FF gives one, the cut E4 B8 gives two and the surrogate ED A0 80 gives three.
    // Valid names must come back unchanged, with quotes, tabs and line breaks escaped on the way.
    const Case cases[] = {
        {"Ann \"the\" \\ Lee", true, "Ann \"the\" \\ Lee"},
        {"tab\there\nnew line", true, "tab\there\nnew line"},
        {"\xe4\xb8\xad\xe6\x96\x87", true, "\xe4\xb8\xad\xe6\x96\x87"},
        {"bad \xff byte", false, "bad \xef\xbf\xbd byte"},
        {"cut \xe4\xb8", false, "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", false, "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}};
    // The broken names go in first and directly through the store, since a request carrying them
    // would be refused. They then sit in the ranking that each later reply has to list.
    for (const Case& c : cases) {
        if (c.isSent) continue;
        backend::PlayerReport stored;
        stored.name = c.sent;
        ASSERT_NE(backend.server().store().record(stored), 0);
    }
    for (const Case& c : cases) {
        if (!c.isSent) continue;
        RankingRequest request = upload(backend);
        request.userName = c.sent;
        const auto result = backend.get(BackendRequest::rankingUrl(request));
        ASSERT_TRUE(result) << c.sent;
        const nlohmann::json reply = bodyOf(result);
        // A single unescaped or invalid byte in one row would make the whole reply unparsable, and
        // bodyOf() would not return an object.
        ASSERT_TRUE(reply.is_object()) << result->body;
        const std::string id = reply["userID"];
        std::set<std::string> names;
        for (const auto& row : reply["alleRank"]) {
            names.insert(row["name"].get<std::string>());
            // The player's own row is found by id, because the list also holds the rows stored
            // earlier.
            if (row["userID"] == id) EXPECT_EQ(row["name"], c.shown) << c.sent;
        }
        for (const Case& older : cases) {
            if (!older.isSent) EXPECT_TRUE(names.count(older.shown)) << older.shown;
        }
    }
}

// These names are refused with 400 on the way in, whereas the same kind of bytes already in the
// store are repaired on the way out. The overlong case C0 AF is a two-byte form of "/", which
// UTF-8 forbids.
TEST(BackendServerTest, NamesNeitherStoreCanKeepAreRefusedAlike)
{
    RunningBackend backend;
    ASSERT_EQ(backend.error(), "");
    for (const char* name :
         {"bad \xff byte", "cut \xe4\xb8", "surrogate \xed\xa0\x80", "overlong \xc0\xaf"}) {
        RankingRequest request = upload(backend);
        request.userName = name;
        const auto result = backend.get(BackendRequest::rankingUrl(request));
        ASSERT_TRUE(result) << name;
        EXPECT_EQ(result->status, 400) << name;
        EXPECT_EQ(result->body, R"({"code":"0"})") << name;
    }
    // A NUL: "%00" in the query.
    RankingRequest request = upload(backend);
    request.userName = "Ann";
    std::string url = BackendRequest::rankingUrl(request);
    // The 9 characters replaced are exactly "&name=Ann"; the server decodes the new value to four
    // bytes with a NUL in third place.
    url.replace(url.find("&name=Ann"), 9, "&name=An%00n");
    const auto result = backend.get(url);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(backend.server().store().playerCount(), 0);
}

TEST(BackendServerTest, AFileDatabaseShowsEveryChangeAndKeepsItAcrossARestart)
{
    const auto directory =
        std::filesystem::temp_directory_path() / ("dwell-backend-file-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    backend::BackendConfig config = RunningBackend::testConfig();
    config.databasePath = (directory / "players.db").string();
    std::string id;
    {
        // The inner scope matters: this backend is destroyed at its end, before the second one
        // opens the same file.
        RunningBackend backend(config);
        ASSERT_EQ(backend.error(), "");
        RankingRequest request = upload(backend);
        id = bodyOf(backend.get(BackendRequest::rankingUrl(request)))["userID"];
        ASSERT_FALSE(id.empty());
        request.userId = id;
        // From here on the requests carry no log, so the three steps below leave logCount() at 1.
        request.log.reset();
        // Unchanged, then more emblems, then a new name: each reply shows the row as it now is.
        struct Step {
            int emblems;
            const char* name;
        };
        for (const Step& step : {Step{7, "Ann Lee"}, Step{9, "Ann Lee"}, Step{9, "Ann"}}) {
            request.emblemTotal = step.emblems;
            // Stage 12 takes up the difference so that the list still adds up: 7 emblems give it
            // 0, 9 give it 2.
            request.stageEmblems = {{11, 3}, {12, step.emblems - 7}, {13, 2}, {21, 2}};
            request.userName = step.name;
            const nlohmann::json reply = bodyOf(backend.get(BackendRequest::rankingUrl(request)));
            ASSERT_EQ(reply["alleRank"].size(), 1u) << step.emblems;
            EXPECT_EQ(reply["alleRank"][0]["emblem"], std::to_string(step.emblems));
            // The name is read from the money list and the emblems from the other, so a stale copy
            // of either list would show.
            EXPECT_EQ(reply["allcRank"][0]["name"], step.name);
        }
    }
    RunningBackend restarted(config);
    ASSERT_EQ(restarted.error(), "");
    RankingRequest request = upload(restarted);
    request.userId = id;
    request.emblemTotal = 9;
    request.stageEmblems = {{11, 3}, {12, 2}, {13, 2}, {21, 2}};
    const nlohmann::json reply = bodyOf(restarted.get(BackendRequest::rankingUrl(request)));
    EXPECT_EQ(reply["userID"], id);
    EXPECT_EQ(restarted.server().store().playerCount(), 1);
    // One log from the very first upload and one from this request, since upload() attaches a log
    // each time.
    EXPECT_EQ(restarted.server().store().logCount(), 2);
    std::filesystem::remove_all(directory);
}

TEST(BackendServerTest, SettingsAndUnchangedFetchesDoNotWaitForACommit)
{
    TempDirectory directory;
    backend::BackendConfig config = RunningBackend::testConfig();
    config.databasePath = directory.file("players.db");
    config.threads = 1;  // one network thread: a commit on it would hold every reply
    RunningBackend backend(config);
    ASSERT_EQ(backend.error(), "");
    // Creates the player while the database is still free. Sending the same values again later
    // then changes nothing and needs no commit.
    RankingRequest fetch = upload(backend);
    fetch.log.reset();
    fetch.userId = bodyOf(backend.get(BackendRequest::rankingUrl(fetch)))["userID"];
    ASSERT_FALSE(fetch.userId.empty());
    const auto pathOf = [&](const std::string& url) { return url.substr(backend.baseUrl().size() - 1); };
    const auto get = [](const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"; };

    // Another connection holds the database's write lock: the upload's commit waits.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(config.databasePath.c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nothing.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    RawConnection uploading(backend.port());
    // Only sent, not read: this upload brings a new player and a log, so it needs the lock held
    // above.
    ASSERT_TRUE(uploading.send(get(pathOf(BackendRequest::rankingUrl(upload(backend))))));

    RawConnection other(backend.port());
    ASSERT_TRUE(other.send(get("/qor_api/setting.php?n=0&lastupdate=")));
    EXPECT_EQ(statusLine(other.receive(2s, nullptr, "\r\n\r\n")), "HTTP/1.1 200 OK") << "settings";
    ASSERT_TRUE(other.send(get(pathOf(BackendRequest::rankingUrl(fetch)))));
    // The reply is an object whose last member is a list, so "]}" marks its end and the call
    // returns without waiting out the two seconds.
    const std::string fetched = other.receive(2s, nullptr, "]}");
    EXPECT_EQ(statusLine(fetched), "HTTP/1.1 200 OK") << "an unchanged ranking fetch";
    EXPECT_NE(fetched.find("\"userID\":\"" + fetch.userId + "\""), std::string::npos) << fetched;
    EXPECT_EQ(uploading.receive(0ms), "") << "the upload was answered before its commit";

    // Gives the lock back, so the waiting upload can commit and be answered.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    EXPECT_EQ(statusLine(uploading.receive(5s, nullptr, "\r\n\r\n")), "HTTP/1.1 200 OK") << "the upload";
    EXPECT_EQ(backend.server().store().logCount(), 1);
}
