// RankingRequest: the plain values a score upload or a ranking fetch is built
// from. Callers fill it from the catalogue, the save store, the settings and
// the Facebook session; BackendRequest turns it into the request address.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RankingRequest {
    // One finished game, sent with a score upload only.
    struct Log {
        int stationId = 0;
        int emblems = 0;
        int delay = 0;
        int percent = 0;
        int satisfaction = 0;
        int coins = 0;
    };

    std::string baseUrl;  // setting "backend_url", with its trailing "/"
    std::string salt;     // setting "salt"
    int emblemTotal = 0;  // DataManager::getCoin
    int money = 0;        // SaveStore::getMoney
    std::string userId;   // save text "userID"; empty for a player the backend has not seen
    // (stationId, emblems) of every stage in catalogue order; stages without
    // emblems are left out of the request.
    std::vector<std::pair<int, int>> stageEmblems;
    std::optional<Log> log;

    bool isFacebookOpen = false;  // FacebookApi::isFacebookLoggedIn
    std::string accessToken;      // FacebookApi::accessToken, only when open
    std::string fbId;             // save text "fbID_me"
    std::string fbName;           // save text "fbName_me"
    std::string userName;         // save text "UserName"
};
