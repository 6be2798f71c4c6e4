/*
 * Keeps the ranking data in SQLite through one writer connection, a pool of readers and a
 * checkpoint thread. start finishes the schema and a probing write before it opens readers, whose
 * prepared statements need the tables. record tries to recognise an unchanged report first, then
 * writes in one transaction under the writer mutex and raises a generation counter after the
 * commit. rankings compares that counter with the one its cached top lists were read under and
 * queries what is lacking. An in-memory database has neither pool nor checkpoint thread, so its
 * calls take turns on the writer.
 */
#include "SqliteRankingStore.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>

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

// Log pages (4 KiB each) past which a checkpoint starts the log over.
constexpr int kRestartFrames = 4000;

std::int64_t nowSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

// A database handle with its own prepared statements, for one thread at a time: it is opened with
// SQLITE_OPEN_NOMUTEX, so SQLite does not serialize calls on it. The writer is guarded by
// _writerMutex once start is done, a reader by being out of the pool while in use, and the
// checkpoint thread's connection by being local to its loop.
struct SqliteRankingStore::Connection {
    ~Connection()
    {
        // Statements go first, because sqlite3_close refuses a handle that still has some.
        // Finalizing null does nothing, so a connection whose prepare stopped halfway can be
        // destroyed too.
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
        if (db) sqlite3_close(db);
    }

    bool open(const std::string& path, std::string& error)
    {
        // No SQLITE_OPEN_CREATE for readers: the writer made the file.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (isWriter ? SQLITE_OPEN_CREATE : 0);
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; it stays in `db` for the destructor. A null handle means there was no memory for
        // one.
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        // A statement that meets another connection's lock retries for up to five seconds before
        // it reports SQLITE_BUSY.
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

    // Runs a statement that yields one text column; empty on failure.
    std::vector<std::string> textRows(const char* text)
    {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK) return rows;
        while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back(columnText(statement, 0));
        sqlite3_finalize(statement);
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
    // lists when `fbId` is set; one read transaction, so all from one moment.
    void readRankings(const std::string& fbId, int limit, bool hasTop, Rankings& rankings)
    {
        // A plain BEGIN takes no lock yet. The first SELECT fixes the snapshot, and the later
        // lists read that same one until COMMIT, whatever the writer commits meanwhile.
        if (!execute("BEGIN")) return;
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
        execute("COMMIT");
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

    // Has to be set before open, which adds SQLITE_OPEN_CREATE for the writer.
    bool isWriter = false;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> statements{};
};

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

bool SqliteRankingStore::start(const std::string& path, int connections, std::string& error)
{
    _path = path;
    // For an empty path SQLite makes a temporary database private to its connection, so a second
    // connection could not see its tables either.
    _isMemory = path == ":memory:" || path.empty();
    _writer = std::make_unique<Connection>();
    _writer->isWriter = true;
    if (!_writer->open(path, error)) return false;
    sqlite3* db = _writer->db;

    // SQLite opens a file it may not write for reading only, without a word.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "database " + path + " is read-only: " + sqlite3_errstr(SQLITE_READONLY);
        return false;
    }
    // A damaged file fails here, before anything is written to it.
    const std::vector<std::string> check = _writer->textRows("PRAGMA quick_check");
    // quick_check answers with the single row "ok" for a sound file and otherwise with a row per
    // problem, of which the first is reported. No row at all means that the check itself could not
    // run.
    if (check.size() != 1 || check[0] != "ok") {
        const std::string reason = check.empty() ? sqlite3_errmsg(db) : check[0];
        error = "database " + path + " is damaged: " + reason;
        return false;
    }
    if (!_isMemory) {
        const std::vector<std::string> mode = _writer->textRows("PRAGMA journal_mode=WAL");
        if (mode.size() != 1 || mode[0] != "wal") {
            error = "cannot switch database " + path + " to WAL: " + sqlite3_errmsg(db);
            return false;
        }
        // Checkpoints run on their own thread, not inside the commit that fills the log.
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
    // Has to follow the schema: a statement that names a missing table cannot be prepared.
    if (!_writer->prepare(path, error)) return false;

    // The write probe: the start time and, on the first start, the row id key.
    struct MetaWrite {
        Statement which;
        std::string name;
        std::string value;
    };
    const MetaWrite writes[] = {{kAddMeta, "row_id_key", randomSecret()},
                                {kSetMeta, "started_at", std::to_string(nowSeconds())}};
    // IMMEDIATE asks for the write lock at once, so a file that another connection keeps locked
    // shows up here and not halfway through the writes.
    bool isWritten = _writer->execute("BEGIN IMMEDIATE");
    for (const MetaWrite& write : writes) {
        if (!isWritten) break;
        sqlite3_stmt* statement = (*_writer)[write.which];
        StatementUse use(statement);
        bindValue(statement, 1, write.name);
        bindValue(statement, 2, write.value);
        isWritten = sqlite3_step(statement) == SQLITE_DONE;
    }
    // The message is copied before ROLLBACK runs, since a further statement on the handle replaces
    // it. record and addFriendships keep the same order.
    if (!isWritten || !_writer->execute("COMMIT")) {
        error = "cannot write to database " + path + ": " + sqlite3_errmsg(db);
        _writer->execute("ROLLBACK");
        return false;
    }
    {
        // The key is read back and not taken from `writes`, because the database may already hold
        // one from an earlier start, and that one has to stay in use.
        sqlite3_stmt* statement = (*_writer)[kGetMeta];
        StatementUse use(statement);
        bindValue(statement, 1, std::string("row_id_key"));
        if (sqlite3_step(statement) == SQLITE_ROW) _rowIdKey = columnText(statement, 0);
    }
    if (_rowIdKey.empty()) {
        error = "cannot read the row id key of database " + path + ": " + sqlite3_errmsg(db);
        return false;
    }

    if (_isMemory) return true;
    // Readers are opened up front so that a start that cannot open them fails now.
    for (int i = 0; i < std::max(1, connections); ++i) {
        // A `connections` of 0 or less still gives one reader.
        auto reader = std::make_unique<Connection>();
        if (!reader->open(path, error) || !reader->prepare(path, error)) return false;
        _idleReaders.push_back(std::move(reader));
    }
    // Started last: the thread reads _path, which no longer changes, and the failure returns above
    // leave no thread to stop.
    _checkpointer = std::thread([this] { checkpointLoop(); });
    return true;
}

SqliteRankingStore::~SqliteRankingStore()
{
    if (_checkpointer.joinable()) {
        {
            // The flag changes under the mutex so that the wake cannot fall between the loop's
            // test of it and its wait; a wake lost there would delay closing by up to a second.
            std::lock_guard<std::mutex> lock(_checkpointMutex);
            _isClosing = true;
        }
        _checkpointWake.notify_all();
        _checkpointer.join();
    }
    // The checkpoint thread's connection went with its loop, so once the readers are closed the
    // writer is the last one left.
    _idleReaders.clear();
    // The last connection to close folds the log into the file.
    _writer.reset();
}

// Body of the checkpoint thread. It works on a connection of its own, so neither _writerMutex nor
// a pooled reader is held during the disk syncs. If that connection cannot be opened, the thread
// logs it and ends while the store goes on serving.
void SqliteRankingStore::checkpointLoop()
{
    Connection connection;
    std::string error;
    if (!connection.open(_path, error)) {
        engine::log("dwell-backend: no checkpoints: %s", error.c_str());
        return;
    }
    // Waiting for readers: a moment, not the request connections' five seconds.
    sqlite3_busy_timeout(connection.db, 100);
    // Holds the log length reported by the previous checkpoint, so the mode follows one round
    // later: after a report of 4100 frames the next round uses RESTART, after 4000 it stays
    // PASSIVE.
    int logFrames = 0;
    std::unique_lock<std::mutex> lock(_checkpointMutex);
    while (!_isClosing) {
        _checkpointWake.wait_for(lock, std::chrono::seconds(1));
        if (_isClosing) break;
        // Released during the disk work so that the destructor can set _isClosing meanwhile. The
        // loop tests the flag again after relocking, before it would wait once more.
        lock.unlock();
        // PASSIVE copies what no reader still needs and never blocks a
        // request. But while readers come and go without pause, the log is
        // never started over and keeps growing (every read then searches a
        // longer log); past a bound, RESTART waits a moment for the readers
        // of the old log and starts it over, holding writers back for that
        // moment and one sync of the file.
        const int mode = logFrames > kRestartFrames ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
        int copiedFrames = 0;
        const int result = sqlite3_wal_checkpoint_v2(connection.db, nullptr, mode, &logFrames, &copiedFrames);
        // SQLITE_BUSY is expected when readers or a writer outlast the short timeout; a later
        // round tries again, so it is not logged.
        if (result != SQLITE_OK && result != SQLITE_BUSY) {
            engine::log("dwell-backend: checkpoint of %s failed: %s", _path.c_str(),
                        sqlite3_errmsg(connection.db));
        }
        lock.lock();
    }
}

// Hands the caller sole ownership of a reader until giveBackReader. The mutex covers just the
// vector, so opening an extra connection does not hold up other requests. Null means that the
// extra connection could not be opened or prepared.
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
    if (!reader->open(_path, error) || !reader->prepare(_path, error)) {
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

// Settles the player's id first, by update, lookup or insert, then writes changed stages and the
// log under it. One transaction holds it all, so a failure on the way stores nothing and returns
// 0. A report with a game log skips the unchanged check, since the log has to be added even when
// the totals are the same.
std::int64_t SqliteRankingStore::record(const PlayerReport& report)
{
    // A ranking fetch that repeats what is stored is checked on a reader and
    // never waits for the writer.
    if (report.userId > 0 && !report.log && !_isMemory) {
        std::unique_ptr<Connection> reader = takeReader();
        // Without a reader the report counts as changed and takes the write path, which needs
        // none.
        const bool isUnchanged = reader && reader->isStored(report);
        if (reader) giveBackReader(std::move(reader));
        if (isUnchanged) return report.userId;
    }
    std::lock_guard<std::mutex> lock(_writerMutex);
    // A memory database has just the writer to ask, so the same check waits for the mutex here.
    if (report.userId > 0 && !report.log && _isMemory && _writer->isStored(report)) return report.userId;
    Connection& writer = *_writer;
    if (!writer.execute("BEGIN IMMEDIATE")) {
        engine::log("dwell-backend: cannot write to %s: %s", _path.c_str(), sqlite3_errmsg(writer.db));
        return 0;
    }
    const std::int64_t now = nowSeconds();
    std::int64_t userId = 0;
    bool isStored = true;
    if (report.userId > 0) {
        sqlite3_stmt* statement = writer[kUpdatePlayer];
        StatementUse use(statement);
        bindValue(statement, 1, std::int64_t{report.emblem});
        bindValue(statement, 2, std::int64_t{report.coin});
        bindValue(statement, 3, report.name);
        bindValue(statement, 4, report.fbId);
        bindValue(statement, 5, now);
        bindValue(statement, 6, report.userId);
        isStored = sqlite3_step(statement) == SQLITE_DONE;
        if (isStored && sqlite3_changes(writer.db) == 1) userId = report.userId;
    }
    bool changesPlayers = userId != 0;
    // The update ran but changed no row. If the id exists, the player keeps it, and changesPlayers
    // stays false so the cached top lists remain valid; if not, userId stays 0 and the loop below
    // makes a new player.
    if (isStored && report.userId > 0 && userId == 0) {
        sqlite3_stmt* statement = writer[kPlayerExists];
        StatementUse use(statement);
        bindValue(statement, 1, report.userId);
        const int result = sqlite3_step(statement);
        isStored = result == SQLITE_ROW || result == SQLITE_DONE;
        if (result == SQLITE_ROW) userId = report.userId;
    }
    // A clash with an existing id is all but impossible; a few draws settle it.
    for (int attempt = 0; isStored && userId == 0 && attempt < 4; ++attempt) {
        const std::int64_t candidate = randomPlayerId();
        sqlite3_stmt* statement = writer[kInsertPlayer];
        StatementUse use(statement);
        bindValue(statement, 1, candidate);
        bindValue(statement, 2, std::int64_t{report.emblem});
        bindValue(statement, 3, std::int64_t{report.coin});
        bindValue(statement, 4, report.name);
        bindValue(statement, 5, report.fbId);
        bindValue(statement, 6, now);
        // An insert that finishes without adding a row leads to another draw. A candidate of 0
        // means that no random bytes were to be had, and it ends the loop as a failure, as a step
        // error does.
        isStored = candidate != 0 && sqlite3_step(statement) == SQLITE_DONE;
        if (isStored && sqlite3_changes(writer.db) == 1) {
            userId = candidate;
            changesPlayers = true;
        }
    }
    isStored = isStored && userId != 0;
    std::vector<std::pair<int, int>> stored;
    // A player just created has no stages, so `stored` stays empty and each stage sent is written.
    // For a known player with {1,3} stored, sending {1,3},{2,5} writes {2,5} alone.
    if (isStored && userId == report.userId) stored = writer.storedStages(userId);
    for (const auto& [stationId, emblems] : changedStages(report.stageEmblems, std::move(stored))) {
        if (!isStored) break;
        sqlite3_stmt* statement = writer[kUpsertStage];
        StatementUse use(statement);
        bindValue(statement, 1, userId);
        bindValue(statement, 2, std::int64_t{stationId});
        bindValue(statement, 3, std::int64_t{emblems});
        isStored = sqlite3_step(statement) == SQLITE_DONE;
    }
    if (isStored && report.log) {
        const GameLog& log = *report.log;
        sqlite3_stmt* statement = writer[kInsertLog];
        StatementUse use(statement);
        const std::int64_t values[] = {userId,      log.stationId,    log.emblems, log.delay,
                                       log.percent, log.satisfaction, log.coins,   now};
        // Parameter indexes start at 1: values[0], the player id, binds at 1 and values[7], the
        // time, at 8. The array has to keep the parameter order of kInsertLog.
        for (int i = 0; i < 8; ++i) bindValue(statement, i + 1, values[i]);
        isStored = sqlite3_step(statement) == SQLITE_DONE;
    }
    // A COMMIT that fails can leave the transaction open, and the next BEGIN on this shared
    // connection would then fail, so ROLLBACK follows in both cases.
    if (!isStored || !writer.execute("COMMIT")) {
        engine::log("dwell-backend: cannot store a ranking request in %s: %s", _path.c_str(),
                    sqlite3_errmsg(writer.db));
        writer.execute("ROLLBACK");
        return 0;
    }
    // After the commit: a reader that saw the old generation read no newer rows.
    if (changesPlayers) ++_generation;
    return userId;
}

Rankings SqliteRankingStore::rankings(const std::string& fbId, int limit)
{
    Rankings rankings;
    // Read before the lists: a write committed meanwhile leaves them marked older.
    const std::uint64_t generation = _generation.load();
    bool hasTop = false;
    {
        std::lock_guard<std::mutex> lock(_topMutex);
        // The limit is part of the match, as lists read for 50 rows cannot answer a request for
        // 100. _topGeneration starts at the largest value while _generation starts at 0, so the
        // first request misses.
        if (_topGeneration == generation && _topLimit == limit) {
            rankings.byEmblem = _topByEmblem;
            rankings.byCoin = _topByCoin;
            hasTop = true;
        }
    }
    if (hasTop && fbId.empty()) return rankings;
    if (_isMemory) {
        std::lock_guard<std::mutex> lock(_writerMutex);
        _writer->readRankings(fbId, limit, hasTop, rankings);
    } else {
        std::unique_ptr<Connection> reader = takeReader();
        // The reply then carries the cached top lists if they matched, and nothing is put in the
        // cache.
        if (!reader) return rankings;
        reader->readRankings(fbId, limit, hasTop, rankings);
        giveBackReader(std::move(reader));
    }
    // If generation 7 was read and a write raised it to 8 during the queries, the lists are filed
    // under 7 and the next request reads them again. A slow thread may likewise replace newer
    // lists with older ones, at the cost of one more read.
    if (!hasTop) {
        std::lock_guard<std::mutex> lock(_topMutex);
        _topGeneration = generation;
        _topLimit = limit;
        _topByEmblem = rankings.byEmblem;
        _topByCoin = rankings.byCoin;
    }
    return rankings;
}

// Leaves _generation alone, because the friend lists are queried per request and not cached. After
// a failed insert the remaining pairs are passed over without touching the database, which keeps
// the message for `error`. An empty list commits an empty transaction and succeeds.
bool SqliteRankingStore::addFriendships(const std::vector<Friendship>& friendships, std::string& error)
{
    std::lock_guard<std::mutex> lock(_writerMutex);
    Connection& writer = *_writer;
    bool isStored = writer.execute("BEGIN IMMEDIATE");
    for (const auto& [fbId, friendFbId] : friendships) {
        // The pair A, B becomes the rows (A, B) and (B, A), so a lookup from either player finds
        // the other. Pointers spare copying the strings.
        for (auto [from, to] : {std::pair{&fbId, &friendFbId}, std::pair{&friendFbId, &fbId}}) {
            if (!isStored) break;
            sqlite3_stmt* statement = writer[kInsertFriend];
            StatementUse use(statement);
            bindValue(statement, 1, *from);
            bindValue(statement, 2, *to);
            isStored = sqlite3_step(statement) == SQLITE_DONE;
        }
    }
    if (!isStored || !writer.execute("COMMIT")) {
        error = sqlite3_errmsg(writer.db);
        writer.execute("ROLLBACK");
        return false;
    }
    return true;
}

std::int64_t SqliteRankingStore::playerCount()
{
    // The writer serves the counts, which works for a memory database as well; a call waits for a
    // write in progress.
    std::lock_guard<std::mutex> lock(_writerMutex);
    return _writer->count(kCountPlayers);
}

std::int64_t SqliteRankingStore::logCount()
{
    std::lock_guard<std::mutex> lock(_writerMutex);
    return _writer->count(kCountLogs);
}

}  // namespace backend
