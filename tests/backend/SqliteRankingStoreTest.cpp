// The SQLite store on real files: what reaches the database file while it
// runs, how big its log gets under sustained writes, and damage that only
// the full check sees.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <thread>

#include "SqliteRankingStore.h"
#include "backend/TempDirectory.h"
#include "base/LogCapture.h"

using namespace std::chrono_literals;

namespace {

backend::PlayerReport newPlayer(int number)
{
    backend::PlayerReport report;
    report.name = "player" + std::to_string(number);
    for (int stage = 1; stage <= 30; ++stage) report.stageEmblems.emplace_back(stage, (number + stage) % 4);
    for (const auto& [stage, emblems] : report.stageEmblems) report.emblem += emblems;
    report.log = backend::GameLog{1, 2, 30, 85, 70, 120};
    return report;
}

// Players in the database file alone, as a power loss would leave it with
// the log lost: a copy without the log beside it.
std::int64_t playersInFileAlone(const TempDirectory& directory, const std::string& path)
{
    const std::string copy = directory.file("copy.db");
    std::filesystem::remove(copy);
    std::filesystem::copy_file(path, copy);
    sqlite3* db = nullptr;
    std::int64_t count = -1;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

bool execute(const std::string& path, const char* text)
{
    sqlite3* db = nullptr;
    const bool isDone = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return isDone;
}

// Damage the quick check cannot see: the index by Facebook id now claims
// to hold names, so its entries no longer match the rows. Bumping the
// schema version makes open connections read the changed schema.
constexpr const char* kHiddenDamage =
    "PRAGMA writable_schema=ON;"
    "UPDATE sqlite_schema SET sql = 'CREATE INDEX players_by_fb_id ON players (name)'"
    " WHERE name = 'players_by_fb_id';"
    "PRAGMA schema_version = 1000;";

}  // namespace

TEST(SqliteRankingStoreTest, CommitsReachTheDatabaseFileWhileItRuns)
{
    TempDirectory directory;
    const std::string path = directory.file("players.db");
    std::string error;
    auto store = backend::SqliteRankingStore::open(path, 2, error);
    ASSERT_TRUE(store) << error;
    for (int i = 0; i < 50; ++i) ASSERT_NE(store->record(newPlayer(i)), 0);
    // The checkpoint runs within a second of the commits; the store stays open.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (playersInFileAlone(directory, path) != 50 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(playersInFileAlone(directory, path), 50) << "the file alone lacks what the log holds";
}

TEST(SqliteRankingStoreTest, TheLogStaysBoundedUnderSustainedWrites)
{
    TempDirectory directory;
    const std::string path = directory.file("players.db");
    std::string error;
    auto store = backend::SqliteRankingStore::open(path, 2, error);
    ASSERT_TRUE(store) << error;
    // One at a time, so each is a commit of its own: about 90 MiB of log
    // when nothing is ever folded into the file.
    std::uintmax_t largestLog = 0;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_NE(store->record(newPlayer(i)), 0) << i;
        std::error_code ignored;
        largestLog = std::max<std::uintmax_t>(largestLog, std::filesystem::file_size(path + "-wal", ignored));
    }
    EXPECT_EQ(store->playerCount(), 3000);
    EXPECT_LE(largestLog, 20u << 20) << "the log is started over past 16 MiB";
}

TEST(SqliteRankingStoreTest, DamageOnlyTheFullCheckSeesEndsTheStart)
{
    TempDirectory directory;
    const std::string path = directory.file("players.db");
    std::string error;
    {
        auto store = backend::SqliteRankingStore::open(path, 1, error);
        ASSERT_TRUE(store) << error;
        for (int i = 0; i < 20; ++i) ASSERT_NE(store->record(newPlayer(i)), 0);
    }
    std::string report;
    EXPECT_TRUE(backend::SqliteRankingStore::check(path, report)) << report;
    ASSERT_TRUE(execute(path, kHiddenDamage));
    ASSERT_TRUE(execute(path, "PRAGMA quick_check")) << "the quick check sees nothing";

    EXPECT_FALSE(backend::SqliteRankingStore::check(path, report));
    EXPECT_NE(report.find("is damaged: row 1 missing from index players_by_fb_id (and 19 more)"),
              std::string::npos)
        << report;
    EXPECT_FALSE(backend::SqliteRankingStore::open(path, 1, error));
    EXPECT_NE(error.find("database " + path + " is damaged: row 1 missing from index players_by_fb_id"),
              std::string::npos)
        << error;
}

TEST(SqliteRankingStoreTest, AWriteThatMeetsDamageFailsAloneAndIsReportedOnce)
{
    TempDirectory directory;
    const std::string path = directory.file("players.db");
    std::string error;
    auto store = backend::SqliteRankingStore::open(path, 1, error);
    ASSERT_TRUE(store) << error;
    backend::PlayerReport ann = newPlayer(1);
    ann.log.reset();
    ann.userId = store->record(ann);
    ASSERT_NE(ann.userId, 0);
    ASSERT_TRUE(execute(path, kHiddenDamage));

    engine::LogCapture log;
    // Renaming Ann must take her entry out of the index, which is not there.
    for (const char* name : {"Ann", "Annie"}) {
        ann.name = name;
        EXPECT_EQ(store->record(ann), 0) << name;
    }
    // In one batch with hers, another player's write is still stored.
    std::atomic<int> answered{0};
    std::int64_t newId = 0;
    store->submit(ann, [&](std::int64_t) { ++answered; });
    store->submit(newPlayer(2), [&](std::int64_t id) {
        newId = id;
        ++answered;
    });
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (answered < 2 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
    EXPECT_NE(newId, 0);
    int damageReports = 0;
    for (const std::string& line : log.getLines()) {
        if (line.find("is damaged") == std::string::npos) continue;
        ++damageReports;
        EXPECT_NE(line.find("dwell-backend --check --database " + path), std::string::npos) << line;
    }
    EXPECT_EQ(damageReports, 1);
}
