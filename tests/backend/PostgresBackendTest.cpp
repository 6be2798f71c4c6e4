// dwell-backend on a real PostgreSQL server started for the test: the game's
// requests, several backends sharing one database, rankings from indexes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "backend/RunningBackend.h"
#include "backend/TempPostgres.h"
#include "network/BackendRequest.h"

namespace {

// One PostgreSQL server serves the whole suite, since starting one for each test would be slow;
// SetUp() drops the tables instead, so no test depends on another's rows.
class PostgresBackendTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server = new TempPostgres(); }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // Skipping in SetUp() also skips the test body, so the tests can count on a running
        // server.
        if (!server->error().empty())
            GTEST_SKIP() << "PostgreSQL cannot be started here: " << server->error();
        // Each test starts on an empty database, as a first start does.
        PGconn* conn = PQconnectdb(server->connectionString().c_str());
        // IF EXISTS matters for the first test, when no backend has created the tables yet. The
        // backend that each test starts afterwards has to build the schema again.
        PQclear(
            PQexec(conn, "DROP TABLE IF EXISTS players, stage_emblems, game_logs, friends, backend_meta"));
        PQfinish(conn);
    }

    static backend::BackendConfig config()
    {
        backend::BackendConfig config = RunningBackend::testConfig();
        config.databasePath = server->address();
        return config;
    }

    // Static because the suite-level functions run without a fixture object; it is null outside
    // the suite's lifetime.
    static TempPostgres* server;
};

TempPostgres* PostgresBackendTest::server = nullptr;

// `emblems` from 3 to 6: three on the first stage, the rest on the second.
RankingRequest request(const RunningBackend& backend, const std::string& name, int emblems, const char* fbId)
{
    RankingRequest request;
    request.baseUrl = backend.baseUrl();
    request.salt = RunningBackend::kSalt;
    request.emblemTotal = emblems;
    // Money rises with emblems, so both rankings list players in the same order.
    request.money = 100 * emblems;
    // For 5 emblems this gives {11, 3} and {12, 2}, and the log below reports the same 2 for stage
    // 12.
    request.stageEmblems = {{11, 3}, {12, emblems - 3}};
    request.log = RankingRequest::Log{12, emblems - 3, 12, 90, 70, 40};
    request.isFacebookOpen = fbId[0] != '\0';
    request.accessToken = "token";
    request.fbId = fbId;
    // Both names are set alike, so the lists show the same name with or without Facebook.
    request.fbName = request.userName = name;
    return request;
}

// Gives null when the request failed and a discarded value when the body is not JSON; neither
// passes is_object().
nlohmann::json fetchRanking(RunningBackend& backend, const RankingRequest& request)
{
    const auto result = backend.get(BackendRequest::rankingUrl(request));
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
}

// Puts a space after each name, the last one included, so expected texts end in a space: "ann bob
// cy ".
std::string names(const nlohmann::json& list)
{
    std::string joined;
    for (const auto& row : list) joined += row["name"].get<std::string>() + " ";
    return joined;
}

}  // namespace

TEST_F(PostgresBackendTest, AnswersTheGamesRequestsAndReadsRankingsFromIndexes)
{
    RunningBackend backend(config());
    ASSERT_EQ(backend.error(), "");
    const nlohmann::json ann = fetchRanking(backend, request(backend, "ann", 5, "fa"));
    ASSERT_TRUE(ann.is_object());
    const std::string annId = ann["userID"];
    EXPECT_EQ(annId.find_first_not_of("0123456789"), std::string::npos) << annId;
    fetchRanking(backend, request(backend, "bob", 5, "fb"));
    fetchRanking(backend, request(backend, "cy", 4, "fc"));
    ASSERT_TRUE(backend.server().store().addFriendship("fa", "fc"));

    // Raises ann from 5 to 6 emblems. Until then she was level with bob; now the order 6, 5, 4 is
    // free of ties.
    RankingRequest again = request(backend, "ann", 6, "fa");
    again.userId = annId;
    const nlohmann::json reply = fetchRanking(backend, again);
    EXPECT_EQ(reply["userID"], annId);
    EXPECT_EQ(names(reply["alleRank"]), "ann bob cy ");
    EXPECT_EQ(names(reply["feRank"]), "ann cy ");
    EXPECT_EQ(names(reply["fcRank"]), "ann cy ");
    EXPECT_EQ(reply["alleRank"][0]["userID"], annId);
    // Another player's id has a fixed length of 20 characters, so it is read as a string.
    EXPECT_EQ(reply["alleRank"][1]["userID"].get<std::string>().size(), 20u);
    EXPECT_EQ(backend.server().store().playerCount(), 3);
    // Four logs for three players: request() attaches one each time, and ann sent two.
    EXPECT_EQ(backend.server().store().logCount(), 4);

    // Names PostgreSQL could not keep as sent are refused before it sees them, as on SQLite.
    for (const char* name : {"bad \xff byte", "An%00n"}) {
        RankingRequest named = request(backend, "x", 5, "");
        named.userName = "x";
        std::string url = BackendRequest::rankingUrl(named);
        // Replaces the 7 characters "&name=x" in the finished URL, so the name goes in exactly as
        // written here and "%00" is not escaped a second time.
        url.replace(url.find("&name=x"), 7, std::string("&name=") + name);
        const auto result = backend.get(url);
        ASSERT_TRUE(result) << name;
        EXPECT_EQ(result->status, 400) << name;
    }
    EXPECT_EQ(backend.server().store().playerCount(), 3);

    // The id and totals are ones the backend already knows; only the salt differs, and that alone
    // must cause the refusal.
    RankingRequest tampered = again;
    tampered.salt = "another";
    EXPECT_EQ(backend.get(BackendRequest::rankingUrl(tampered))->body, R"({"code":"0"})");

    // Whatever the table's size, both top lists can be read off an index in order.
    PGconn* conn = PQconnectdb(server->connectionString().c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    // With three rows the planner would rather read the whole table and sort it. Turning
    // sequential scans off makes the plan show whether an index can serve the query at all.
    PQclear(PQexec(conn, "SET enable_seqscan = off"));
    // The id comes last as a tie-breaker, so players with equal totals keep a fixed order. An
    // index must cover all three columns in these directions to spare a sort.
    for (const char* order : {"emblem DESC, coin DESC, id", "coin DESC, emblem DESC, id"}) {
        const std::string query =
            std::string("EXPLAIN SELECT name, id, emblem, coin, fb_id FROM players ORDER BY ") + order +
            " LIMIT 50";
        // EXPLAIN returns its plan as rows of one text column, joined below so that it can be
        // searched.
        PGresult* plan = PQexec(conn, query.c_str());
        std::string text;
        for (int i = 0; i < PQntuples(plan); ++i) text += std::string(PQgetvalue(plan, i, 0)) + "\n";
        PQclear(plan);
        EXPECT_NE(text.find("Scan using players_ranked_by_"), std::string::npos) << text;
        // The index name alone is not enough: a Sort step in the plan would mean that the rows did
        // not leave the index in the wanted order.
        EXPECT_EQ(text.find("Sort"), std::string::npos) << text;
    }
    PQfinish(conn);
}

TEST_F(PostgresBackendTest, SeveralBackendsShareOneDatabase)
{
    // Held by pointer so that it can be shut down in the middle of the test while the second
    // backend keeps running.
    auto first = std::make_unique<RunningBackend>(config());
    RunningBackend second(config());
    ASSERT_EQ(first->error(), "");
    ASSERT_EQ(second.error(), "");
    const std::string annId = fetchRanking(*first, request(*first, "ann", 5, ""))["userID"];
    ASSERT_FALSE(annId.empty());

    // The other process knows the player and updates the same row.
    RankingRequest throughSecond = request(second, "ann", 6, "");
    throughSecond.userId = annId;
    const nlohmann::json reply = fetchRanking(second, throughSecond);
    EXPECT_EQ(reply["userID"], annId);
    const std::string bobId = fetchRanking(second, request(second, "bob", 4, ""))["userID"];
    // Two, not three: ann's request through the second backend updated the row that the first one
    // had made.
    EXPECT_EQ(second.server().store().playerCount(), 2);

    // Both derive the same opaque id, so a player keeps one face behind the balancer.
    RankingRequest asBob = request(*first, "bob", 4, "");
    asBob.userId = bobId;
    const nlohmann::json seenByFirst = fetchRanking(*first, asBob);
    // Only the address changes, so both backends answer the same question from the same player.
    asBob.baseUrl = second.baseUrl();
    const nlohmann::json seenBySecond = fetchRanking(second, asBob);
    EXPECT_EQ(seenByFirst["alleRank"][0]["name"], "ann");
    // The first backend stored 5 for ann; seeing 6 here means that it reads what the other one
    // wrote and not its own old value.
    EXPECT_EQ(seenByFirst["alleRank"][0]["emblem"], "6");
    EXPECT_EQ(seenByFirst["alleRank"][0]["userID"], seenBySecond["alleRank"][0]["userID"]);

    // A restart finds the schema and the players where it left them.
    first.reset();
    RunningBackend restarted(config());
    ASSERT_EQ(restarted.error(), "");
    EXPECT_EQ(restarted.server().store().playerCount(), 2);
}
