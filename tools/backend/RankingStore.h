// RankingStore: the backend's players, their per-stage emblems, the game logs
// they upload and the Facebook friendships it knows, in one SQLite database.
// Owns its connection; every call may come from any request thread and is
// serialised on one lock. Every value reaches SQL as a bound parameter.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// One finished game as the result screen uploads it.
struct GameLog {
    int stationId = 0;
    int emblems = 0;
    int delay = 0;
    int percent = 0;
    int satisfaction = 0;
    int coins = 0;
};

// What one ranking request tells about its player.
struct PlayerReport {
    std::int64_t userId = 0;  // 0, or an id this store never gave: a new player
    int emblem = 0;
    int coin = 0;
    std::string name;
    std::string fbId;                               // empty: keep the one stored before
    std::vector<std::pair<int, int>> stageEmblems;  // (stationId, emblems)
    std::optional<GameLog> log;
};

struct RankRow {
    std::string name;
    std::int64_t userId = 0;
    int emblem = 0;
    int coin = 0;
    std::string fbId;
};

// The four lists a ranking reply carries.
struct Rankings {
    std::vector<RankRow> byEmblem;
    std::vector<RankRow> byCoin;
    std::vector<RankRow> friendsByEmblem;
    std::vector<RankRow> friendsByCoin;
};

class RankingStore {
public:
    RankingStore() = default;
    RankingStore(const RankingStore&) = delete;
    RankingStore& operator=(const RankingStore&) = delete;
    ~RankingStore();

    // Opens or creates the database (":memory:" for one that vanishes on close).
    bool open(const std::string& path, std::string& error);

    // Stores the report and returns the player's id, or 0 when the database failed.
    std::int64_t record(const PlayerReport& report);
    // Top `limit` players by emblems and by money, and among the Facebook
    // friends of `fbId` (the player included); the friend lists are empty when
    // `fbId` is empty or has no known friend.
    Rankings rankings(const std::string& fbId, int limit);

    // Records a friendship both ways.
    bool addFriendship(const std::string& fbId, const std::string& friendFbId);
    // Reads "fbID fbID" lines ('#' comments); false with `error` naming the line.
    bool loadFriends(const std::string& path, std::string& error);

    std::int64_t playerCount();
    std::int64_t logCount();

private:
    bool execute(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    std::vector<RankRow> readRows(sqlite3_stmt* statement);
    bool addFriendshipLocked(const std::string& fbId, const std::string& friendFbId);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::vector<sqlite3_stmt*> _statements;  // owned, finalised on close
    sqlite3_stmt* _updatePlayer = nullptr;
    sqlite3_stmt* _insertPlayer = nullptr;
    sqlite3_stmt* _upsertStage = nullptr;
    sqlite3_stmt* _insertLog = nullptr;
    sqlite3_stmt* _topByEmblem = nullptr;
    sqlite3_stmt* _topByCoin = nullptr;
    sqlite3_stmt* _friendsByEmblem = nullptr;
    sqlite3_stmt* _friendsByCoin = nullptr;
    sqlite3_stmt* _insertFriend = nullptr;
    sqlite3_stmt* _countPlayers = nullptr;
    sqlite3_stmt* _countLogs = nullptr;
};

}  // namespace backend
