// ResultScene saving: the outcome into the save store, the score upload and
// its answer.
#include "scenes/ResultScene.h"

#include "base/Log.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/SaveKey.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "network/BackendReply.h"
#include "network/BackendRequest.h"

namespace {

// Read back as "never saved": a first clear keeps its delay whatever it is.
constexpr int kNoTime = -99;

}  // namespace

// Works out the outcome and sets nextLine, which the go-on button later follows. A failed game
// stores no clear, emblems or time, but its coins are still handed over.
void ResultScene::recordResult()
{
    isRecorded = true;

    DataManager* data = DataManager::getInstance();
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    const int stationId = line->stationId;
    if (emblems < 1) {
        // Going on after a failure leads back to the same stage, and no further stage is unlocked.
        nextLine = line;
    } else {
        data->setSaveData(SaveKey::format(SaveKey::lineClear, stationId), "1");
        // Only the improvement is paid out: with 1 emblem held and 3 earned, setCoin gets 2 and 3
        // is kept; a later game with 2 changes nothing. The difference must be taken before
        // line->emblems is overwritten.
        if (emblems > line->emblems) {
            data->setCoin(emblems - line->emblems);
            line->emblems = emblems;
            store->setIntegerForKey(SaveKey::format(SaveKey::lineEmblem, stationId), emblems);
        }
        const std::string timeKey = SaveKey::format(SaveKey::lineTime, stationId);
        const int wholeDelay = static_cast<int>(delay);
        // A smaller delay is better. The store is asked as well because bestTime alone cannot
        // reveal a first clear: if it stood at 0, a first delay of 40 would not beat it.
        if (wholeDelay < line->bestTime || store->getIntegerForKey(timeKey, kNoTime) == kNoTime) {
            line->bestTime = wholeDelay;
            store->setIntegerForKey(timeKey, wholeDelay);
        }
        line->locked = false;
        // When no stage follows, nextLine stays null and goOn shows the route's total. The locked
        // flags are changed on the stage objects only; the store gets the clear entry above.
        nextLine = data->getNextLine(line);
        if (nextLine) nextLine->locked = false;
    }
    if (coins > 0) data->setMoney(coins);
    data->flushSaveData();
}

void ResultScene::uploadScore()
{
    RankingRequest request = BackendRequest::currentRankingRequest();
    request.log = RankingRequest::Log{line->stationId, emblems, static_cast<int>(delay), percent, satisfaction, coins};
    engine::HttpRequest* upload = engine::HttpRequest::create();
    upload->setUrl(BackendRequest::rankingUrl(request));
    upload->setTag("score upload");
    // The answer comes back later through onLoaded, possibly after the player has left the board.
    upload->setResponseCallback(this, engine::httpSelector(&ResultScene::onLoaded));
    engine::HttpClient::getInstance()->send(upload);
}

void ResultScene::onLoaded(engine::Ref* sender, engine::HttpResponse* response)
{
    // The board may be gone by now; only the request still holds it then.
    const bool isShown = !isLeaving && getParent() != nullptr;
    if (!response) return;
    const std::string body = response->getResponseText();
    // Whether the board is still shown is part of the test, so a late answer is dropped, and
    // without a log line.
    if (!BackendReply::isUsable(isShown, static_cast<int>(response->getResponseCode()), body)) {
        if (isShown) engine::log("ResultScene: score upload answered %ld, nothing kept", response->getResponseCode());
        return;
    }
    // The flush follows only when an id was really taken from the reply.
    if (BackendReply::saveUserId(body)) {
        DataManager::getInstance()->flushSaveData();
    } else {
        engine::log("ResultScene: the score reply carries no plain userID; the stored one stays");
    }
}
