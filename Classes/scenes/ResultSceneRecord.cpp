// ResultScene saving: the outcome into the save store, the score upload and
// its answer.
#include "scenes/ResultScene.h"

#include "base/Log.h"
#include "data/GameOutcome.h"
#include "data/LineData.h"
#include "data/Progress.h"
#include "data/SaveStore.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "network/BackendReply.h"
#include "network/BackendRequest.h"

// The flag goes up before the store is touched. Progress::recordOutcome also answers with the
// stage that follows; a null there makes goOn show the station's total instead and rules out the
// quiz.
void ResultScene::recordResult()
{
    isRecorded = true;

    // The cast cuts the delay to whole seconds, so 12.9 is recorded as 12, while the board counts
    // up to the uncut value.
    nextLine = Progress::recordOutcome(line, {emblems, static_cast<int>(delay), percent, satisfaction, coins});
}

void ResultScene::uploadScore()
{
    RankingRequest request = BackendRequest::currentRankingRequest();
    // The same five figures as in recordResult, with the delay cut the same way, so store and
    // upload agree.
    request.log = RankingRequest::Log{line->stationId, emblems, static_cast<int>(delay), percent, satisfaction, coins};
    engine::HttpRequest* upload = engine::HttpRequest::create();
    upload->setUrl(BackendRequest::rankingUrl(request));
    upload->setTag("score upload");
    upload->setResponseCallback(this, engine::httpSelector(&ResultScene::onLoaded));
    engine::HttpClient::getInstance()->send(upload);
}

void ResultScene::onLoaded(engine::Ref* sender, engine::HttpResponse* response)
{
    // The board may be gone by now; only the request still holds it then.
    const bool isShown = !isLeaving && getParent() != nullptr;
    // Checked before the body and the code are read from it.
    if (!response) return;
    const std::string body = response->getResponseText();
    if (!BackendReply::isUsable(isShown, static_cast<int>(response->getResponseCode()), body)) {
        if (isShown) engine::log("ResultScene: score upload answered %ld, nothing kept", response->getResponseCode());
        return;
    }
    // The store is flushed just when the reply gave an id to keep; otherwise the stored id is left
    // as it was.
    if (BackendReply::saveUserId(body)) {
        SaveStore::flushSaveData();
    } else {
        engine::log("ResultScene: the score reply carries no plain userID; the stored one stays");
    }
}
