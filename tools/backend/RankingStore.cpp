#include "RankingStore.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace backend {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    emblem INTEGER NOT NULL DEFAULT 0,
    coin INTEGER NOT NULL DEFAULT 0,
    name TEXT NOT NULL DEFAULT '',
    fb_id TEXT NOT NULL DEFAULT '',
    updated_at INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS players_by_emblem ON players (emblem DESC, coin DESC, id);
CREATE INDEX IF NOT EXISTS players_by_coin ON players (coin DESC, emblem DESC, id);
CREATE INDEX IF NOT EXISTS players_by_fb_id ON players (fb_id);
CREATE TABLE IF NOT EXISTS stage_emblems (
    player_id INTEGER NOT NULL,
    station_id INTEGER NOT NULL,
    emblems INTEGER NOT NULL,
    PRIMARY KEY (player_id, station_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS game_logs (
    id INTEGER PRIMARY KEY,
    player_id INTEGER NOT NULL,
    station_id INTEGER NOT NULL,
    emblems INTEGER NOT NULL,
    delay INTEGER NOT NULL,
    percent INTEGER NOT NULL,
    satisfaction INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS friends (
    fb_id TEXT NOT NULL,
    friend_fb_id TEXT NOT NULL,
    PRIMARY KEY (fb_id, friend_fb_id)) WITHOUT ROWID;
)sql";

constexpr const char* kRowColumns = "SELECT name, id, emblem, coin, fb_id FROM players";

// A friend list holds the player and every player whose Facebook id is a known
// friend of theirs; a player without known friends has none.
constexpr const char* kFriendsWhere =
    " WHERE ?1 <> '' AND EXISTS (SELECT 1 FROM friends WHERE fb_id = ?1)"
    " AND (fb_id = ?1 OR fb_id IN (SELECT friend_fb_id FROM friends WHERE fb_id = ?1))";

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Resets a cached statement whatever way the block is left.
struct StatementUse {
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    sqlite3_stmt* statement;
};

}  // namespace

RankingStore::~RankingStore()
{
    for (sqlite3_stmt* statement : _statements) sqlite3_finalize(statement);
    if (_db) sqlite3_close(_db);
}

bool RankingStore::execute(const char* sql)
{
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* RankingStore::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        return nullptr;
    }
    _statements.push_back(statement);
    return statement;
}

bool RankingStore::open(const std::string& path, std::string& error)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_db) {
        error = "ranking store is already open";
        return false;
    }
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = "cannot open database " + path + ": " + (_db ? sqlite3_errmsg(_db) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(_db, 5000);
    // WAL with NORMAL sync keeps a crash from losing more than the last moments,
    // at a fraction of the cost of a full sync per request.
    if (path != ":memory:") execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    if (!execute(kSchema)) {
        error = "cannot create tables in " + path + ": " + sqlite3_errmsg(_db);
        return false;
    }
    const std::string topByEmblem =
        std::string(kRowColumns) + " ORDER BY emblem DESC, coin DESC, id LIMIT ?1";
    const std::string topByCoin = std::string(kRowColumns) + " ORDER BY coin DESC, emblem DESC, id LIMIT ?1";
    const std::string friendsByEmblem =
        std::string(kRowColumns) + kFriendsWhere + " ORDER BY emblem DESC, coin DESC, id LIMIT ?2";
    const std::string friendsByCoin =
        std::string(kRowColumns) + kFriendsWhere + " ORDER BY coin DESC, emblem DESC, id LIMIT ?2";
    _updatePlayer = prepare(
        "UPDATE players SET emblem = ?1, coin = ?2, name = ?3, fb_id = CASE WHEN ?4 = '' THEN fb_id ELSE ?4 "
        "END,"
        " updated_at = ?5 WHERE id = ?6");
    _insertPlayer =
        prepare("INSERT INTO players (emblem, coin, name, fb_id, updated_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    _upsertStage =
        prepare("INSERT OR REPLACE INTO stage_emblems (player_id, station_id, emblems) VALUES (?1, ?2, ?3)");
    _insertLog = prepare(
        "INSERT INTO game_logs (player_id, station_id, emblems, delay, percent, satisfaction, coins, "
        "received_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    _topByEmblem = prepare(topByEmblem.c_str());
    _topByCoin = prepare(topByCoin.c_str());
    _friendsByEmblem = prepare(friendsByEmblem.c_str());
    _friendsByCoin = prepare(friendsByCoin.c_str());
    _insertFriend = prepare("INSERT OR IGNORE INTO friends (fb_id, friend_fb_id) VALUES (?1, ?2)");
    _countPlayers = prepare("SELECT COUNT(*) FROM players");
    _countLogs = prepare("SELECT COUNT(*) FROM game_logs");
    for (sqlite3_stmt* statement :
         {_updatePlayer, _insertPlayer, _upsertStage, _insertLog, _topByEmblem, _topByCoin, _friendsByEmblem,
          _friendsByCoin, _insertFriend, _countPlayers, _countLogs}) {
        if (!statement) {
            error = "cannot prepare queries on " + path + ": " + sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

std::int64_t RankingStore::record(const PlayerReport& report)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_db || !execute("BEGIN")) return 0;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t userId = 0;
    bool isStored = true;
    if (report.userId > 0) {
        StatementUse use(_updatePlayer);
        sqlite3_bind_int(_updatePlayer, 1, report.emblem);
        sqlite3_bind_int(_updatePlayer, 2, report.coin);
        bindText(_updatePlayer, 3, report.name);
        bindText(_updatePlayer, 4, report.fbId);
        sqlite3_bind_int64(_updatePlayer, 5, now);
        sqlite3_bind_int64(_updatePlayer, 6, report.userId);
        isStored = sqlite3_step(_updatePlayer) == SQLITE_DONE;
        if (isStored && sqlite3_changes(_db) == 1) userId = report.userId;
    }
    if (isStored && userId == 0) {
        StatementUse use(_insertPlayer);
        sqlite3_bind_int(_insertPlayer, 1, report.emblem);
        sqlite3_bind_int(_insertPlayer, 2, report.coin);
        bindText(_insertPlayer, 3, report.name);
        bindText(_insertPlayer, 4, report.fbId);
        sqlite3_bind_int64(_insertPlayer, 5, now);
        isStored = sqlite3_step(_insertPlayer) == SQLITE_DONE;
        if (isStored) userId = sqlite3_last_insert_rowid(_db);
    }
    for (const auto& [stationId, emblems] : report.stageEmblems) {
        if (!isStored) break;
        StatementUse use(_upsertStage);
        sqlite3_bind_int64(_upsertStage, 1, userId);
        sqlite3_bind_int(_upsertStage, 2, stationId);
        sqlite3_bind_int(_upsertStage, 3, emblems);
        isStored = sqlite3_step(_upsertStage) == SQLITE_DONE;
    }
    if (isStored && report.log) {
        const GameLog& log = *report.log;
        StatementUse use(_insertLog);
        sqlite3_bind_int64(_insertLog, 1, userId);
        sqlite3_bind_int(_insertLog, 2, log.stationId);
        sqlite3_bind_int(_insertLog, 3, log.emblems);
        sqlite3_bind_int(_insertLog, 4, log.delay);
        sqlite3_bind_int(_insertLog, 5, log.percent);
        sqlite3_bind_int(_insertLog, 6, log.satisfaction);
        sqlite3_bind_int(_insertLog, 7, log.coins);
        sqlite3_bind_int64(_insertLog, 8, now);
        isStored = sqlite3_step(_insertLog) == SQLITE_DONE;
    }
    if (!isStored || !execute("COMMIT")) {
        execute("ROLLBACK");
        return 0;
    }
    return userId;
}

std::vector<RankRow> RankingStore::readRows(sqlite3_stmt* statement)
{
    std::vector<RankRow> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        RankRow row;
        row.name = columnText(statement, 0);
        row.userId = sqlite3_column_int64(statement, 1);
        row.emblem = sqlite3_column_int(statement, 2);
        row.coin = sqlite3_column_int(statement, 3);
        row.fbId = columnText(statement, 4);
        rows.push_back(std::move(row));
    }
    return rows;
}

Rankings RankingStore::rankings(const std::string& fbId, int limit)
{
    std::lock_guard<std::mutex> lock(_mutex);
    Rankings rankings;
    if (!_db) return rankings;
    for (auto [statement, rows] :
         {std::pair{_topByEmblem, &rankings.byEmblem}, std::pair{_topByCoin, &rankings.byCoin}}) {
        StatementUse use(statement);
        sqlite3_bind_int(statement, 1, limit);
        *rows = readRows(statement);
    }
    if (fbId.empty()) return rankings;
    for (auto [statement, rows] : {std::pair{_friendsByEmblem, &rankings.friendsByEmblem},
                                   std::pair{_friendsByCoin, &rankings.friendsByCoin}}) {
        StatementUse use(statement);
        bindText(statement, 1, fbId);
        sqlite3_bind_int(statement, 2, limit);
        *rows = readRows(statement);
    }
    return rankings;
}

bool RankingStore::addFriendshipLocked(const std::string& fbId, const std::string& friendFbId)
{
    for (auto [from, to] : {std::pair{&fbId, &friendFbId}, std::pair{&friendFbId, &fbId}}) {
        StatementUse use(_insertFriend);
        bindText(_insertFriend, 1, *from);
        bindText(_insertFriend, 2, *to);
        if (sqlite3_step(_insertFriend) != SQLITE_DONE) return false;
    }
    return true;
}

bool RankingStore::addFriendship(const std::string& fbId, const std::string& friendFbId)
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _db && !fbId.empty() && !friendFbId.empty() && addFriendshipLocked(fbId, friendFbId);
}

bool RankingStore::loadFriends(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read friends file " + path;
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_db || !execute("BEGIN")) {
        error = "ranking store is not open";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first, second, extra;
        words >> first >> second >> extra;
        if (first.empty()) continue;
        if (second.empty() || !extra.empty()) {
            error = path + ":" + std::to_string(number) + ": expected two Facebook ids";
            execute("ROLLBACK");
            return false;
        }
        if (!addFriendshipLocked(first, second)) {
            error = path + ":" + std::to_string(number) + ": " + sqlite3_errmsg(_db);
            execute("ROLLBACK");
            return false;
        }
    }
    return execute("COMMIT");
}

std::int64_t RankingStore::playerCount()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_db) return 0;
    StatementUse use(_countPlayers);
    return sqlite3_step(_countPlayers) == SQLITE_ROW ? sqlite3_column_int64(_countPlayers, 0) : 0;
}

std::int64_t RankingStore::logCount()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_db) return 0;
    StatementUse use(_countLogs);
    return sqlite3_step(_countLogs) == SQLITE_ROW ? sqlite3_column_int64(_countLogs, 0) : 0;
}

}  // namespace backend
