// SqliteRankingStore: the RankingStore in one SQLite file, for one machine.
// The file runs in WAL mode with synchronous=NORMAL: a commit is written to
// the log without waiting for the disk, so it survives a crash of the
// process; the writer thread syncs the log and checkpoints it into the file
// once a second while there are commits, so a power loss can cost the last
// second or so of commits but never the file's consistency. The log is
// started over whenever it passes 16 MiB, so it stays bounded under any load.
// One writer thread owns the writer connection and takes the queued writes
// in batches, one transaction a batch (a savepoint a write, so a failing
// write fails alone); nothing else ever waits for a commit. Ranking reads run
// on reader connections of their own (one per request at a time, up to
// `connections`) on the caller's thread; a ranking fetch that changes
// nothing writes nothing. One process per file: the cached top lists follow
// this process's writes only. Owns its connections and its writer thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "RankingStore.h"

struct sqlite3;

namespace backend {

class SqliteRankingStore : public RankingStore {
public:
    // Opens or creates `path` and checks it (PRAGMA integrity_check when the
    // file is small enough for it to be quick, else PRAGMA quick_check) and
    // writes to it once; null with SQLite's own message when the file is
    // damaged, read-only or cannot be opened.
    static std::unique_ptr<SqliteRankingStore> open(const std::string& path, int connections,
                                                    std::string& error);
    // PRAGMA integrity_check of an existing file, without writing to it.
    // False with `report` holding what SQLite found, or why it could not look.
    static bool check(const std::string& path, std::string& report);
    ~SqliteRankingStore() override;

    void submit(PlayerReport report, Recorded recorded) override;
    // New players and uploads are written without a look at what is stored.
    bool isQueuedWrite(const PlayerReport& report) const override
    {
        return report.userId <= 0 || report.log.has_value();
    }
    Rankings rankings(const std::string& fbId, int limit) override;
    bool addFriendships(const std::vector<Friendship>& friendships, std::string& error) override;
    std::string rowIdKey() override { return _rowIdKey; }
    std::int64_t playerCount() override;
    std::int64_t logCount() override;

    struct Connection;  // a database handle and its prepared statements

private:
    // One piece of the writer thread's work.
    struct Job {
        // Runs inside the batch's transaction; false undoes its changes.
        std::function<bool(Connection& writer)> run;
        // After the batch's commit, on the writer thread: whether `run`'s
        // changes are stored.
        std::function<void(bool isStored)> finish;
    };

    SqliteRankingStore() = default;
    bool start(const std::string& path, int connections, std::string& error);
    std::unique_ptr<Connection> takeReader();
    void giveBackReader(std::unique_ptr<Connection> reader);
    // Runs `read` on a reader connection, or on the writer thread for a
    // memory database (which has no other connection); waits for it.
    void read(const std::function<void(Connection&)>& read);
    void enqueue(Job job);
    void writeLoop();
    void runBatch(std::vector<Job>& jobs);
    bool runTransaction(std::vector<Job>& jobs, std::size_t first, std::size_t end,
                        std::vector<char>& isStored);
    void reportDamage();
    void checkpoint(bool isRestart);
    static int onCommit(void* store, sqlite3* db, const char* name, int logFrames);

    std::string _path;
    bool _isMemory = false;
    std::string _rowIdKey;

    std::unique_ptr<Connection> _writer;  // the writer thread's alone once it runs
    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::deque<Job> _queue;
    bool _isClosing = false;
    std::thread _writerThread;
    // Set by the writer connection's commits, read on the writer thread.
    int _logFrames = 0;
    bool _hasUnsyncedCommits = false;
    bool _hasReportedDamage = false;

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
};

}  // namespace backend
