// Construction, the entrance and exit animation, the buttons and tabs.
#include "scenes/RankingScene.h"

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Dictionary.h"
#include "data/LocalizedString.h"
#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "network/AnalyticsEvents.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ScreenExits.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

// The action of the animation step running now, so that back can stop it.
constexpr int stepTag = 0x52414e4b;

// A tab's two pictures: the plain one, and the one it wears while its list is
// the one shown (and while the finger is on it).
struct TabPictures {
    const char* plain;
    const char* chosen;
};
// Each pair is spelled out because the chosen picture's name cannot be derived from the plain one:
// button_bonus goes with button_reward_select.
constexpr TabPictures emblemTab{"button_emblem_zh.png", "button_emblem_select_zh.png"};
constexpr TabPictures bonusTab{"button_bonus_zh.png", "button_reward_select_zh.png"};
constexpr TabPictures totalTab{"button_total_rank_zh.png", "button_total_rank_select_zh.png"};
constexpr TabPictures friendsTab{"button_fd_rank_zh.png", "button_fd_rank_select_zh.png"};

// The plain picture is required, and without it init fails. A missing chosen picture does not stop
// the tab from being made.
engine::MenuItemSprite* createTab(const TabPictures& pictures, engine::Ref* target, engine::Selector selector)
{
    engine::Sprite* normalImage = engine::Sprite::createWithSpriteFrameName(pictures.plain);
    engine::Sprite* selectedImage = engine::Sprite::createWithSpriteFrameName(pictures.chosen);
    if (!normalImage) return nullptr;
    return engine::MenuItemSprite::create(normalImage, selectedImage, target, selector);
}

// Replaces the normal image, because a menu item wears its selected image only while pressed and
// the shown list's tab has to stay marked. If the frame is missing, the tab keeps the picture it
// has.
void showTab(engine::MenuItemSprite* tab, const TabPictures& pictures, bool isChosen)
{
    if (engine::Sprite* image =
            engine::Sprite::createWithSpriteFrameName(isChosen ? pictures.chosen : pictures.plain))
        tab->setNormalImage(image);
}

}  // namespace

RankingScene* RankingScene::create()
{
    return engine::createObject<RankingScene>();
}

// The nodes in the animation list are borrowed children of the scene, so only the actions are
// released here.
RankingScene::~RankingScene()
{
    for (AnimationEntry& entry : _animationList) engine::releaseAndClear(entry.action);
    engine::releaseAndClear(_rows);
    engine::releaseAndClear(_allRows);
    engine::releaseAndClear(_friendRows);
    engine::releaseAndClear(_reply);
    engine::releaseAndClear(_arrivedReply);
}

bool RankingScene::init()
{
    if (!BaseScene::init()) return false;
    AnalyticsEvents::enterRanking();
    // Reached from the centre, whose atlas it draws from; loading again costs nothing.
    CentreLayout::loadCommonAtlas();
    CentreLayout::loadCentreAtlas(_atlases);

    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    CentreLayout::addBackground(this, "android_bg_customer_service.png");
    addChild(engine::ColorLayer::create({181, 222, 236, 200}, w.width, w.height));
    CentreLayout::addTopBar(this, "txt_title_ranking.png");

    const engine::Selector click = engine::selector(&RankingScene::onBtnClick);
    _emblemTab = createTab(emblemTab, this, click);
    _bonusTab = createTab(bonusTab, this, click);
    _facebookButton = SpriteButton::create("button_fb_en.png", this, click);
    _totalTab = createTab(totalTab, this, click);
    _friendsTab = createTab(friendsTab, this, click);
    _backButton = SpriteButton::create("button_back_zh.png", this, click);
    _upButton = SpriteButton::create("button_up.png", this, click);
    _downButton = SpriteButton::create("button_down.png", this, click);
    // Checked before the first use: the lines below place these items, and showChosenTabs repaints
    // the four tabs, without testing for null.
    if (!_emblemTab || !_bonusTab || !_facebookButton || !_totalTab || !_friendsTab || !_backButton ||
        !_upButton || !_downButton)
        return false;
    showChosenTabs();
    _emblemTab->setPosition(137 * s, 303 * s);
    _bonusTab->setPosition(229 * s, 303 * s);
    _facebookButton->setPosition(328 * s, 243 * s);
    _totalTab->setPosition(51 * s, 165 * s);
    _friendsTab->setPosition(51 * s, 100 * s);
    _backButton->setPosition(50 * s, 25 * s);
    _upButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_upgrey.png"));
    _upButton->setPosition(w.width - 30 * s, 180 * s);
    // The two arrows are not in the animation list, so the entrance leaves them hidden.
    _upButton->setVisible(false);
    _downButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_downgrey.png"));
    _downButton->setPosition(w.width - 30 * s, 58 * s);
    _downButton->setVisible(false);
    // At z-order 1, the menu is drawn over the outer box, which is added after it at 0.
    engine::Menu* menu = engine::Menu::create(
        {_backButton, _upButton, _downButton, _bonusTab, _emblemTab, _totalTab, _friendsTab, _facebookButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    _outerBox = engine::Sprite::createWithSpriteFrameName("box_outterwhite.png");
    if (!_outerBox) return false;
    _outerBox->setPosition(235 * s, 122 * s);
    addChild(_outerBox);
    const engine::Size outer = _outerBox->getContentSize();
    CentreLayout::addFrame(_outerBox, "box_outterblack.png", {outer.width / 2, outer.height / 2});
    if (engine::Sprite* header = engine::Sprite::createWithSpriteFrameName("box_inner_en.png")) {
        header->setPosition(outer.width / 2, outer.height - header->getContentSize().height / 2);
        _outerBox->addChild(header);
    }
    // May be null when its picture is missing, so onBtnClick tests it before changing the icon.
    _modeIcon = CentreLayout::addFrame(_outerBox, "icon_gold.png", {240 * s, 190 * s});
    _messageLabel = engine::Label::create(LocalizedString("RANKING_UNAVAILABLE"), "Arial", 12 * s,
                                          {240 * s, 60 * s}, engine::TextAlignment::center,
                                          engine::VerticalTextAlignment::center);
    _messageLabel->setPosition(outer.width / 2, outer.height / 2 - 10 * s);
    // This message and the empty label share one place in the box, and both start hidden.
    _messageLabel->setVisible(false);
    _outerBox->addChild(_messageLabel, 2);
    _emptyLabel = engine::Label::create("", "Arial", 12 * s, {240 * s, 60 * s}, engine::TextAlignment::center,
                                        engine::VerticalTextAlignment::center);
    _emptyLabel->setPosition(outer.width / 2, outer.height / 2 - 10 * s);
    _emptyLabel->setVisible(false);
    _outerBox->addChild(_emptyLabel, 2);

    // The order here is the order of the entrance: the tabs and buttons one by one, then the box
    // with the list. The exit walks the same list backwards.
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             _emblemTab, _bonusTab, _facebookButton, _totalTab, _friendsTab, _backButton, _outerBox}) {
        AnimationEntry entry{node, nullptr};
        // These two tabs drop into place instead of growing: set at 303 design units, they end 60
        // lower at 243, level with the Facebook button. An entry without an action is scaled.
        if (node == _emblemTab || node == _bonusTab) entry.action = engine::retained(engine::MoveBy::create(0.15f, {0, -60 * s}));
        _animationList.push_back(entry);
        node->setVisible(false);
    }
    _rows = engine::retained(engine::Array::create());
    _animationIndex = 0;
    _isReversing = false;
    _mode = 0;
    _listChoice = 0;
    // Starts the entrance, so the list and the index must be ready by now. The request for the
    // ranking goes out when the last step has finished.
    runAction();
    setClickDelegate(this, _backButton);
    return true;
}

// Plays one step of the entrance or the exit and has itself called again when the step ends. With
// seven entries the index goes from 0 to 6, and 7 sends the request; on the way out it goes from 6
// to 0, and -1 closes the scene. At 0.15 seconds a step, either way takes about 1.05 seconds.
void RankingScene::runAction()
{
    if (_animationIndex < 0) {
        close();
        return;
    }
    if (_animationIndex >= static_cast<int>(_animationList.size())) {
        sendRequest();
        return;
    }
    const AnimationEntry& entry = _animationList[static_cast<std::size_t>(_animationIndex)];
    // Moved on before the step starts, so the call at its end finds the next entry.
    _animationIndex += _isReversing ? -1 : 1;
    engine::IntervalAction* step = nullptr;
    if (entry.action) {
        // The stored move is a pattern that is never run itself: the entrance runs a copy and the
        // exit a reversed one.
        step = _isReversing ? entry.action->reverse() : entry.action->copy();
    } else {
        // The node is still hidden here, so shrinking it to nothing before it grows is not seen.
        // The exit starts from whatever scale the node has.
        if (!_isReversing) entry.node->setScale(0);
        step = engine::ScaleTo::create(0.15f, _isReversing ? 0.0f : 1.0f);
    }
    engine::Sequence* sequence =
        engine::Sequence::create({step, engine::CallFunc::create(this, engine::selector(&RankingScene::runAction))});
    sequence->setTag(stepTag);
    entry.node->setVisible(true);
    // Remembered with the tag so that the back button can stop this step, including the call to
    // runAction that waits at its end.
    _animatingNode = entry.node;
    entry.node->runAction(sequence);
}

void RankingScene::close()
{
    // One scene change only, however the exit was reached.
    if (_hasClosed) return;
    _hasClosed = true;
    ScreenExits::leave(&_atlases, CustomerCenterScene::create, ScreenExits::Slide::none);
}

void RankingScene::onBtnClick(engine::Ref* sender)
{
    if (sender == _backButton) {
        // The exit is already running, and starting it again would send the index back to the end
        // of the list.
        if (_isReversing) return;
        // The entrance step under way would call runAction once more and
        // start a second exit: it is stopped and the exit starts from here.
        if (_animatingNode) _animatingNode->stopActionByTag(stepTag);
        // The exit begins at the last entry, index 6 of seven, however far the entrance had come.
        _animationIndex = static_cast<int>(_animationList.size()) - 1;
        _isReversing = true;
        runAction();
        return;
    }
    if (sender == _facebookButton) {
        // The Facebook login lives in the settings, over a new main menu.
        ScreenExits::leave(
            &_atlases,
            []() -> engine::Scene* {
                // The settings are opened on the new menu before it is handed over as the next
                // scene; a menu that could not be made is returned as null.
                MainMenuScene* menu = MainMenuScene::create();
                if (menu) menu->callSetting();
                return menu;
            },
            ScreenExits::Slide::none);
        return;
    }
    if (sender == _upButton || sender == _downButton) {
        // The argument is true for up and false for down. Unlike the tabs, the arrows are handled
        // before the check for a reply.
        changePange(sender == _upButton);
        return;
    }
    // The tabs wait for a reply.
    if (!_reply) return;
    if (sender == _totalTab || sender == _friendsTab) {
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
        // 0 stands for the total list and 1 for friends. The mode is left alone, so the chosen
        // emblem or bonus tab stays chosen.
        _listChoice = sender == _totalTab ? 0 : 1;
        showChosenTabs();
        reload();
    } else if (sender == _emblemTab || sender == _bonusTab) {
        engine::AudioEngine::getInstance()->playEffect("click.mp3");
        _mode = sender == _emblemTab ? 0 : 1;
        showChosenTabs();
        // Comes after _mode is set and before the reload, so the rows are taken again for the new
        // mode. Changing between total and friends goes straight to the reload.
        takeRows();
        if (_modeIcon) {
            // The sprite is made just to get at its frame and is never added to the scene. If the
            // picture is missing, the icon stays as it was.
            if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(_mode == 0 ? "icon_gold.png"
                                                                                             : "icon_qormoney.png"))
                _modeIcon->setDisplayFrame(icon->getDisplayFrame());
        }
        reload();
    }
}

// Repaints all four tabs from _mode and _listChoice, so it has to be called after either changes.
// With _mode 1 and _listChoice 0, the bonus and total tabs wear their chosen pictures and the
// other two their plain ones.
void RankingScene::showChosenTabs()
{
    showTab(_emblemTab, emblemTab, _mode == 0);
    showTab(_bonusTab, bonusTab, _mode == 1);
    showTab(_totalTab, totalTab, _listChoice == 0);
    showTab(_friendsTab, friendsTab, _listChoice == 1);
}
