// BackendServer: the protocol side of dwell-backend. Answers the game's
// remote settings request, its ranking requests (score uploads and ranking
// fetches) and the profile pictures at the game's default picture address,
// on top of a RankingStore and an HttpServer it owns, and the remote
// settings reply it loads and checks once at start; with a web directory,
// also the browser game's files (WebFiles) at every other path. Its replies
// may be read by a page of any origin (CrossOrigin). A ranking request whose
// key does not match the shared salt, or whose values the game could not
// have sent, is refused with {"code":"0"}, which the game ignores.
//
// Player ids are secrets: whoever knows one can write that player's scores.
// So a ranking row carries the real id only in the reply to that very
// player; everybody else sees a stable opaque id, a keyed hash of the real
// one, which the server never takes as a player id.
#pragma once

#include <cstdio>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "BackendConfig.h"
#include "HttpAnswer.h"
#include "HttpRequest.h"
#include "HttpServer.h"
#include "RankingStore.h"
#include "WebFiles.h"

namespace backend {

class BackendServer {
public:
    explicit BackendServer(BackendConfig config);
    ~BackendServer();

    // Opens and checks the database, reads and checks the settings and
    // friends files and opens the access log the config names; false with
    // `error` naming the file, the key or the database's own reason.
    bool init(std::string& error);
    // Binds the configured address; port 0 takes a free one. Returns the port, or 0.
    int bind(std::string& error);
    // Serves until `stop()`; call after `bind`.
    void run();
    // Any thread: see HttpServer::stop.
    void stop();

    // The answers themselves, without the transport.
    HttpAnswer answer(const HttpRequest& request);
    HttpAnswer answerProtocol(const HttpRequest& request);
    HttpAnswer answerSetting(const std::string& lastUpdate) const;
    HttpAnswer answerRanking(const HttpRequest& request);
    HttpAnswer answerPicture(const std::string& fbId) const;

    // What every player but `userId` itself sees in place of `userId`: 20
    // digits, so it can never be read back as a player id (at most 19).
    std::string opaqueId(std::int64_t userId) const;

    RankingStore& store() { return *_store; }
    const BackendConfig& config() const { return _config; }

private:
    bool loadSettings(std::string& error);

    BackendConfig _config;
    std::unique_ptr<RankingStore> _store;
    std::unique_ptr<HttpServer> _http;
    std::unique_ptr<WebFiles> _webFiles;  // null without a web directory
    std::string _settingsReply;           // body offered to older games; empty: none
    std::string _settingsLastUpdate;      // its "setting" "lastUpdate"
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
