// SqliteRankingStore: the RankingStore in one SQLite file, for one machine.
// The file runs in WAL mode with synchronous=NORMAL: a commit is written to
// the log without waiting for the disk, so it survives a crash of the
// process, and a power loss can cost the last second or so of commits but
// never the file's consistency. One writer connection takes every write, one
// at a time; ranking reads run on reader connections of their own (one per
// request at a time, up to `connections`), so they never wait for the writer;
// a ranking fetch that changes nothing writes nothing. One process per file:
// the cached top lists follow this process's writes only.
// A thread of its own checkpoints the log into the file once a second: the
// disk syncs happen there, never inside a request. Owns its connections and
// that thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "RankingStore.h"

struct sqlite3;

namespace backend {

class SqliteRankingStore : public RankingStore {
public:
    // Opens or creates `path`, runs PRAGMA quick_check and a write; null with
    // SQLite's own message when the file is damaged, read-only or missing.
    static std::unique_ptr<SqliteRankingStore> open(const std::string& path, int connections,
                                                    std::string& error);
    ~SqliteRankingStore() override;

    std::int64_t record(const PlayerReport& report) override;
    Rankings rankings(const std::string& fbId, int limit) override;
    bool addFriendships(const std::vector<Friendship>& friendships, std::string& error) override;
    std::string rowIdKey() override { return _rowIdKey; }
    std::int64_t playerCount() override;
    std::int64_t logCount() override;

    struct Connection;  // a database handle and its prepared statements

private:
    SqliteRankingStore() = default;
    bool start(const std::string& path, int connections, std::string& error);
    std::unique_ptr<Connection> takeReader();
    void giveBackReader(std::unique_ptr<Connection> reader);
    void checkpointLoop();

    std::string _path;
    bool _isMemory = false;  // one connection for everything: a memory database is not shared
    std::string _rowIdKey;

    std::mutex _writerMutex;
    std::unique_ptr<Connection> _writer;

    std::mutex _readersMutex;
    std::vector<std::unique_ptr<Connection>> _idleReaders;

    // The top lists are the same for every request until a player changes:
    // they are read once per change. `_generation` counts committed changes.
    std::atomic<std::uint64_t> _generation{0};
    std::mutex _topMutex;
    std::uint64_t _topGeneration = ~std::uint64_t{0};
    int _topLimit = 0;
    std::vector<RankRow> _topByEmblem;
    std::vector<RankRow> _topByCoin;

    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _isClosing = false;
    std::thread _checkpointer;
};

}  // namespace backend
