#include "SqliteRankingStore.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <ctime>
#include <future>

#include "RankingSql.h"
#include "base/Log.h"

namespace backend {

namespace {

// Runs at each start, hence the IF EXISTS and IF NOT EXISTS forms. The two ranked indexes hold the
// sort keys first and then the remaining columns of a RankRow, so a list in that order can be read
// from the index alone, without a sort or a visit to the table. WITHOUT ROWID stores rows in
// primary key order, which keeps a player's stages next to each other.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY,
    emblem INTEGER NOT NULL DEFAULT 0,
    coin INTEGER NOT NULL DEFAULT 0,
    name TEXT NOT NULL DEFAULT '',
    fb_id TEXT NOT NULL DEFAULT '',
    updated_at INTEGER NOT NULL DEFAULT 0);
DROP INDEX IF EXISTS players_by_emblem;
DROP INDEX IF EXISTS players_by_coin;
CREATE INDEX IF NOT EXISTS players_ranked_by_emblem ON players (emblem DESC, coin DESC, id, name, fb_id);
CREATE INDEX IF NOT EXISTS players_ranked_by_coin ON players (coin DESC, emblem DESC, id, name, fb_id);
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
CREATE TABLE IF NOT EXISTS backend_meta (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL);
)sql";

// The enumerators index Connection::statements, and kStatementCount gives that array its size, so
// it has to stay last.
enum Statement {
    kUpdatePlayer,
    kPlayerExists,
    kPlayerRow,
    kInsertPlayer,
    kStagesOf,
    kUpsertStage,
    kInsertLog,
    kTopByEmblem,
    kTopByCoin,
    kFriendsByEmblem,
    kFriendsByCoin,
    kInsertFriend,
    kCountPlayers,
    kCountLogs,
    kAddMeta,
    kSetMeta,
    kGetMeta,
    kStatementCount
};

struct StatementText {
    Statement which;
    const char* text;
};

constexpr StatementText kStatementTexts[] = {{kUpdatePlayer, sql::kUpdatePlayer},
                                             {kPlayerExists, sql::kPlayerExists},
                                             {kPlayerRow, sql::kPlayerRow},
                                             {kInsertPlayer, sql::kInsertPlayer},
                                             {kStagesOf, sql::kStagesOf},
                                             {kUpsertStage, sql::kUpsertStage},
                                             {kInsertLog, sql::kInsertLog},
                                             {kTopByEmblem, sql::kTopByEmblem},
                                             {kTopByCoin, sql::kTopByCoin},
                                             {kFriendsByEmblem, sql::kFriendsByEmblem},
                                             {kFriendsByCoin, sql::kFriendsByCoin},
                                             {kInsertFriend, sql::kInsertFriend},
                                             {kCountPlayers, sql::kCountPlayers},
                                             {kCountLogs, sql::kCountLogs},
                                             {kAddMeta, sql::kAddMeta},
                                             {kSetMeta, sql::kSetMeta},
                                             {kGetMeta, sql::kGetMeta}};
// Compares counts, so an enumerator added without a text does not compile. The order of the table
// is free, since prepare files each statement under its `which`.
static_assert(std::size(kStatementTexts) == kStatementCount, "every statement has its text");

// Numbered parameters: "$k" is the k-th to appear, so it binds at index k.
// (Not named bind: std::bind would win an unqualified call with a temporary.)
void bindValue(sqlite3_stmt* statement, int index, std::int64_t value)
{
    sqlite3_bind_int64(statement, index, value);
}

void bindValue(sqlite3_stmt* statement, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text before the call returns; start binds a temporary
    // string that is gone by the time the statement is stepped.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int column)
{
    // The text is fetched before its byte count because fetching may convert the value, and the
    // count then refers to the converted text. A NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Resets a cached statement whatever way the block is left.
struct StatementUse {
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse()
    {
        // A SELECT left in the middle of its rows would keep its read transaction open on a
        // connection that goes back to the pool. Resetting does not drop bound values, so they are
        // cleared separately.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    sqlite3_stmt* statement;
};

using Clock = std::chrono::steady_clock;

// Log pages (4 KiB each) past which a checkpoint starts the log over: 16 MiB.
constexpr int kRestartFrames = 4096;
// How often the log is synced and checkpointed while commits come.
constexpr auto kSyncInterval = std::chrono::seconds(1);
// Writes taken into one transaction at most.
constexpr std::size_t kMaxBatch = 256;
// Files up to this size get the full integrity check at start: it reads
// every page and index entry, about a second for this much on a plain disk.
constexpr std::int64_t kFullCheckBytes = 64ll << 20;

std::int64_t nowSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

struct SqliteRankingStore::Connection {
    ~Connection()
    {
        // Statements go first, because sqlite3_close refuses a handle that still has some.
        // Finalizing null does nothing, so a connection whose prepare stopped halfway can be
        // destroyed too.
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
        if (db) sqlite3_close(db);
    }

    // The writer may create the file; readers open what the writer made.
    static constexpr int kWriterFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    static constexpr int kReaderFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;

    bool open(const std::string& path, int flags, std::string& error)
    {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);
        // Pages are read through a mapping instead of a copy per read: every
        // write makes the other connections read their pages again.
        execute("PRAGMA mmap_size=1073741824");
        return true;
    }

    // `text` may hold several statements, as kSchema does; sqlite3_exec stops at the first that
    // fails. The message stays on the handle, so callers read sqlite3_errmsg before running
    // anything else.
    bool execute(const char* text) { return sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Runs a statement that yields one text column; empty on failure, with
    // the reason in sqlite3_errmsg.
    std::vector<std::string> textRows(const char* text)
    {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK) return rows;
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(columnText(statement, 0));
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE) rows.clear();
        return rows;
    }

    bool prepare(const std::string& path, std::string& error)
    {
        for (const StatementText& statement : kStatementTexts) {
            // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept for long, so
            // it spares its small pool of lookaside memory.
            if (sqlite3_prepare_v3(db, statement.text, -1, SQLITE_PREPARE_PERSISTENT,
                                   &statements[statement.which], nullptr) != SQLITE_OK) {
                error = "cannot prepare queries on " + path + ": " + sqlite3_errmsg(db);
                return false;
            }
        }
        return true;
    }

    sqlite3_stmt* operator[](Statement which) const { return statements[which]; }

    // The ranking queries have to yield name, id, emblems, coins and Facebook id in this order.
    // The caller binds the parameters beforehand and resets the statement afterwards.
    std::vector<RankRow> readRows(sqlite3_stmt* statement)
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

    // The lists `rankings` lacks: the top lists unless `hasTop`, the friend
    // lists when `fbId` is set; one read transaction (or the writer's batch
    // for a memory database), so all from one moment.
    void readRankings(const std::string& fbId, int limit, bool hasTop, Rankings& rankings)
    {
        const bool isOwnTransaction = sqlite3_get_autocommit(db) != 0;
        if (isOwnTransaction && !execute("BEGIN")) return;
        if (!hasTop) {
            for (auto [which, rows] :
                 {std::pair{kTopByEmblem, &rankings.byEmblem}, std::pair{kTopByCoin, &rankings.byCoin}}) {
                StatementUse use(statements[which]);
                bindValue(statements[which], 1, std::int64_t{limit});
                *rows = readRows(statements[which]);
            }
        }
        if (!fbId.empty()) {
            for (auto [which, rows] : {std::pair{kFriendsByEmblem, &rankings.friendsByEmblem},
                                       std::pair{kFriendsByCoin, &rankings.friendsByCoin}}) {
                StatementUse use(statements[which]);
                bindValue(statements[which], 1, fbId);
                bindValue(statements[which], 2, std::int64_t{limit});
                *rows = readRows(statements[which]);
            }
        }
        if (isOwnTransaction) execute("COMMIT");
    }

    // Whether storing `report` would change nothing: same totals, name,
    // Facebook id and stages.
    bool isStored(const PlayerReport& report)
    {
        {
            sqlite3_stmt* statement = statements[kPlayerRow];
            StatementUse use(statement);
            bindValue(statement, 1, report.userId);
            // An unknown id yields no row and counts as not stored, which sends the report on to
            // the write path. An empty fbId in the report matches whatever is stored, because it
            // means to keep the old one.
            if (sqlite3_step(statement) != SQLITE_ROW || sqlite3_column_int(statement, 0) != report.emblem ||
                sqlite3_column_int(statement, 1) != report.coin || columnText(statement, 2) != report.name ||
                (!report.fbId.empty() && columnText(statement, 3) != report.fbId)) {
                return false;
            }
        }
        // Stages that are stored but not sent do not count as a change: {1,3} sent against
        // {1,3},{2,5} stored gives an empty list.
        return changedStages(report.stageEmblems, storedStages(report.userId)).empty();
    }

    std::vector<std::pair<int, int>> storedStages(std::int64_t userId)
    {
        std::vector<std::pair<int, int>> stored;
        sqlite3_stmt* statement = statements[kStagesOf];
        StatementUse use(statement);
        bindValue(statement, 1, userId);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            stored.emplace_back(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
        }
        return stored;
    }

    std::int64_t count(Statement which)
    {
        StatementUse use(statements[which]);
        return sqlite3_step(statements[which]) == SQLITE_ROW ? sqlite3_column_int64(statements[which], 0) : 0;
    }

    // Writes `report` inside the open transaction; sets `userId` (a new
    // random one for a new player) and `changesPlayers`. False when a
    // statement failed.
    bool writeReport(const PlayerReport& report, std::int64_t& userId)
    {
        const std::int64_t now = nowSeconds();
        userId = 0;
        bool isStored = true;
        if (report.userId > 0) {
            sqlite3_stmt* statement = statements[kUpdatePlayer];
            StatementUse use(statement);
            bindValue(statement, 1, std::int64_t{report.emblem});
            bindValue(statement, 2, std::int64_t{report.coin});
            bindValue(statement, 3, report.name);
            bindValue(statement, 4, report.fbId);
            bindValue(statement, 5, now);
            bindValue(statement, 6, report.userId);
            isStored = sqlite3_step(statement) == SQLITE_DONE;
            if (isStored && sqlite3_changes(db) == 1) {
                userId = report.userId;
                changesPlayers = true;
            }
        }
        if (isStored && report.userId > 0 && userId == 0) {
            sqlite3_stmt* statement = statements[kPlayerExists];
            StatementUse use(statement);
            bindValue(statement, 1, report.userId);
            const int result = sqlite3_step(statement);
            isStored = result == SQLITE_ROW || result == SQLITE_DONE;
            if (result == SQLITE_ROW) userId = report.userId;
        }
        // A clash with an existing id is all but impossible; a few draws settle it.
        for (int attempt = 0; isStored && userId == 0 && attempt < 4; ++attempt) {
            const std::int64_t candidate = randomPlayerId();
            sqlite3_stmt* statement = statements[kInsertPlayer];
            StatementUse use(statement);
            bindValue(statement, 1, candidate);
            bindValue(statement, 2, std::int64_t{report.emblem});
            bindValue(statement, 3, std::int64_t{report.coin});
            bindValue(statement, 4, report.name);
            bindValue(statement, 5, report.fbId);
            bindValue(statement, 6, now);
            isStored = candidate != 0 && sqlite3_step(statement) == SQLITE_DONE;
            if (isStored && sqlite3_changes(db) == 1) {
                userId = candidate;
                changesPlayers = true;
            }
        }
        isStored = isStored && userId != 0;
        std::vector<std::pair<int, int>> stored;
        if (isStored && userId == report.userId) stored = storedStages(userId);
        for (const auto& [stationId, emblems] : changedStages(report.stageEmblems, std::move(stored))) {
            if (!isStored) break;
            sqlite3_stmt* statement = statements[kUpsertStage];
            StatementUse use(statement);
            bindValue(statement, 1, userId);
            bindValue(statement, 2, std::int64_t{stationId});
            bindValue(statement, 3, std::int64_t{emblems});
            isStored = sqlite3_step(statement) == SQLITE_DONE;
        }
        if (isStored && report.log) {
            const GameLog& log = *report.log;
            sqlite3_stmt* statement = statements[kInsertLog];
            StatementUse use(statement);
            const std::int64_t values[] = {userId,      log.stationId,    log.emblems, log.delay,
                                           log.percent, log.satisfaction, log.coins,   now};
            for (int i = 0; i < 8; ++i) bindValue(statement, i + 1, values[i]);
            isStored = sqlite3_step(statement) == SQLITE_DONE;
        }
        return isStored;
    }

    bool changesPlayers = false;  // set by writeReport, cleared by the writer thread
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> statements{};
};

namespace {

std::int64_t fileBytes(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::int64_t>(status.st_size) : 0;
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The check's verdict: empty when the file is sound, else what is wrong,
// worded for the operator.
std::string checkVerdict(sqlite3* db, const std::string& path, const std::vector<std::string>& rows)
{
    if (rows.size() == 1 && rows[0] == "ok") return "";
    if (!rows.empty()) {
        std::string found = rows[0];
        if (rows.size() > 1) found += " (and " + std::to_string(rows.size() - 1) + " more)";
        return "database " + path + " is damaged: " + found;
    }
    const int code = sqlite3_errcode(db) & 0xFF;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        return "database " + path + " is damaged: " + sqlite3_errmsg(db);
    }
    std::string reason = "cannot read database " + path + ": " + sqlite3_errmsg(db);
    // Not the file's fault: in WAL mode SQLite keeps the log and its index
    // beside the file, so the directory must be writable too.
    if (code == SQLITE_CANTOPEN || code == SQLITE_READONLY) {
        reason += " (the directory " + directoryOf(path) + " must be writable, for the log beside the file)";
    }
    return reason;
}

}  // namespace

std::unique_ptr<SqliteRankingStore> SqliteRankingStore::open(const std::string& path, int connections,
                                                             std::string& error)
{
    // The constructor is private, so std::make_unique cannot reach it. When start fails, the
    // half-started store is destroyed here, and its destructor copes with a thread that was not
    // started.
    std::unique_ptr<SqliteRankingStore> store(new SqliteRankingStore());
    if (!store->start(path, connections, error)) return nullptr;
    return store;
}

bool SqliteRankingStore::check(const std::string& path, std::string& report)
{
    Connection connection;
    if (!connection.open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, report)) return false;
    report = checkVerdict(connection.db, path, connection.textRows("PRAGMA integrity_check"));
    return report.empty();
}

bool SqliteRankingStore::start(const std::string& path, int connections, std::string& error)
{
    _path = path;
    _isMemory = path == ":memory:" || path.empty();
    _writer = std::make_unique<Connection>();
    if (!_writer->open(path, Connection::kWriterFlags, error)) return false;
    sqlite3* db = _writer->db;

    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "database " + path + " is read-only: " + sqlite3_errstr(SQLITE_READONLY);
        return false;
    }
    // A damaged file fails here, before anything is written to it. The quick
    // check skips what the full one finds (an index that disagrees with its
    // table), but it takes minutes on a file of gigabytes.
    const bool isFull = _isMemory || fileBytes(path) <= kFullCheckBytes;
    error =
        checkVerdict(db, path, _writer->textRows(isFull ? "PRAGMA integrity_check" : "PRAGMA quick_check"));
    if (!error.empty()) return false;
    if (!_isMemory) {
        const std::vector<std::string> mode = _writer->textRows("PRAGMA journal_mode=WAL");
        if (mode.size() != 1 || mode[0] != "wal") {
            error = "cannot switch database " + path + " to WAL: " + sqlite3_errmsg(db);
            return false;
        }
        // The writer thread checkpoints between its batches, never inside a commit.
        if (!_writer->execute("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; PRAGMA "
                              "journal_size_limit=67108864;")) {
            error = "cannot set up database " + path + ": " + sqlite3_errmsg(db);
            return false;
        }
    }
    if (!_writer->execute(kSchema)) {
        error = "cannot create tables in " + path + ": " + sqlite3_errmsg(db);
        return false;
    }
    if (!_writer->prepare(path, error)) return false;

    // The write probe: the start time and, on the first start, the row id key.
    struct MetaWrite {
        Statement which;
        std::string name;
        std::string value;
    };
    const MetaWrite writes[] = {{kAddMeta, "row_id_key", randomSecret()},
                                {kSetMeta, "started_at", std::to_string(nowSeconds())}};
    bool isWritten = _writer->execute("BEGIN IMMEDIATE");
    for (const MetaWrite& write : writes) {
        if (!isWritten) break;
        sqlite3_stmt* statement = (*_writer)[write.which];
        StatementUse use(statement);
        bindValue(statement, 1, write.name);
        bindValue(statement, 2, write.value);
        isWritten = sqlite3_step(statement) == SQLITE_DONE;
    }
    if (!isWritten || !_writer->execute("COMMIT")) {
        error = "cannot write to database " + path + ": " + sqlite3_errmsg(db);
        _writer->execute("ROLLBACK");
        return false;
    }
    {
        sqlite3_stmt* statement = (*_writer)[kGetMeta];
        StatementUse use(statement);
        bindValue(statement, 1, std::string("row_id_key"));
        if (sqlite3_step(statement) == SQLITE_ROW) _rowIdKey = columnText(statement, 0);
    }
    if (_rowIdKey.empty()) {
        error = "cannot read the row id key of database " + path + ": " + sqlite3_errmsg(db);
        return false;
    }

    if (!_isMemory) {
        // Readers are opened up front so that a start that cannot open them fails now.
        for (int i = 0; i < std::max(1, connections); ++i) {
            auto reader = std::make_unique<Connection>();
            if (!reader->open(path, Connection::kReaderFlags, error) || !reader->prepare(path, error)) {
                return false;
            }
            _idleReaders.push_back(std::move(reader));
        }
        sqlite3_wal_hook(db, &SqliteRankingStore::onCommit, this);
    }
    _writerThread = std::thread([this] { writeLoop(); });
    return true;
}

SqliteRankingStore::~SqliteRankingStore()
{
    if (_writerThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_queueMutex);
            _isClosing = true;
        }
        _queueChanged.notify_all();
        _writerThread.join();
    }
    _idleReaders.clear();
    // The last connection to close folds what is left of the log into the file.
    _writer.reset();
}

int SqliteRankingStore::onCommit(void* store, sqlite3*, const char*, int logFrames)
{
    auto* self = static_cast<SqliteRankingStore*>(store);
    self->_logFrames = logFrames;
    self->_hasUnsyncedCommits = true;
    return SQLITE_OK;
}

void SqliteRankingStore::enqueue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.push_back(std::move(job));
    }
    _queueChanged.notify_one();
}

void SqliteRankingStore::writeLoop()
{
    auto lastSync = Clock::now();
    std::unique_lock<std::mutex> lock(_queueMutex);
    for (;;) {
        if (_queue.empty()) {
            if (_isClosing) break;
            if (_hasUnsyncedCommits) {
                _queueChanged.wait_until(lock, lastSync + kSyncInterval);
            } else {
                _queueChanged.wait(lock);
            }
        }
        std::vector<Job> batch;
        while (!_queue.empty() && batch.size() < kMaxBatch) {
            batch.push_back(std::move(_queue.front()));
            _queue.pop_front();
        }
        lock.unlock();
        if (!batch.empty()) runBatch(batch);
        if (_logFrames >= kRestartFrames) {
            checkpoint(true);
            lastSync = Clock::now();
        } else if (_hasUnsyncedCommits && Clock::now() >= lastSync + kSyncInterval) {
            checkpoint(false);
            lastSync = Clock::now();
        }
        lock.lock();
    }
}

void SqliteRankingStore::runBatch(std::vector<Job>& jobs)
{
    std::vector<char> isStored(jobs.size(), 0);
    if (!runTransaction(jobs, 0, jobs.size(), isStored) && jobs.size() > 1) {
        // A failure that ends the transaction (a damaged page, a full disk)
        // undid the whole batch: each write goes again on its own, so one
        // player's damaged row fails that player's write alone.
        for (std::size_t i = 0; i < jobs.size(); ++i) runTransaction(jobs, i, i + 1, isStored);
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i].finish(isStored[i] != 0);
}

bool SqliteRankingStore::runTransaction(std::vector<Job>& jobs, std::size_t first, std::size_t end,
                                        std::vector<char>& isStored)
{
    Connection& writer = *_writer;
    writer.changesPlayers = false;
    bool isOpen = writer.execute("BEGIN IMMEDIATE");
    for (std::size_t i = first; isOpen && i < end; ++i) {
        isOpen = writer.execute("SAVEPOINT job");
        const bool isDone = isOpen && jobs[i].run(writer);
        if (!isDone) {
            engine::log("dwell-backend: cannot write to %s: %s", _path.c_str(), sqlite3_errmsg(writer.db));
            if ((sqlite3_errcode(writer.db) & 0xFF) == SQLITE_CORRUPT) reportDamage();
        }
        // SQLite rolls the whole transaction back on some failures.
        isOpen = isOpen && !sqlite3_get_autocommit(writer.db);
        if (isOpen && !isDone) writer.execute("ROLLBACK TO job");
        isOpen = isOpen && writer.execute("RELEASE job");
        isStored[i] = isDone;
    }
    if (!isOpen || !writer.execute("COMMIT")) {
        engine::log("dwell-backend: cannot commit to %s: %s", _path.c_str(), sqlite3_errmsg(writer.db));
        if (!sqlite3_get_autocommit(writer.db)) writer.execute("ROLLBACK");
        std::fill(isStored.begin() + static_cast<std::ptrdiff_t>(first),
                  isStored.begin() + static_cast<std::ptrdiff_t>(end), 0);
        return false;
    }
    // After the commit: a reader that saw the old generation read no newer rows.
    if (writer.changesPlayers) ++_generation;
    return true;
}

void SqliteRankingStore::reportDamage()
{
    if (_hasReportedDamage) return;
    _hasReportedDamage = true;
    engine::log(
        "dwell-backend: database %s is damaged (%s); writes that touch the damage fail until it is "
        "mended: stop the backend, run \"dwell-backend --check --database %s\" to see what is "
        "wrong, then restore the file from a backup or rebuild it with sqlite3's .recover",
        _path.c_str(), sqlite3_errmsg(_writer->db), _path.c_str());
}

void SqliteRankingStore::checkpoint(bool isRestart)
{
    sqlite3* db = _writer->db;
    // The commits since the last sync reach the disk here, whatever the
    // checkpoint below manages to copy while readers hold older pages.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods) {
        log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    }
    _hasUnsyncedCommits = false;
    // PASSIVE copies what no reader still needs and never waits. RESTART
    // waits a moment for the readers of the old log, so the next write starts
    // the log over (and truncates it to journal_size_limit): only this thread
    // writes, so nothing is appended meanwhile.
    sqlite3_busy_timeout(db, isRestart ? 200 : 0);
    int logFrames = 0;
    int copiedFrames = 0;
    const int result = sqlite3_wal_checkpoint_v2(
        db, nullptr, isRestart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE, &logFrames,
        &copiedFrames);
    sqlite3_busy_timeout(db, 5000);
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        engine::log("dwell-backend: checkpoint of %s failed: %s", _path.c_str(), sqlite3_errmsg(db));
    }
    if (result == SQLITE_OK && isRestart) _logFrames = 0;
}

std::unique_ptr<SqliteRankingStore::Connection> SqliteRankingStore::takeReader()
{
    {
        std::lock_guard<std::mutex> lock(_readersMutex);
        if (!_idleReaders.empty()) {
            auto reader = std::move(_idleReaders.back());
            _idleReaders.pop_back();
            return reader;
        }
    }
    // More readers at once than foreseen: one more, kept afterwards.
    auto reader = std::make_unique<Connection>();
    std::string error;
    if (!reader->open(_path, Connection::kReaderFlags, error) || !reader->prepare(_path, error)) {
        engine::log("dwell-backend: %s", error.c_str());
        return nullptr;
    }
    return reader;
}

// The reader has to come back with its statements reset and its transaction ended, which
// StatementUse and the COMMIT in readRankings see to. The pool keeps extra readers: with 4 opened
// at the start and 6 in use at once, 6 remain.
void SqliteRankingStore::giveBackReader(std::unique_ptr<Connection> reader)
{
    std::lock_guard<std::mutex> lock(_readersMutex);
    _idleReaders.push_back(std::move(reader));
}

void SqliteRankingStore::read(const std::function<void(Connection&)>& read)
{
    if (!_isMemory) {
        std::unique_ptr<Connection> reader = takeReader();
        if (!reader) return;
        read(*reader);
        giveBackReader(std::move(reader));
        return;
    }
    std::promise<void> done;
    enqueue(Job{[&read](Connection& writer) {
                    read(writer);
                    return true;
                },
                [&done](bool) { done.set_value(); }});
    done.get_future().wait();
}

void SqliteRankingStore::submit(PlayerReport report, Recorded recorded)
{
    // A ranking fetch that repeats what is stored is checked on a reader and
    // never waits for the writer.
    if (!isQueuedWrite(report)) {
        bool isUnchanged = false;
        read([&](Connection& reader) { isUnchanged = reader.isStored(report); });
        if (isUnchanged) return recorded(report.userId);
    }
    auto userId = std::make_shared<std::int64_t>(0);
    enqueue(
        Job{[report = std::move(report), userId](Connection& writer) {
                return writer.writeReport(report, *userId);
            },
            [recorded = std::move(recorded), userId](bool isStored) { recorded(isStored ? *userId : 0); }});
}

Rankings SqliteRankingStore::rankings(const std::string& fbId, int limit)
{
    Rankings rankings;
    // Read before the lists: a write committed meanwhile leaves them marked older.
    const std::uint64_t generation = _generation.load();
    bool hasTop = false;
    {
        std::lock_guard<std::mutex> lock(_topMutex);
        if (_topGeneration == generation && _topLimit == limit) {
            rankings.byEmblem = _topByEmblem;
            rankings.byCoin = _topByCoin;
            hasTop = true;
        }
    }
    if (hasTop && fbId.empty()) return rankings;
    read([&](Connection& reader) { reader.readRankings(fbId, limit, hasTop, rankings); });
    if (!hasTop) {
        std::lock_guard<std::mutex> lock(_topMutex);
        _topGeneration = generation;
        _topLimit = limit;
        _topByEmblem = rankings.byEmblem;
        _topByCoin = rankings.byCoin;
    }
    return rankings;
}

bool SqliteRankingStore::addFriendships(const std::vector<Friendship>& friendships, std::string& error)
{
    std::promise<bool> stored;
    enqueue(
        Job{[&friendships, &error](Connection& writer) {
                for (const auto& [fbId, friendFbId] : friendships) {
                    for (auto [from, to] : {std::pair{&fbId, &friendFbId}, std::pair{&friendFbId, &fbId}}) {
                        sqlite3_stmt* statement = writer[kInsertFriend];
                        StatementUse use(statement);
                        bindValue(statement, 1, *from);
                        bindValue(statement, 2, *to);
                        if (sqlite3_step(statement) != SQLITE_DONE) {
                            error = sqlite3_errmsg(writer.db);
                            return false;
                        }
                    }
                }
                return true;
            },
            [&stored](bool isStored) { stored.set_value(isStored); }});
    const bool isStored = stored.get_future().get();
    if (!isStored && error.empty()) error = "cannot write to " + _path;
    return isStored;
}

std::int64_t SqliteRankingStore::playerCount()
{
    std::int64_t count = 0;
    read([&count](Connection& reader) { count = reader.count(kCountPlayers); });
    return count;
}

std::int64_t SqliteRankingStore::logCount()
{
    std::int64_t count = 0;
    read([&count](Connection& reader) { count = reader.count(kCountLogs); });
    return count;
}

}  // namespace backend
