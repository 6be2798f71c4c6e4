// BackendRequest: the addresses of the requests the game sends to its backend,
// built from plain values so that they can be checked character by character.
// Every request is a GET of the base address followed by a path and a query.
// The current* functions gather those values from the game (main thread).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "network/RankingRequest.h"

class BackendRequest {
public:
    // The player's ranking request as the game stands now: emblem total, money
    // and stage emblems (catalogue order) from DataManager; "userID",
    // "fbID_me", "fbName_me" and "UserName" from the save store; the Facebook
    // session (and only when it is open, its token) from the host; the base
    // address and the salt from the settings. An upload adds its log.
    static RankingRequest currentRankingRequest();
    // settingUrl for the settings bundle's "setting" "lastUpdate".
    static std::string currentSettingUrl();

    // "qor_api/setting.php?n=0&lastupdate=" + the bundle's "lastUpdate".
    static std::string settingUrl(const std::string& baseUrl, const std::string& lastUpdate);

    // pictureUrl with the setting "picture_url".
    static std::string currentPictureUrl(const std::string& fbId);
    // The social network's profile picture of `fbId`: the first "%s" of
    // `addressFormat` replaced by the id. The id comes from a reply or the
    // host and names the cached copy too, so one that is not a plain
    // identifier gives empty text: no picture.
    static std::string pictureUrl(const std::string& addressFormat, const std::string& fbId);

    // "qor_api/ranking.php" with emblem, coin, userID, score, log (uploads
    // only), key, then the Facebook part or the plain name. An id that is not
    // a plain identifier goes out as absent: userID "0", fbID empty.
    static std::string rankingUrl(const RankingRequest& request);

    // "%d,%d;" for each stage with emblems above 0, in the order given.
    static std::string scoreList(const std::vector<std::pair<int, int>>& stageEmblems);
    // "%d,%d,%d,%d,%d,%d": station, emblems, delay, percent, satisfaction, coins.
    static std::string logText(const RankingRequest::Log& log);
    // MD5 of emblem total, money, user id, score list, log text and salt, joined.
    static std::string key(const std::string& emblemTotal, const std::string& money,
                           const std::string& userId, const std::string& scores, const std::string& log,
                           const std::string& salt);

    // Keeps letters, digits, "-", ".", "_", "~"; every other byte becomes "%XX".
    static std::string percentEncode(const std::string& text);
};
