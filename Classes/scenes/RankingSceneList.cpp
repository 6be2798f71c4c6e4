// The request, the reply read in memory, and the list of rows it gives.
#include <algorithm>

#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Format.h"
#include "base/JsonConversion.h"
#include "base/JsonReader.h"
#include "base/Log.h"
#include "base/PlainName.h"
#include "base/String.h"
#include "data/FileOperation.h"
#include "data/LocalizedString.h"
#include "data/SaveStore.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "network/BackendReply.h"
#include "network/BackendRequest.h"
#include "network/FacebookApi.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "scenes/RankingScene.h"

#include <algorithm>
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"
#include "ui/WebSprite.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"

namespace {

constexpr int rowsShown = 5;

// A player who never gave a name: "Player" and the end of their number,
// not the whole 19-digit id.
std::string namelessPlayer(const std::string& userId)
{
    const std::string tail = userId.size() > 4 ? userId.substr(userId.size() - 4) : userId;
    return LocalizedString("NAMELESS_PLAYER") + " " + tail;
}
// Design units between the picture frame and the score.
constexpr float nameColumnWidth = 106;

// Adds black text at half the height of the row box. The x is expected already scaled, and the
// label is returned so the caller can still shrink it.
engine::Label* addRowLabel(engine::Node* box, const std::string& text, float size, float x)
{
    engine::Label* label = engine::Label::create(text, "Arial", size);
    label->setColor({0, 0, 0});
    label->setPosition(x, box->getContentSize().height / 2);
    box->addChild(label);
    return label;
}

}  // namespace

// The array comes back autoreleased, so callers that keep it wrap it in retained. Passing isList
// lets them tell a missing list from one that is merely empty.
engine::Array* RankingScene::rowsOf(engine::Dictionary* reply, const std::string& key, bool* isList)
{
    engine::Array* rows = engine::Array::create();
    auto* list = reply ? reply->objectForKey<engine::Array>(key) : nullptr;
    if (isList) *isList = list != nullptr;
    if (!list) return rows;
    for (engine::Ref* row : *list) {
        // The limit counts rows kept, not entries read: of 120 entries with 10 that are not
        // dictionaries, the first 100 dictionaries are taken.
        if (rows->count() >= maxRows) break;
        // Entries of another type are dropped here so that getItemSprite can read fields from
        // every row it is given.
        if (dynamic_cast<engine::Dictionary*>(row)) rows->addObject(row);
    }
    return rows;
}

void RankingScene::sendRequest()
{
    if (_isRequestSent) return;
    // Set before sending and not cleared on failure, so one scene asks once at most.
    _isRequestSent = true;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(BackendRequest::rankingUrl(BackendRequest::currentRankingRequest()));
    request->setResponseCallback(this, engine::httpSelector(&RankingScene::onLoaded));
    engine::HttpClient::getInstance()->send(request);
}

// The reason goes to the log only; the player sees the fixed text prepared in init.
void RankingScene::showUnavailable(const char* why)
{
    engine::log("ranking: %s", why);
    _messageLabel->setVisible(true);
}

void RankingScene::onLoaded(engine::Ref*, engine::HttpResponse* response)
{
    // Only the request still holds a scene that has gone, or is on its way out.
    const bool isShown = isRunning() && !_isReversing;
    if (!isShown) return;
    const int status = response ? static_cast<int>(response->getResponseCode()) : 0;
    std::string body = response ? response->getResponseText() : "";
    if (!BackendReply::isUsable(isShown, status, body)) {
        showUnavailable(response && !response->getErrorText().empty() ? response->getErrorText().c_str()
                                                                       : "no usable reply");
        return;
    }
    // Read here, in memory: what is on screen never depends on the file below.
    if (!engine::JsonReader::parse(body, "the ranking reply").is_object()) {
        showUnavailable("the reply is not a JSON object");
        return;
    }
    engine::Dictionary* reply = engine::JsonConversion::getJsonDataFromString(body);
    if (!FileOperation::saveFile("ranking.txt", body.data(), body.size()))
        engine::log("ranking: the reply is shown but could not be kept");
    engine::releaseAndClear(_arrivedReply);
    _arrivedReply = engine::retained(reply);
    _arrivedBody = std::move(body);
    scheduleOnce(engine::selector(&RankingScene::reload2), 0.3f);
}

void RankingScene::reload2(float)
{
    if (!_arrivedReply) return;
    engine::releaseAndClear(_reply);
    _reply = _arrivedReply;
    _arrivedReply = nullptr;
    const std::string body = std::move(_arrivedBody);
    _arrivedBody.clear();

    const bool hasLists = takeRows();
    showWhyEmpty();
    // A reply the screen cannot show is no proof of who the player is.
    if (hasLists && BackendReply::saveUserId(body)) SaveStore::flushSaveData();

    const float s = designScale();
    const engine::Size listSize{273 * s, 175 * s};
    if (_listView) {
        _listView->reload();
        return;
    }
    // Entering the scene builds the cells; a reload now would build them
    // again and ask for every picture a second time while the first are on
    // their way.
    _listView = engine::ListView::create(listSize, this);
    _listView->setPosition((_outerBox->getContentSize().width - listSize.width) / 2 - s, 3 * s);
    _outerBox->addChild(_listView, 1);
}

bool RankingScene::takeRows()
{
    bool hasAll = false;
    bool hasFriends = false;
    engine::releaseAndClear(_allRows);
    engine::releaseAndClear(_friendRows);
    _allRows = engine::retained(rowsOf(_reply, _mode == 0 ? "alleRank" : "allcRank", &hasAll));
    _friendRows = engine::retained(rowsOf(_reply, _mode == 0 ? "feRank" : "fcRank", &hasFriends));
    engine::releaseAndClear(_rows);
    _rows = engine::retained(_listChoice == 1 ? _friendRows : _allRows);
    if (!hasAll || !hasFriends) {
        showUnavailable("the reply lacks a ranking list");
        return false;
    }
    _messageLabel->setVisible(false);
    return true;
}

void RankingScene::reload()
{
    if (!_listView) return;
    engine::releaseAndClear(_rows);
    _rows = engine::retained(_listChoice == 1 ? _friendRows : _allRows);
    engine::log("%d", static_cast<int>(_rows ? _rows->count() : 0));
    _outerBox->stopAllActions();
    _outerBox->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 0.0f), engine::ScaleTo::create(0.2f, 1.0f)}));
    // Also when there are no rows: the list must not go on showing the other list's.
    _listView->reload();
    showWhyEmpty();
}

void RankingScene::showWhyEmpty()
{
    const bool isEmpty = _reply && (!_rows || _rows->count() == 0) && !_messageLabel->isVisible();
    _emptyLabel->setVisible(isEmpty);
    if (!isEmpty) return;
    // The friends lists need the social login, which a desktop has none of.
    const bool needsLogin = _listChoice == 1 && !FacebookApi::isFacebookLoggedIn();
    _emptyLabel->setString(LocalizedString(needsLogin ? "RANKING_FRIENDS_LOGIN" : "RANKING_EMPTY"));
}

void RankingScene::updatePagingButtons()
{
    const int count = numberOfCells(nullptr);
    _upButton->setEnabled(_firstRow > 0);
    _downButton->setEnabled(count != _firstRow + rowsShown);
}

void RankingScene::changePange(bool up)
{
    if (!_listView) return;
    const int count = numberOfCells(nullptr);
    _firstRow += up ? -1 : 1;
    if (_firstRow > count - rowsShown) _firstRow = count - rowsShown;
    if (_firstRow < 0) _firstRow = 0;
    updatePagingButtons();
    _listView->scrollToRow(_firstRow, true);
}

// Keeps _firstRow in step when the list itself reports a scroll, so the next press of a paging
// button goes on from there.
void RankingScene::didScrollToRow(engine::ListView*, int row)
{
    _firstRow = row < 0 ? 0 : row;
    updatePagingButtons();
}

// The argument is ignored, which is why the paging code can pass null.
int RankingScene::numberOfCells(engine::ListView*)
{
    return _rows ? static_cast<int>(_rows->count()) : 0;
}

engine::ListViewCell* RankingScene::cellForRow(engine::ListView*, int row)
{
    engine::Node* picture = getItemSprite(row);
    if (!picture) return nullptr;
    const float s = designScale();
    const engine::Size size = picture->getContentSize();
    engine::ListViewCell* cell = engine::ListViewCell::create({size.width, size.height - 3 * s});
    cell->setSelectionColor({79, 97, 165, 255});
    cell->setOpacity(0);
    picture->setPosition(size.width / 2, (size.height - 3 * s) / 2);
    cell->addChild(picture);
    return cell;
}

engine::Node* RankingScene::getItemSprite(int n)
{
    auto* row = _rows->objectAtIndex<engine::Dictionary>(static_cast<std::size_t>(n));
    const float s = designScale();
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName(n % 2 == 0 ? "box_rank_small_white.png"
                                                                               : "box_rank_small_grey.png");
    if (!box) return nullptr;
    static const char* const crowns[] = {"icon_golden_crown.png", "icon_sliver_crown.png",
                                         "icon_bronz_crown.png"};
    // Beside the rank, between it and the picture frame: the row is too low for a crown over it.
    if (n < 3) CentreLayout::addFrame(box, crowns[n], {43 * s, box->getContentSize().height / 2});
    addRowLabel(box, engine::formatText("%d", n + 1), 18 * s, 24 * s);
    // Drawn over the row box, which is opaque here, and under the picture.
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("box_fbhead.png");
    if (frame) {
        frame->setPosition(75 * s, box->getContentSize().height / 2);
        box->addChild(frame);
    }
    const std::string name = row->valueForKey("name")->getText();
    // A long name or id is made smaller to stay in its column.
    engine::Label* nameLabel = addRowLabel(
        box, name.empty() ? namelessPlayer(row->valueForKey("userID")->getText()) : name, 14 * s, 148 * s);
    const float nameWidth = nameLabel->getContentSize().width;
    if (nameWidth > nameColumnWidth * s) nameLabel->setScale(nameColumnWidth * s / nameWidth);
    const char* scoreKey = _mode == 1 ? "coin" : "emblem";
    addRowLabel(box, engine::formatText("%d", row->valueForKey(scoreKey)->intValue()), 18 * s, 240 * s);

    // The id names a picture address and a file: a row whose id is not plain gets no picture.
    const std::string fbId = row->valueForKey("fbID")->getText();
    if (!fbId.empty() && engine::isPlainName(fbId)) {
        WebSprite* picture = WebSprite::create();
        picture->setScale(0.75f * designScale());
        // Pictures of any size fill the frame once they arrive.
        if (frame) picture->setImageSize({frame->getContentSize().width * 0.9f, frame->getContentSize().height * 0.9f});
        picture->setPosition(75 * s, box->getContentSize().height / 2);
        box->addChild(picture, 999);
        picture->initWithUrl(BackendRequest::currentPictureUrl(fbId), "fb_" + fbId + ".png");
    }
    return box;
}
