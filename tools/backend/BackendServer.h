// BackendServer: the HTTP side of dwell-backend. Answers the game's remote
// settings request and its ranking requests (score uploads and ranking
// fetches) on top of a RankingStore it owns, and the remote settings reply it
// loads once at start. Requests are GETs with everything in the query; a
// ranking request whose key does not match the shared salt is refused with
// {"code":"0"}, which the game ignores.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "BackendConfig.h"
#include "RankingStore.h"

namespace backend {

struct BackendReply {
    int status = 200;
    std::string body;
};

class BackendServer {
public:
    explicit BackendServer(BackendConfig config);

    // Opens the database and reads the settings and friends files the config names.
    bool init(std::string& error);
    // Binds the configured address; port 0 takes a free one. Returns the port, or 0.
    int bind(std::string& error);
    // Serves until `stop()`; call after `bind`.
    bool run();
    void stop();

    // The answers themselves, without the transport.
    BackendReply answerSetting(const std::string& lastUpdate) const;
    BackendReply answerRanking(const httplib::Params& query);

    RankingStore& store() { return _store; }
    const BackendConfig& config() const { return _config; }

private:
    void addRoutes();

    BackendConfig _config;
    RankingStore _store;
    std::string _settingsReply;       // body offered to older games; empty: none
    std::string _settingsLastUpdate;  // its "setting" "lastUpdate"
    httplib::Server _http;
};

// "lastUpdate" values compare as numbers when both are digits, else as texts
// (so both a serial number and an ISO date work). An empty offer is never
// newer; any other offer is newer than an empty request.
bool isNewerUpdate(const std::string& offered, const std::string& requested);

}  // namespace backend
