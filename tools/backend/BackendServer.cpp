#include "BackendServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "AvatarPicture.h"
#include "CrossOrigin.h"
#include "base/Log.h"
#include "base/Md5.h"
#include "base/PlainName.h"

namespace backend {

namespace {

constexpr const char* kRefused = R"({"code":"0"})";
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxFbIdBytes = 64;
constexpr int kMaxStageEmblems = 3;
// The game limits satisfaction to 120, but a staff member who finishes adds 20 at once and the
// limit comes back only at the next adjustment: a game can end at up to 140.
constexpr int kMaxSatisfaction = 140;

// from_chars stops at the first character that does not fit, so comparing `stop` with the end
// rejects trailing text such as "12x". A number too large for the type is an error and does not
// wrap round, which answerRanking relies on to turn away opaque ids.
template <typename Number>
bool parseNumber(std::string_view text, Number& out)
{
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// "stationId,emblems;" repeated, as the game writes its score list.
bool parseScores(std::string_view text, std::size_t maxStages, std::vector<std::pair<int, int>>& out)
{
    // "3,2;7,1;" yields (3,2) and (7,1). The final semicolon is required, so "3,2" alone fails,
    // while an empty text is a valid empty list. The limit is tested before each entry: maxStages
    // entries pass, one more is refused.
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        if (semicolon == std::string_view::npos || out.size() >= maxStages) return false;
        const std::string_view entry = text.substr(0, semicolon);
        const auto comma = entry.find(',');
        int stationId = 0, emblems = 0;
        if (comma == std::string_view::npos || !parseNumber(entry.substr(0, comma), stationId) ||
            !parseNumber(entry.substr(comma + 1), emblems)) {
            return false;
        }
        out.emplace_back(stationId, emblems);
        text.remove_prefix(semicolon + 1);
    }
    return true;
}

// Reads exactly six whole numbers. The order of `fields` is the order in the text, so it must not
// be rearranged.
bool parseLog(std::string_view text, GameLog& log)
{
    int* fields[] = {&log.stationId, &log.emblems, &log.delay, &log.percent, &log.satisfaction, &log.coins};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto comma = text.find(',');
        const bool isLast = i + 1 == std::size(fields);
        // A comma has to follow each field but the last: a missing one means too few values, one
        // after the sixth too many.
        if (isLast != (comma == std::string_view::npos)) return false;
        if (!parseNumber(text.substr(0, comma), *fields[i])) return false;
        if (!isLast) text.remove_prefix(comma + 1);
    }
    return true;
}

// Values no game can send, by the catalogue's ranges: a stage the game does
// not have (its stages are 1 to `stageCount`), a stage sent twice, negative
// counts, more than three emblems a stage, stage emblems adding up past the
// emblem total (which is the sum of what the stages earned) or an emblem
// total beyond what all stages hold, a negative delay, a percentage past 100
// and a satisfaction outside 0 to 140.
bool isPlayable(const PlayerReport& report, int stageCount)
{
    if (report.emblem < 0 || report.emblem > kMaxStageEmblems * stageCount || report.coin < 0) return false;
    const auto isStage = [stageCount](int stationId) { return stationId >= 1 && stationId <= stageCount; };
    std::vector<bool> isSent(static_cast<std::size_t>(stageCount) + 1, false);
    int stageTotal = 0;
    for (const auto& [stationId, emblems] : report.stageEmblems) {
        if (!isStage(stationId) || isSent[stationId] || emblems < 0 || emblems > kMaxStageEmblems)
            return false;
        isSent[stationId] = true;
        stageTotal += emblems;
    }
    if (stageTotal > report.emblem) return false;
    if (!report.log) return true;
    const GameLog& log = *report.log;
    return isStage(log.stationId) && log.emblems >= 0 && log.emblems <= kMaxStageEmblems && log.delay >= 0 &&
           log.percent >= 0 && log.percent <= 100 && log.satisfaction >= 0 &&
           log.satisfaction <= kMaxSatisfaction && log.coins >= 0;
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string boundedText(const std::string& text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    // text[end] is the first byte to be dropped. While it is a continuation byte the cut would
    // fall inside a character, so it moves back to the lead byte: with a limit of 64 and a
    // two-byte character at 63 and 64, 63 bytes remain.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool isAllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// The length of the valid UTF-8 sequence at `text[i]`, or 0 when it is broken.
std::size_t utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // The range narrows for four lead bytes: E0 and F0 exclude overlong forms, ED the surrogates,
    // and F4 anything above U+10FFFF. C0, C1, continuation bytes and F5 upwards never start a
    // valid sequence and end in the last branch.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// A JSON string of `text`. Names are the players' own bytes: a broken UTF-8
// sequence becomes U+FFFD instead of breaking the whole reply.
void appendJsonText(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            // Only one byte is skipped, so a valid character right after the broken byte survives.
            // A name ending in the bytes E2 82 gets two U+FFFD.
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

// Whether `text` is valid UTF-8 without a NUL: a name either store keeps
// and shows as it was sent.
bool isStorableText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

HttpAnswer refused(const char* why, int status = 200)
{
    engine::log("dwell-backend: refused ranking request: %s", why);
    return {status, kRefused};
}

}  // namespace

// Decides whether the configured settings are sent. Without any, `offered` is empty and the answer
// is no; a game that names no update gets whatever there is. Equal values are not newer.
bool isNewerUpdate(const std::string& offered, const std::string& requested)
{
    if (offered.empty()) return false;
    if (requested.empty()) return true;
    if (isAllDigits(offered) && isAllDigits(requested)) {
        const auto significant = [](const std::string& digits) {
            const auto first = digits.find_first_not_of('0');
            return first == std::string::npos ? std::string() : digits.substr(first);
        };
        // Compares numbers of any length without converting them, so nothing can overflow. Without
        // leading zeros the longer text is the larger number, and at equal length text order is
        // number order: "10" beats "9", which plain text order would reverse.
        const std::string a = significant(offered), b = significant(requested);
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    }
    return offered > requested;
}

BackendServer::BackendServer(BackendConfig config)
    : _config(std::move(config)), _writeLimiter(_config.writeLimit), _newPlayerLimiter(_config.newPlayerLimit)
{
}

BackendServer::~BackendServer()
{
    waitForDatabaseWork();
    // The store's writer drops an answered write's callback, which holds the
    // request's connection, only after its batch and any sync that follows:
    // it is joined before the HTTP server goes, which an ending connection reaches.
    _store.reset();
    _work.reset();
    _http.reset();
    if (_accessLog && _accessLog != stdout) std::fclose(_accessLog);
}

bool BackendServer::init(std::string& error)
{
    if (_config.salt.empty()) {
        error = "no salt configured (set salt in the config file or DWELL_SALT)";
        return false;
    }
    if (!loadSettings(error)) return false;
    if (!_config.webDir.empty()) {
        _webFiles = std::make_unique<WebFiles>();
        if (!_webFiles->init(_config.webDir, error)) return false;
    }
    HttpServerOptions options;
    options.host = _config.host;
    options.port = _config.port;
    options.threads = _config.threads;
    options.backlog = _config.backlog;
    options.maxConnections = _config.maxConnections;
    options.readTimeout = std::chrono::seconds(_config.readTimeoutSeconds);
    options.idleTimeout = std::chrono::seconds(_config.idleTimeoutSeconds);
    _http = std::make_unique<HttpServer>(options,
                                         [this](const HttpRequest& request, HttpServer::Respond respond) {
                                             answer(request, std::move(respond));
                                         });
    // The port first: a start that cannot listen leaves no new file behind.
    _port = _http->bind(error);
    if (_port == 0) return false;
    _store = RankingStore::open(_config.databasePath, _config.threads, error);
    if (!_store) return false;
    _rowIdKey = _store->rowIdKey();
    if (!_config.friendsPath.empty() && !_store->loadFriends(_config.friendsPath, error)) return false;
    if (_config.accessLogPath == "-") {
        _accessLog = stdout;
    } else if (!_config.accessLogPath.empty()) {
        _accessLog = std::fopen(_config.accessLogPath.c_str(), "a");
        if (!_accessLog) {
            error = "cannot open access log " + _config.accessLogPath;
            return false;
        }
    }
    _http->setAccessLog(_accessLog);
    _work = std::make_unique<WorkerPool>(_config.threads);
    return true;
}

bool BackendServer::loadSettings(std::string& error)
{
    // _settingsLastUpdate then stays empty, so isNewerUpdate() turns down every request.
    if (_config.settingsPath.empty()) return true;
    const std::string& path = _config.settingsPath;
    std::string text;
    if (!readFile(path, text)) {
        error = "cannot read settings file " + path;
        return false;
    }
    // With exceptions off, a syntax error gives a discarded value, which the is_object test
    // rejects along with arrays and plain values.
    const auto settings = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!settings.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    const auto setting = settings.find("setting");
    if (setting == settings.end()) {
        error = path + ": missing key \"setting\"";
        return false;
    }
    if (!setting->is_object()) {
        error = path + ": \"setting\" is not an object";
        return false;
    }
    // The game replaces its bundle's sections with these objects whole.
    const auto quiz = settings.find("quiz");
    if (quiz != settings.end() && !quiz->is_object()) {
        error = path + ": \"quiz\" is not an object";
        return false;
    }
    const auto lastUpdate = setting->find("lastUpdate");
    if (lastUpdate == setting->end()) {
        error = path + ": \"setting\" has no key \"lastUpdate\"";
        return false;
    }
    if (lastUpdate->is_string()) {
        _settingsLastUpdate = lastUpdate->get<std::string>();
    } else if (lastUpdate->is_number_integer()) {
        _settingsLastUpdate = std::to_string(lastUpdate->get<long long>());
    } else {
        error = path + ": \"setting\" \"lastUpdate\" must be a text or a whole number";
        return false;
    }
    // Written once, without line breaks and with the keys in the file's order. The whole document
    // goes out, not just the two sections checked above.
    _settingsReply = settings.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return true;
}

void BackendServer::run()
{
    if (!_http) return;
    _http->run();
    waitForDatabaseWork();
}

void BackendServer::stop()
{
    if (_http) _http->stop();
}

void BackendServer::waitForDatabaseWork()
{
    std::unique_lock<std::mutex> lock(_pendingMutex);
    _pendingChanged.wait(lock, [this] { return _pending == 0; });
}

void BackendServer::answer(const HttpRequest& request, Respond respond)
{
    if (request.method == "OPTIONS") return respond(answerPreflight(request));
    // Every reply of the protocol may be read by a page of any origin.
    auto protocolRespond = [respond](HttpAnswer reply) {
        allowCrossOrigin(reply);
        respond(std::move(reply));
    };
    if (request.path == "/qor_api/ranking.php") return answerRanking(request, std::move(protocolRespond));
    HttpAnswer reply = answerProtocol(request);
    if (reply.status == 404 && _webFiles) return respond(_webFiles->answer(request));
    protocolRespond(std::move(reply));
}

HttpAnswer BackendServer::answerProtocol(const HttpRequest& request)
{
    if (request.path == "/qor_api/setting.php") return answerSetting(request.value("lastupdate"));
    // The game's default picture address: "/" + Facebook id + "/picture".
    const std::string suffix = "/picture";
    if (request.path.size() > suffix.size() + 1 &&
        request.path.compare(request.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return answerPicture(request.path.substr(1, request.path.size() - suffix.size() - 1));
    }
    return {404, "", "text/plain"};
}

HttpAnswer BackendServer::answerSetting(const std::string& lastUpdate) const
{
    // Status 200 with an empty body tells the game that nothing newer is offered.
    if (!isNewerUpdate(_settingsLastUpdate, lastUpdate)) return {200, ""};
    return {200, _settingsReply};
}

HttpAnswer BackendServer::answerPicture(const std::string& fbId) const
{
    if (fbId.size() > kMaxFbIdBytes || !engine::isPlainName(fbId)) return {404, "", "text/plain"};
    return {200, avatarPicture(fbId), "image/png"};
}

// Derives a stable public id from an HMAC-SHA256 of the decimal row id. The digest is computed
// outside the locks: two threads may work on the same id at once, but both get the same text and
// emplace keeps the first. Clearing the cache changes no id for the same reason.
std::string BackendServer::opaqueId(std::int64_t userId) const
{
    {
        // The inner block releases the shared lock before the exclusive one is requested below;
        // asking for it while still holding this one would deadlock.
        std::shared_lock<std::shared_mutex> lock(_opaqueMutex);
        const auto found = _opaqueIds.find(userId);
        if (found != _opaqueIds.end()) return found->second;
    }
    const std::string id = std::to_string(userId);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    HMAC(EVP_sha256(), _rowIdKey.data(), static_cast<int>(_rowIdKey.size()),
         reinterpret_cast<const unsigned char*>(id.data()), id.size(), digest, &digestSize);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | digest[i];
    const std::string digits = std::to_string(bits % 10000000000000000000ull);
    // Puts a 1 before 19 zero-padded digits: a remainder of 42 gives 1, then 17 zeros, then 42.
    // The result is at least 10^19, above the int64 limit of about 9.22 * 10^18, so parseNumber
    // fails when it comes back as a userID.
    std::string opaque = "1" + std::string(19 - digits.size(), '0') + digits;
    std::unique_lock<std::shared_mutex> lock(_opaqueMutex);
    // The top lists name the same few players over and over; a bound keeps
    // a long-running server from keeping every id it ever showed.
    if (_opaqueIds.size() >= 100000) _opaqueIds.clear();
    _opaqueIds.emplace(userId, opaque);
    return opaque;
}

std::optional<HttpAnswer> BackendServer::readRankingRequest(const HttpRequest& request, PlayerReport& report)
{
    for (const char* required : {"emblem", "coin", "userID", "score", "key"}) {
        if (!request.has(required)) return refused("a value is missing");
    }
    const std::string emblem = request.value("emblem");
    const std::string coin = request.value("coin");
    const std::string userId = request.value("userID");
    const std::string score = request.value("score");
    const std::string log = request.value("log");
    const std::string key = request.value("key");

    // The key covers the values as the game wrote them; none of them is ever
    // percent-encoded, so the decoded query holds the very same text.
    const std::string expected = engine::md5Hex(emblem + coin + userId + score + log + _config.salt);
    if (key.size() != expected.size() || CRYPTO_memcmp(key.data(), expected.data(), expected.size()) != 0) {
        return refused("key does not match");
    }

    GameLog gameLog;
    // A published opaque id has 20 digits and fails here: it names nobody.
    if (!parseNumber(emblem, report.emblem) || !parseNumber(coin, report.coin) ||
        !parseNumber(userId, report.userId) || report.userId < 0 ||
        !parseScores(score, static_cast<std::size_t>(_config.stageCount), report.stageEmblems) ||
        (request.has("log") && !parseLog(log, gameLog))) {
        return refused("malformed emblem, coin, userID, score or log");
    }
    if (request.has("log")) report.log = gameLog;
    if (!isPlayable(report, _config.stageCount)) return refused("values out of the game's range");
    const std::string name = request.value("name");
    // SQLite would keep such bytes as they came and PostgreSQL refuse them
    // (or cut the name at the NUL): both stores refuse them here alike.
    if (!isStorableText(name)) return refused("the name is not valid UTF-8 or holds a NUL", 400);
    report.name = boundedText(name, kMaxNameBytes);
    const std::string fbId = request.value("fbID");
    if (fbId.size() <= kMaxFbIdBytes && engine::isPlainName(fbId)) report.fbId = fbId;

    if (!_writeLimiter.take(request.clientAddress) ||
        (report.userId == 0 && !_newPlayerLimiter.take(request.clientAddress))) {
        return refused("too many requests from this address", 429);
    }
    return std::nullopt;
}

void BackendServer::answerRanking(const HttpRequest& request, Respond respond)
{
    PlayerReport report;
    if (std::optional<HttpAnswer> refusal = readRankingRequest(request, report)) return respond(*refusal);
    {
        std::lock_guard<std::mutex> lock(_pendingMutex);
        ++_pending;
    }
    // Off the network thread: the store may read, and the write waits for
    // the writer's next batch. The reply is built once the write is stored.
    auto finish = [this, respond = std::move(respond)](HttpAnswer answer) {
        respond(std::move(answer));
        std::lock_guard<std::mutex> lock(_pendingMutex);
        if (--_pending == 0) _pendingChanged.notify_all();
    };
    auto store = [this, finish = std::move(finish)](PlayerReport report) {
        const std::string fbId = report.fbId;
        _store->submit(std::move(report), [this, fbId, finish](std::int64_t storedId) {
            if (storedId == 0) return finish(HttpAnswer{500, kRefused});
            _work->post([this, fbId, storedId, finish] {
                finish(HttpAnswer{200, rankingReply(storedId, _store->rankings(fbId, _config.rankingSize))});
            });
        });
    };
    // A write that is only queued goes to the writer from here: one thread
    // fewer to wake.
    if (_store->isQueuedWrite(report)) return store(std::move(report));
    _work->post(
        [store = std::move(store), report = std::move(report)]() mutable { store(std::move(report)); });
}

std::string BackendServer::rankingReply(std::int64_t storedId, const Rankings& rankings) const
{
    // Written straight into the reply: a ranking reply is four lists of fifty
    // rows, and building a JSON tree of them cost more than the database.
    std::string body;
    body.reserve(12 * 1024);
    body += "{\"userID\":\"" + std::to_string(storedId) + "\"";
    const std::pair<const char*, const std::vector<RankRow>*> lists[] = {
        {"alleRank", &rankings.byEmblem},
        {"allcRank", &rankings.byCoin},
        {"feRank", &rankings.friendsByEmblem},
        {"fcRank", &rankings.friendsByCoin}};
    for (const auto& [listName, rows] : lists) {
        body += ",\"";
        body += listName;
        body += "\":[";
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const RankRow& row = (*rows)[i];
            body += i == 0 ? "{\"name\":" : ",{\"name\":";
            appendJsonText(body, row.name);
            body += ",\"userID\":\"";
            body += row.userId == storedId ? std::to_string(row.userId) : opaqueId(row.userId);
            body += "\",\"emblem\":\"" + std::to_string(row.emblem) + "\",\"coin\":\"" +
                    std::to_string(row.coin) + "\",\"fbID\":";
            appendJsonText(body, row.fbId);
            body += '}';
        }
        body += ']';
    }
    body += '}';
    return body;
}

}  // namespace backend
