// BackendServer: the protocol side of dwell-backend. Answers the game's
// remote settings request, its ranking requests (score uploads and ranking
// fetches) and the profile pictures at the game's default picture address,
// on top of a RankingStore and an HttpServer it owns, and the remote
// settings reply it loads and checks once at start; with a web directory,
// also the browser game's files (WebFiles) at every other path. Its replies
// may be read by a page of any origin (CrossOrigin). A ranking request whose
// key does not match the shared salt, or whose values the game could not
// have sent, is refused with {"code":"0"}, which the game ignores. Settings
// and pictures are answered on the network thread that read the request;
// ranking requests go to a WorkerPool it owns, so the database never holds
// a network thread.
//
// Player ids are secrets: whoever knows one can write that player's scores.
// So a ranking row carries the real id only in the reply to that very
// player; everybody else sees a stable opaque id, a keyed hash of the real
// one, which the server never takes as a player id.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "BackendConfig.h"
#include "HttpAnswer.h"
#include "HttpRequest.h"
#include "HttpServer.h"
#include "RankingStore.h"
#include "RateLimiter.h"
#include "WebFiles.h"
#include "WorkerPool.h"

namespace backend {

class BackendServer {
public:
    using Respond = HttpServer::Respond;

    explicit BackendServer(BackendConfig config);
    ~BackendServer();

    // Reads and checks the settings file, binds the configured address (port
    // 0 takes a free one), then opens and checks the database, reads the
    // friends file and opens the access log the config names; false with
    // `error` naming the address, the file, the key or the database's own
    // reason.
    bool init(std::string& error);
    // The bound port, once `init` succeeded.
    int port() const { return _port; }
    // Serves until `stop()`, then waits for the requests handed to the
    // database to be answered.
    void run();
    // Any thread: see HttpServer::stop.
    void stop();

    // The answers themselves, without the transport; `respond` may be
    // called later, from another thread.
    void answer(const HttpRequest& request, Respond respond);
    // The game's requests, ranking ones aside; a 404 for any other path.
    HttpAnswer answerProtocol(const HttpRequest& request);
    HttpAnswer answerSetting(const std::string& lastUpdate) const;
    void answerRanking(const HttpRequest& request, Respond respond);
    HttpAnswer answerPicture(const std::string& fbId) const;

    // What every player but `userId` itself sees in place of `userId`: 20
    // digits, so it can never be read back as a player id (at most 19).
    std::string opaqueId(std::int64_t userId) const;

    RankingStore& store() { return *_store; }
    const BackendConfig& config() const { return _config; }

private:
    bool loadSettings(std::string& error);
    // Fills `report` from a ranking request; the refusal when the request
    // is not one the game could send or its address is past its limits.
    std::optional<HttpAnswer> readRankingRequest(const HttpRequest& request, PlayerReport& report);
    std::string rankingReply(std::int64_t storedId, const Rankings& rankings) const;
    void waitForDatabaseWork();

    BackendConfig _config;
    std::unique_ptr<RankingStore> _store;
    std::unique_ptr<HttpServer> _http;
    std::unique_ptr<WebFiles> _webFiles;  // null without a web directory
    std::unique_ptr<WorkerPool> _work;
    int _port = 0;
    RateLimiter _writeLimiter;
    RateLimiter _newPlayerLimiter;
    std::mutex _pendingMutex;
    std::condition_variable _pendingChanged;
    int _pending = 0;                 // ranking requests handed to the database, not yet answered
    std::string _settingsReply;       // body offered to older games; empty: none
    std::string _settingsLastUpdate;  // its "setting" "lastUpdate"
    std::string _rowIdKey;
    mutable std::shared_mutex _opaqueMutex;
    mutable std::unordered_map<std::int64_t, std::string> _opaqueIds;  // computed ones
    std::FILE* _accessLog = nullptr;                                   // owned unless it is standard output
};

// "lastUpdate" values compare as numbers when both are digits, else as texts
// (so both a serial number and an ISO date work). An empty offer is never
// newer; any other offer is newer than an empty request.
bool isNewerUpdate(const std::string& offered, const std::string& requested);

}  // namespace backend
