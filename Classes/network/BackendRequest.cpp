/*
 * Builds the addresses for the ranking, settings and picture requests. The current* functions read
 * the live game, the settings and the save store; the other functions work from their arguments
 * alone. rankingUrl draws on most of them: scoreList and logText make the text parts, key hashes
 * those same parts with the salt, and percentEncode prepares the name. Facebook and user ids pass
 * BackendReply's check on the way into an address.
 */
#include "network/BackendRequest.h"

#include <algorithm>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Md5.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/GameSettings.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StationData.h"
#include "network/BackendReply.h"
#include "network/FacebookApi.h"

RankingRequest BackendRequest::currentRankingRequest()
{
    DataManager* data = DataManager::getInstance();
    RankingRequest request;
    request.baseUrl = GameSettings::getString("backend_url");
    request.salt = GameSettings::getString("salt");
    request.emblemTotal = data->getCoin();
    request.money = SaveStore::getMoney();
    // Taken as stored; rankingUrl does the check and puts "0" in place of an id that is missing or
    // not plain.
    request.userId = SaveStore::getSaveData(SaveKey::userId);

    // Catalogue order: groups by ascending lineId, stages by descending stationId.
    std::vector<StationData*> stations;
    // With no station list the stage emblems stay empty, and the request carries an empty score.
    if (data->getStationList()) {
        for (engine::Ref* station : *data->getStationList())
            stations.push_back(static_cast<StationData*>(station));
    }
    // Sorts a local list of pointers, so DataManager keeps its own order; being stable, it leaves
    // groups with equal lineId as they were listed.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const StationData* a, const StationData* b) { return a->lineId < b->lineId; });
    for (const StationData* station : stations) {
        std::vector<const LineData*> lines;
        for (engine::Ref* line : *station->lines) lines.push_back(static_cast<const LineData*>(line));
        // Descending within the group: stages 1, 2, 3 come out as 3, 2, 1. scoreList keeps this
        // order and its text is hashed, so another order would give another key.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const LineData* a, const LineData* b) { return a->stationId > b->stationId; });
        for (const LineData* line : lines) request.stageEmblems.emplace_back(line->stationId, line->emblems);
    }

    request.isFacebookOpen = FacebookApi::isFacebookLoggedIn();
    if (request.isFacebookOpen) request.accessToken = FacebookApi::accessToken();
    request.fbId = SaveStore::getSaveData(SaveKey::fbId);
    request.fbName = SaveStore::getSaveData(SaveKey::fbName);
    request.userName = SaveStore::getSaveData(SaveKey::userName);
    return request;
}

std::string BackendRequest::currentSettingUrl()
{
    engine::Dictionary* bundle = GlobalSetting::globalSetting();
    auto* setting = bundle ? bundle->objectForKey<engine::Dictionary>("setting") : nullptr;
    // Without a bundle or a "setting" section the date is empty and the address ends in
    // "&lastupdate=".
    const std::string lastUpdate = setting ? setting->valueForKey("lastUpdate")->getText() : "";
    return settingUrl(GameSettings::getString("backend_url"), lastUpdate);
}

std::string BackendRequest::settingUrl(const std::string& baseUrl, const std::string& lastUpdate)
{
    return baseUrl + "qor_api/setting.php" + "?n=0" + "&lastupdate=" + lastUpdate;
}

std::string BackendRequest::currentPictureUrl(const std::string& fbId)
{
    return pictureUrl(GameSettings::getString("picture_url"), fbId);
}

std::string BackendRequest::pictureUrl(const std::string& addressFormat, const std::string& fbId)
{
    if (!BackendReply::isPlainIdentifier(fbId)) return "";
    std::string url = addressFormat;
    // A plain text search rather than a format call, so other percent signs in the address stay as
    // they are. An address without "%s" comes back unchanged.
    const auto at = url.find("%s");
    if (at != std::string::npos) url.replace(at, 2, fbId);
    return url;
}

std::string BackendRequest::scoreList(const std::vector<std::pair<int, int>>& stageEmblems)
{
    std::string list;
    // The pairs (12,3), (11,0), (10,5) give "12,3;10,5;": a stage without emblems is left out, and
    // the last entry keeps its semicolon too.
    for (const auto& [stationId, emblems] : stageEmblems) {
        if (emblems > 0) list += std::to_string(stationId) + "," + std::to_string(emblems) + ";";
    }
    return list;
}

std::string BackendRequest::logText(const RankingRequest::Log& log)
{
    return std::to_string(log.stationId) + "," + std::to_string(log.emblems) + "," +
           std::to_string(log.delay) + "," + std::to_string(log.percent) + "," +
           std::to_string(log.satisfaction) + "," + std::to_string(log.coins);
}

std::string BackendRequest::key(const std::string& emblemTotal, const std::string& money,
                                const std::string& userId, const std::string& scores, const std::string& log,
                                const std::string& salt)
{
    // The parts are joined with no separator, so their order is part of the result: moving one
    // changes the hash.
    return engine::md5Hex(emblemTotal + money + userId + scores + log + salt);
}

std::string BackendRequest::rankingUrl(const RankingRequest& request)
{
    const std::string emblemTotal = std::to_string(request.emblemTotal);
    const std::string money = std::to_string(request.money);
    const std::string plainUserId = BackendReply::plainIdentifier(request.userId);
    // The "0" is settled before hashing, so the query and the key carry the same user id.
    const std::string userId = plainUserId.empty() ? "0" : plainUserId;
    const std::string scores = scoreList(request.stageEmblems);
    // Without a log the empty text adds nothing to the hash, matching a query that has no log
    // parameter.
    const std::string log = request.log ? logText(*request.log) : "";

    std::string url = request.baseUrl + "qor_api/ranking.php";
    url += "?emblem=" + emblemTotal;
    url += "&coin=" + money;
    url += "&userID=" + userId;
    url += "&score=" + scores;
    if (request.log) url += "&log=" + log;
    url += "&key=" + key(emblemTotal, money, userId, scores, log, request.salt);
    if (request.isFacebookOpen) {
        url += "&accessToken=" + request.accessToken;
        url += "&fbID=" + BackendReply::plainIdentifier(request.fbId);
        // A name is free text; an unescaped "&" or space in it would cut the query short or break
        // it.
        url += "&name=" + percentEncode(request.fbName);
    } else {
        url += "&name=" + percentEncode(request.userName);
    }
    return url;
}

std::string BackendRequest::percentEncode(const std::string& text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Three characters for each byte is the longest result possible, so the string need not grow
    // inside the loop.
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        // Plain char may be signed; a byte from 128 up would then be negative and index outside
        // the hex table.
        const auto byte = static_cast<unsigned char>(c);
        const bool isKept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
        if (isKept) {
            encoded += c;
        } else {
            encoded += '%';
            // High half first: a space is byte 32, which gives 2 and 0, so "%20". A letter of two
            // UTF-8 bytes becomes two such groups.
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return encoded;
}
