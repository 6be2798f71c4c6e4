/*
 * Builds the service centre in init, then answers the clicks on its five buttons. The rank table
 * comes out of the global settings as text; staffRank turns it and the emblem total into a job
 * title frame and a threshold text, and init lays both out with the captions. The layout numbers
 * are design units, multiplied by designScale. onBtnClick tells the buttons apart by pointer and
 * either leaves through ScreenExits, handing over the screen's atlases, or puts the notice layer
 * on top of this scene.
 */
#include "scenes/CustomerCenterScene.h"

#include "base/Create.h"
#include "base/Dictionary.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "scenes/CollectionScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/NoticeScene.h"
#include "scenes/RankingScene.h"
#include "scenes/ScreenExits.h"
#include "scenes/VirtualItemScene.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

// Walks the table from the lowest rank up, so the last threshold reached decides the title. With
// "a_0,b_50,c_200" and a total of 60, a and then b are reached, c is not, and the result is b's
// title frame with "200" as the next rank. At 200 or more c is reached too and the text stays
// empty.
CustomerCenterScene::StaffRank CustomerCenterScene::staffRank(const std::string& rankTable, int emblemTotal)
{
    // The next rank is the first one above the last rank reached: a new player is told what the
    // first rank takes, and a player at the top is told nothing (there is no next rank).
    StaffRank rank{"txt_jobtitle_rookie_zh.png", ""};
    // Keeps the first threshold above the total. Without it a later, higher one would overwrite
    // the text: a total of 60 before 200 and 500 would show 500.
    bool isNextFound = false;
    for (const std::string& piece : Utils::splitString(rankTable, ',')) {
        const std::vector<std::string> parts = Utils::splitString(piece, '_');
        // A piece with no underscore has a single part, so both reads check the size before
        // indexing.
        const std::string name = parts.size() > 0 ? parts[0] : "";
        const std::string threshold = parts.size() > 1 ? parts[1] : "";
        engine::log("%s_%s_%s", piece.c_str(), name.c_str(), threshold.c_str());
        // Reaching the threshold exactly counts: a total of 50 already earns a rank that takes 50.
        if (engine::String::toInt(threshold) <= emblemTotal) {
            rank.jobTitleFrame = engine::formatText("txt_jobtitle_%s_zh.png", name.c_str());
            // In an ascending table nothing has been noted yet when a rank is reached. If a higher
            // threshold came earlier, it is dropped here and the search for the next rank starts
            // again after this one.
            rank.nextRankText.clear();
            isNextFound = false;
        } else if (!isNextFound) {
            rank.nextRankText = threshold;
            isNextFound = true;
        }
    }
    return rank;
}

CustomerCenterScene* CustomerCenterScene::create()
{
    return engine::createObject<CustomerCenterScene>();
}

// Returns false if the base class or any of the five buttons fails; a missing lower bar is just
// left out.
bool CustomerCenterScene::init()
{
    if (!BaseScene::init()) return false;
    AnalyticsEvents::enterCustomerServiceCenter();
    // The captions, the job title and the buttons are asked for by frame name further down, so the
    // atlases are loaded first.
    CentreLayout::loadCommonAtlas();
    CentreLayout::loadCentreAtlas(_atlases);

    const float s = designScale();
    CentreLayout::addBackground(this, "android_bg_customer_service.png");
    if (engine::Sprite* lowerBar = engine::Sprite::create("android_img_lower.png")) {
        lowerBar->setAnchorPoint({0, 0});
        lowerBar->setPosition(0, 0);
        Utils::spanWindowWidth(lowerBar);
        addChild(lowerBar);
    }
    engine::Dictionary* bundle = GlobalSetting::globalSetting();
    // A missing bundle or "setting" dictionary leaves the rank table empty instead of
    // dereferencing null.
    auto* setting = bundle ? bundle->objectForKey<engine::Dictionary>("setting") : nullptr;
    const std::string rankTable = setting ? setting->valueForKey("STAFF_RANK_EMBLEM")->getText() : "";
    // getCoin is the emblem total here, the same figure that updateCoin shows, so rank and total
    // agree when the screen opens.
    const StaffRank rank = staffRank(rankTable, DataManager::getInstance()->getCoin());
    engine::Sprite* nextRankCaption = CentreLayout::addFrame(this, "title_nextrank_zh.png", {137 * s, 17 * s});
    engine::Sprite* nextRankIcon = CentreLayout::addFrame(this, "icon_emblem_middle.png", {236 * s, 17 * s});
    // The number is the size of the caption before it and the rank after it: one row, one size.
    _nextRankLabel = engine::Label::create(rank.nextRankText, "KABELU.TTF", 14 * s, {65 * s, 20 * s},
                                           engine::TextAlignment::right, engine::VerticalTextAlignment::center);
    _nextRankLabel->setColor({6, 45, 83});
    // Digits stand above the middle of their line: the box sits a little lower to centre them.
    _nextRankLabel->setPosition(188 * s, 15 * s);
    addChild(_nextRankLabel);
    // At the top rank the row would name a rank already held.
    const bool hasNextRank = !rank.nextRankText.empty();
    // The casts give the braced list one element type, Node*; a mix of Sprite* and Label* would
    // not compile. The pictures can be null when their frame is missing, hence the test in the
    // loop.
    for (engine::Node* part : {static_cast<engine::Node*>(nextRankCaption), static_cast<engine::Node*>(nextRankIcon),
                               static_cast<engine::Node*>(_nextRankLabel)}) {
        if (part) part->setVisible(hasNextRank);
    }
    // A rank name from a remote table may have no picture yet: the rookie's stands in.
    _jobTitle = CentreLayout::addFrame(this, rank.jobTitleFrame, {335 * s, 15 * s});
    // If this frame is missing as well, _jobTitle stays null and init still goes on.
    if (!_jobTitle) _jobTitle = CentreLayout::addFrame(this, "txt_jobtitle_rookie_zh.png", {335 * s, 15 * s});

    const engine::Selector click = engine::selector(&CustomerCenterScene::onBtnClick);
    _backButton = SpriteButton::create("button_back_zh.png", this, click);
    _guestbookButton = SpriteButton::create("button_guestbook_zh.png", this, click);
    _souvenirButton = SpriteButton::create("button_souvenir_zh.png", this, click);
    _rankingButton = SpriteButton::create("button_ranking_zh.png", this, click);
    _noticeButton = SpriteButton::create("button_notice_zh.png", this, click);
    // Has to come before the setPosition calls, which dereference each button.
    if (!_backButton || !_guestbookButton || !_souvenirButton || !_rankingButton || !_noticeButton) return false;
    _backButton->setPosition(50 * s, 25 * s);
    _guestbookButton->setPosition(90 * s, 130 * s);
    _souvenirButton->setPosition(175 * s, 130 * s);
    _rankingButton->setPosition(270 * s, 130 * s);
    _noticeButton->setPosition(383 * s, 242 * s);
    engine::Menu* menu =
        engine::Menu::create({_backButton, _guestbookButton, _souvenirButton, _rankingButton, _noticeButton});
    // With the menu's corner at the origin, the button positions above count from the scene's own
    // corner.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);

    const float barHeight = CentreLayout::addTopBar(this, "txt_title_customerservice.png");
    _emblemLabel = CentreLayout::addEmblemTotal(this, barHeight);
    // Fills the label made on the line before; called any earlier it would dereference a null
    // label.
    updateCoin();
    CentreLayout::addFrame(this, "icon_smilestaff_l.png", {350 * s, 95 * s});

    setClickDelegate(this, _backButton);
    NextScreenPictures::preloadAfter("CustomerCenterScene");
    return true;
}

// Refreshes the total alone. The job title and the next rank's threshold keep what init worked out
// until the scene is built again.
void CustomerCenterScene::updateCoin()
{
    _emblemLabel->setString(engine::formatText("%d", DataManager::getInstance()->getCoin()));
}

void CustomerCenterScene::onBtnClick(engine::Ref* sender)
{
    if (hasOverlay()) return;
    if (sender == _backButton) {
        // ScreenExits::leave gets the create function itself, not a finished scene, so nothing of
        // the next screen is built in this handler.
        ScreenExits::leave(&_atlases, MainMenuScene::create, ScreenExits::Slide::back);
    } else if (sender == _souvenirButton) {
        ScreenExits::leave(&_atlases, VirtualItemScene::create, ScreenExits::Slide::forward);
    } else if (sender == _guestbookButton) {
        ScreenExits::leave(&_atlases, CollectionScene::create, ScreenExits::Slide::forward);
    } else if (sender == _rankingButton) {
        ScreenExits::leave(&_atlases, RankingScene::create, ScreenExits::Slide::none);
    } else if (sender == _noticeButton) {
        AnalyticsEvents::enterBadBehaviors();
        NoticeScene* notice = NoticeScene::create();
        notice->initWithPassengerID(0);
        // The notices are a child of this scene, not a scene change, so the centre and its atlases
        // stay in place underneath.
        addChild(notice);
    }
}
