// RankingStore: where dwell-backend keeps its players, their per-stage
// emblems, the game logs they upload and the Facebook friendships it knows.
// One interface over two databases: a SQLite file for one machine and a
// PostgreSQL server that several backend processes share. Both run the same
// bound-parameter statements (RankingSql.h); no value is ever spliced into SQL.
// Every call may come from any thread but the network threads: a call may
// wait for the database.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

using Friendship = std::pair<std::string, std::string>;

class RankingStore {
public:
    virtual ~RankingStore() = default;

    // A "postgresql://" or "postgres://" address opens PostgreSQL; anything
    // else is a SQLite file (":memory:" for one that vanishes on close). The
    // schema is created when absent, the database is checked and written
    // once before this returns; null with `error` carrying the database's
    // own message. `connections`: how many requests may read at once.
    static std::unique_ptr<RankingStore> open(const std::string& database, int connections,
                                              std::string& error);

    // What `submit` calls with the player's id (a new random one for a new
    // player), or 0 when the database failed.
    using Recorded = std::function<void(std::int64_t userId)>;

    // Stores the report and calls `recorded` once it is stored: on the
    // calling thread when nothing had to be written (or the database does
    // its writes there), else on the store's writer thread, which must not
    // be kept waiting.
    virtual void submit(PlayerReport report, Recorded recorded) = 0;
    // Whether `submit` of `report` only queues it for a writer thread, so
    // that a thread which must never wait for the database may call it.
    virtual bool isQueuedWrite(const PlayerReport& report) const = 0;
    // `submit`, waiting for its answer.
    std::int64_t record(const PlayerReport& report);
    // Top `limit` players by emblems and by money, and among the Facebook
    // friends of `fbId` (the player included); the friend lists are empty when
    // `fbId` is empty or has no known friend.
    virtual Rankings rankings(const std::string& fbId, int limit) = 0;
    // Records each friendship both ways, all or none.
    virtual bool addFriendships(const std::vector<Friendship>& friendships, std::string& error) = 0;
    // A random secret made on the database's first start and kept in it, so
    // every process sharing the database derives the same opaque ids.
    virtual std::string rowIdKey() = 0;

    virtual std::int64_t playerCount() = 0;
    virtual std::int64_t logCount() = 0;

    bool addFriendship(const std::string& fbId, const std::string& friendFbId);
    // Reads "fbID fbID" lines ('#' comments); false with `error` naming the line.
    bool loadFriends(const std::string& path, std::string& error);
};

// The stages of `sent` whose emblems differ from `stored` or are not there:
// the game sends every stage each time, and most have not changed.
std::vector<std::pair<int, int>> changedStages(const std::vector<std::pair<int, int>>& sent,
                                               std::vector<std::pair<int, int>> stored);

// A new player's id: uniform over 1 to 2^63 - 1 from the kernel's random
// source, so ids cannot be guessed from one another.
std::int64_t randomPlayerId();
// 64 random bytes as hexadecimal text.
std::string randomSecret();

}  // namespace backend
