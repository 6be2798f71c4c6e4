// PostgresRankingStore: the RankingStore on a PostgreSQL server (libpq), so
// several backend processes on several machines can share one database
// behind a load balancer. Holds a pool of connections, each with the shared
// statements prepared; a request takes one for its work and gives it back.
// The schema is created on the first start (under an advisory lock, so
// processes starting together do not race). A request's writes run on the
// thread that submits them, on a connection of its own. Owns its connections.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "RankingStore.h"

namespace backend {

class PostgresRankingStore : public RankingStore {
public:
    // `address` is a libpq connection URI ("postgresql://user@host/db").
    static std::unique_ptr<PostgresRankingStore> open(const std::string& address, int connections,
                                                      std::string& error);
    ~PostgresRankingStore() override;

    void submit(PlayerReport report, Recorded recorded) override;
    bool isQueuedWrite(const PlayerReport&) const override { return false; }
    Rankings rankings(const std::string& fbId, int limit) override;
    bool addFriendships(const std::vector<Friendship>& friendships, std::string& error) override;
    std::string rowIdKey() override { return _rowIdKey; }
    std::int64_t playerCount() override;
    std::int64_t logCount() override;

    struct Connection;  // one libpq connection and its prepared statements

private:
    PostgresRankingStore() = default;
    bool start(const std::string& address, int connections, std::string& error);
    std::int64_t write(const PlayerReport& report);
    std::unique_ptr<Connection> take();
    void giveBack(std::unique_ptr<Connection> connection);
    std::int64_t count(const char* statement);

    std::string _rowIdKey;
    std::mutex _poolMutex;
    std::condition_variable _poolChanged;
    std::vector<std::unique_ptr<Connection>> _idle;
};

}  // namespace backend
