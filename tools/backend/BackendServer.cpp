#include "BackendServer.h"

#include <openssl/crypto.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/Md5.h"
#include "base/PlainName.h"

namespace backend {

namespace {

constexpr const char* kRefused = R"({"code":"0"})";
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxFbIdBytes = 64;
constexpr std::size_t kMaxStages = 1024;
// Nothing the game sends has a body; anything bigger than this is not the game.
constexpr std::size_t kMaxBodyBytes = 1024;

bool parseInt(std::string_view text, int& out)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// "stationId,emblems;" repeated, as the game writes its score list.
bool parseScores(std::string_view text, std::vector<std::pair<int, int>>& out)
{
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        if (semicolon == std::string_view::npos || out.size() >= kMaxStages) return false;
        const std::string_view entry = text.substr(0, semicolon);
        const auto comma = entry.find(',');
        int stationId = 0, emblems = 0;
        if (comma == std::string_view::npos || !parseInt(entry.substr(0, comma), stationId) ||
            !parseInt(entry.substr(comma + 1), emblems)) {
            return false;
        }
        out.emplace_back(stationId, emblems);
        text.remove_prefix(semicolon + 1);
    }
    return true;
}

bool parseLog(std::string_view text, GameLog& log)
{
    int* fields[] = {&log.stationId, &log.emblems, &log.delay, &log.percent, &log.satisfaction, &log.coins};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto comma = text.find(',');
        const bool isLast = i + 1 == std::size(fields);
        if (isLast != (comma == std::string_view::npos)) return false;
        if (!parseInt(text.substr(0, comma), *fields[i])) return false;
        if (!isLast) text.remove_prefix(comma + 1);
    }
    return true;
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string boundedText(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string paramOf(const httplib::Params& query, const char* name)
{
    const auto found = query.find(name);
    return found == query.end() ? std::string() : found->second;
}

bool isAllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

nlohmann::ordered_json rowsJson(const std::vector<RankRow>& rows)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RankRow& row : rows) {
        list.push_back({{"name", row.name},
                        {"userID", std::to_string(row.userId)},
                        {"emblem", std::to_string(row.emblem)},
                        {"coin", std::to_string(row.coin)},
                        {"fbID", row.fbId}});
    }
    return list;
}

}  // namespace

bool isNewerUpdate(const std::string& offered, const std::string& requested)
{
    if (offered.empty()) return false;
    if (requested.empty()) return true;
    if (isAllDigits(offered) && isAllDigits(requested)) {
        const auto significant = [](const std::string& digits) {
            const auto first = digits.find_first_not_of('0');
            return first == std::string::npos ? std::string() : digits.substr(first);
        };
        const std::string a = significant(offered), b = significant(requested);
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    }
    return offered > requested;
}

BackendServer::BackendServer(BackendConfig config) : _config(std::move(config)) {}

bool BackendServer::init(std::string& error)
{
    if (_config.salt.empty()) {
        error = "no salt configured (set salt in the config file or DWELL_SALT)";
        return false;
    }
    if (!_store.open(_config.databasePath, error)) return false;
    if (!_config.friendsPath.empty() && !_store.loadFriends(_config.friendsPath, error)) return false;
    if (!_config.settingsPath.empty()) {
        std::ifstream in(_config.settingsPath, std::ios::binary);
        if (!in) {
            error = "cannot read settings file " + _config.settingsPath;
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const auto settings = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        if (!settings.is_object() || !settings.contains("setting") || !settings["setting"].is_object()) {
            error = _config.settingsPath + ": expected a JSON object with a \"setting\" object";
            return false;
        }
        const auto& lastUpdate = settings["setting"]["lastUpdate"];
        if (lastUpdate.is_string()) {
            _settingsLastUpdate = lastUpdate.get<std::string>();
        } else if (lastUpdate.is_number_integer()) {
            _settingsLastUpdate = std::to_string(lastUpdate.get<long long>());
        } else {
            error = _config.settingsPath + ": \"setting\" needs a \"lastUpdate\" text";
            return false;
        }
        _settingsReply = settings.dump();
    }
    addRoutes();
    return true;
}

void BackendServer::addRoutes()
{
    const int threads = _config.threads;
    _http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    _http.set_payload_max_length(kMaxBodyBytes);
    _http.set_keep_alive_max_count(1000);
    _http.set_tcp_nodelay(true);
    _http.Get("/qor_api/setting.php", [this](const httplib::Request& request, httplib::Response& response) {
        const BackendReply reply = answerSetting(request.get_param_value("lastupdate"));
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
    });
    _http.Get("/qor_api/ranking.php", [this](const httplib::Request& request, httplib::Response& response) {
        const BackendReply reply = answerRanking(request.params);
        response.status = reply.status;
        response.set_content(reply.body, "application/json");
    });
}

int BackendServer::bind(std::string& error)
{
    const int port = _config.port == 0 ? _http.bind_to_any_port(_config.host)
                                       : (_http.bind_to_port(_config.host, _config.port) ? _config.port : -1);
    if (port <= 0) {
        error = "cannot listen on " + _config.host + ":" + std::to_string(_config.port);
        return 0;
    }
    return port;
}

bool BackendServer::run()
{
    return _http.listen_after_bind();
}

void BackendServer::stop()
{
    _http.stop();
}

BackendReply BackendServer::answerSetting(const std::string& lastUpdate) const
{
    if (!isNewerUpdate(_settingsLastUpdate, lastUpdate)) return {200, ""};
    return {200, _settingsReply};
}

BackendReply BackendServer::answerRanking(const httplib::Params& query)
{
    for (const char* required : {"emblem", "coin", "userID", "score", "key"}) {
        if (query.find(required) == query.end()) return {200, kRefused};
    }
    const std::string emblem = paramOf(query, "emblem");
    const std::string coin = paramOf(query, "coin");
    const std::string userId = paramOf(query, "userID");
    const std::string score = paramOf(query, "score");
    const std::string log = paramOf(query, "log");
    const std::string key = paramOf(query, "key");

    // The key covers the values as the game wrote them; none of them is ever
    // percent-encoded, so the decoded query holds the very same text.
    const std::string expected = engine::md5Hex(emblem + coin + userId + score + log + _config.salt);
    if (key.size() != expected.size() || CRYPTO_memcmp(key.data(), expected.data(), expected.size()) != 0) {
        std::fprintf(stderr, "dwell-backend: refused ranking request: key does not match\n");
        return {200, kRefused};
    }

    PlayerReport report;
    int id = 0;
    GameLog gameLog;
    if (!parseInt(emblem, report.emblem) || !parseInt(coin, report.coin) || !parseInt(userId, id) || id < 0 ||
        !parseScores(score, report.stageEmblems) || (query.count("log") && !parseLog(log, gameLog))) {
        std::fprintf(
            stderr, "dwell-backend: refused ranking request: malformed emblem, coin, userID, score or log\n");
        return {200, kRefused};
    }
    report.userId = id;
    if (query.count("log")) report.log = gameLog;
    report.name = boundedText(paramOf(query, "name"), kMaxNameBytes);
    const std::string fbId = paramOf(query, "fbID");
    if (fbId.size() <= kMaxFbIdBytes && engine::isPlainName(fbId)) report.fbId = fbId;

    const std::int64_t storedId = _store.record(report);
    if (storedId == 0) {
        std::fprintf(stderr, "dwell-backend: cannot store ranking request of player %d\n", id);
        return {500, kRefused};
    }
    const Rankings rankings = _store.rankings(report.fbId, _config.rankingSize);
    nlohmann::ordered_json reply;
    reply["userID"] = std::to_string(storedId);
    reply["alleRank"] = rowsJson(rankings.byEmblem);
    reply["allcRank"] = rowsJson(rankings.byCoin);
    reply["feRank"] = rowsJson(rankings.friendsByEmblem);
    reply["fcRank"] = rowsJson(rankings.friendsByCoin);
    // Names are the players' own bytes; a broken UTF-8 sequence becomes U+FFFD
    // instead of failing the whole reply.
    return {200, reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

}  // namespace backend
