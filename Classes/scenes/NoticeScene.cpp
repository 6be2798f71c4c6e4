/*
 * Builds and runs a board of bylaw pages laid over another screen, either for leafing through or
 * opened on one passenger type. Both forms are assembled from the same parts by
 * initWithPassengerID(), which then hides what the chosen form does not use and starts its
 * entrance. The pages are the passenger types that have a behaviour, and a single page index picks
 * the one that updateNotice() writes onto the board. Paging slides the board out, changes its
 * contents while it is away and slides it in from the other side. Closing slides it up, tells the
 * callback target at once and removes the layer when the movement ends. The bylaw atlas is shared
 * by all living notices through a counter.
 */
#include "scenes/NoticeScene.h"

#include <algorithm>

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Format.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "data/LocalizedString.h"
#include "data/PassengerData.h"
#include "menu/Menu.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

// Marks the entrance action of the in-game form, so that onBtnClick() can tell whether it is still
// running.
constexpr int popUpTag = 1;
// Notices alive that hold the bylaw atlas; the last one to go unloads it.
int atlasHolders = 0;

}  // namespace

NoticeScene* NoticeScene::create()
{
    return engine::createObject<NoticeScene>();
}

// Gives up this notice's share of the atlas, but only if it took one: a notice that was never
// initialised has no atlas names and must not lower the count. With two alive, the first to go
// leaves 1 and unloads nothing; the second reaches 0 and unloads.
NoticeScene::~NoticeScene()
{
    engine::releaseAndClear(_pages);
    if (!_atlases.getNames().empty() && --atlasHolders == 0) {
        _atlases.unload();
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
}

// Zero before initialisation as well, when there is no page array yet.
int NoticeScene::getPageCount() const
{
    return _pages ? static_cast<int>(_pages->count()) : 0;
}

// Id 0 gives the browsing form, any other id the in-game one. Returns false when a button or the
// board cannot be made; the atlas share taken by then is still given back by the destructor.
bool NoticeScene::initWithPassengerID(int id)
{
    engine::log("bad passenger %d", id);
    markAsOverlay();
    // Has to be tested before add(), which makes the list non-empty. Initialising the same notice
    // again therefore does not count it twice, matching the single decrement in the destructor.
    if (_atlases.getNames().empty()) ++atlasHolders;
    _atlases.add("p14.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common.plist");
    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    const bool isBrowsing = id == 0;

    addChild(engine::ColorLayer::create({181, 222, 236, 200}, w.width, w.height));
    if (isBrowsing) CentreLayout::addTopBar(this, "txt_title_bylaw.png");

    const engine::Selector click = engine::selector(&NoticeScene::onBtnClick);
    _backButton = SpriteButton::create("button_back_zh.png", this, click);
    _previousButton = SpriteButton::create("button_up.png", this, click);
    _nextButton = SpriteButton::create("button_down.png", this, click);
    _closeAnywhereButton = SpriteButton::create("button_back_zh.png", this, click);
    if (!_backButton || !_previousButton || !_nextButton || !_closeAnywhereButton) return false;
    _backButton->setPosition(60 * s, 25 * s);
    _previousButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_upgrey.png"));
    _previousButton->setRotation(-90);
    _nextButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_downgrey.png"));
    _nextButton->setRotation(-90);
    // An invisible button over the whole window; opacity does not reach an item's images.
    _closeAnywhereButton->setPosition(w.width / 2, w.height / 2);
    _closeAnywhereButton->setScale(12);
    for (engine::Node* image : {_closeAnywhereButton->getNormalImage(), _closeAnywhereButton->getSelectedImage()})
        if (image) image->setOpacity(0);
    engine::Menu* menu = engine::Menu::create({_backButton, _previousButton, _nextButton, _closeAnywhereButton});
    menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    _board = engine::Sprite::createWithSpriteFrameName("box1.png");
    if (!_board) return false;
    _board->setPosition(w.width / 2, w.height / 2);
    addChild(_board);
    const engine::Size board = _board->getContentSize();
    // The board is centred, so this is the width of the margin left of it, and of the equal one on
    // the right.
    placeArrows(w.width / 2 - board.width / 2);
    CentreLayout::addFrame(_board, "title_behavior_zh.png", {board.width / 2, board.height});
    // Standing on the board's floor rather than hanging below it.
    _figure = CentreLayout::addFrame(_board, "icon_staffncamera.png", {20 * s, 35 * s});
    // Moves the figure in when it is too large for its usual place, keeping its edges 2 and 3
    // units inside the board. At scale 1 a figure of 60 by 90 goes to x = max(20, 32) = 32 and y =
    // max(35, 48) = 48.
    if (_figure)
        _figure->setPosition(std::max(20 * s, _figure->getContentSize().width / 2 + 2 * s),
                             std::max(35 * s, _figure->getContentSize().height / 2 + 3 * s));
    _behaviourPicture = CentreLayout::addFrame(_board, "icon_behavior_ballon.png", {57 * s, 133 * s});
    _banSign = CentreLayout::addFrame(_board, "icon_ban.png", {122 * s, 170 * s});
    _pageNumber = CentreLayout::addFrame(_board, "txt_no1.png", {140 * s, 163 * s});
    // The page number stands right of the sign instead of over it.
    if (_banSign && _pageNumber)
        _pageNumber->setPosition(
            _banSign->getBoundingBox().getMaxX() + 2 * s + _pageNumber->getContentSize().width / 2,
            _banSign->getPosition().y);
    _ruleLabel = engine::Label::create("rule", "Arial", 12 * s, {125 * s, 100 * s}, engine::TextAlignment::left);
    _ruleLabel->setColor({0, 0, 0});
    _ruleLabel->setPosition(172 * s, 100 * s);
    _board->addChild(_ruleLabel);
    _warningLabel =
        engine::Label::create("warning", "Arial", 11 * s, {160 * s, 70 * s}, engine::TextAlignment::left);
    _warningLabel->setColor({6, 45, 83});
    _warningLabel->setPosition(155 * s, 15 * s);
    _board->addChild(_warningLabel);

    // Clears any callback, so setCallBack() has to be called after this method, not before.
    _callBackTarget = nullptr;
    _callBackSelector = nullptr;
    _pageIndex = 0;
    engine::releaseAndClear(_pages);
    _pages = engine::retained(engine::Array::create());
    if (engine::Array* passengers = DataManager::getInstance()->getPassengerList()) {
        // Types without a behaviour get no page, so the index counts pages and not passengers.
        // With ids 3, 5 and 8, where 3 has no behaviour, id 8 opens page index 1. An id that is
        // not among the pages leaves the index at 0.
        for (engine::Ref* object : *passengers) {
            auto* passenger = static_cast<PassengerData*>(object);
            if (passenger->behavior.empty()) continue;
            _pages->addObject(passenger);
            if (passenger->passengerId == id) _pageIndex = static_cast<int>(_pages->count()) - 1;
        }
    }

    if (!isBrowsing) {
        _nextButton->setVisible(false);
        _previousButton->setVisible(false);
        _backButton->setVisible(false);
        // Any tap closes this form, which nothing else on it says.
        _closeHint = engine::Label::create(LocalizedString("TAP_TO_CLOSE"), "Arial Bold", 11 * s);
        _closeHint->setColor({6, 45, 83});
        _closeHint->setPosition(board.width / 2, -10 * s);
        _board->addChild(_closeHint);
        // Grows from nothing to full size in 0.3 seconds. onBtnClick() refuses to close the board
        // until the action has ended and the scale is exactly 1.
        _board->setScale(0);
        engine::Action* popUp = engine::ScaleTo::create(0.3f, 1.0f);
        popUp->setTag(popUpTag);
        _board->runAction(popUp);
        engine::AudioEngine::getInstance()->playEffect("wrong.mp3");
    } else {
        _closeAnywhereButton->setVisible(false);
        // Comes down from the window's top edge to rest 20 units below the middle, the same height
        // that updateNotice() uses when a page slides in.
        _board->setPosition(w.width / 2, w.height);
        _board->runAction(engine::MoveTo::create(0.3f, {w.width / 2, w.height / 2 - 20 * s}));
        setClickDelegate(this, _backButton);
    }
    _isClosing = false;
    // Needs the pages and the index set above. The board already stands at the middle in x, so
    // this first call fills it without starting a sideways slide.
    updateNotice();
    return true;
}

void NoticeScene::placeArrows(float boardLeft)
{
    // In the margin beside the board, made smaller where the window leaves a narrow one.
    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    const float width = _previousButton->getContentSize().width;
    // At most 1.5, or what makes the button's unrotated width nine tenths of the margin; a width
    // of 0 would divide by zero. At scale 1, a window of 480 with a margin of 90 and a button 60
    // wide gives 0.9 * 90 / 60 = 1.35, with the arrows at x 45 and 435.
    const float scale = width > 0 ? std::min(1.5f, 0.9f * boardLeft / width) : 1.5f;
    const float x = std::min(50 * s, boardLeft / 2);
    _previousButton->setScale(scale);
    _previousButton->setPosition(x, 135 * s);
    _nextButton->setScale(scale);
    _nextButton->setPosition(w.width - x, 135 * s);
}

void NoticeScene::setCallBack(engine::Ref* target, engine::Selector selector)
{
    _callBackTarget = target;
    _callBackSelector = selector;
}

// `format` must hold exactly one %s, which `text` fills. The sprite made here only lends its
// frame; if it cannot be made, the old picture stays.
void NoticeScene::showFrame(engine::Sprite* sprite, const char* format, const std::string& text)
{
    if (!sprite) return;
    // Through the sprite factory, so that a missing frame is reported like any other.
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(engine::formatText(format, text.c_str())))
        sprite->setDisplayFrame(picture->getDisplayFrame());
}

// Called at the end of initialisation and again from the paging sequence, once the old page has
// moved away.
void NoticeScene::updateNotice()
{
    // Without any bad-behaviour type there is no page to show.
    const bool hasPage = getPageCount() > 0;
    if (_behaviourPicture) _behaviourPicture->setVisible(hasPage);
    if (_pageNumber) _pageNumber->setVisible(hasPage);
    _ruleLabel->setVisible(hasPage);
    _warningLabel->setVisible(hasPage);
    if (!hasPage) return;

    const auto* page = _pages->objectAtIndex<PassengerData>(static_cast<std::size_t>(_pageIndex));
    const bool isEnglish = isEnglishInEffect();
    const float s = designScale();
    showFrame(_behaviourPicture, isEnglish ? "icon_behavior_%s_en.png" : "icon_behavior_%s.png", page->behavior);
    // The pictures are numbered from 1, so index 0 shows txt_no1.png. The name is already
    // complete, hence the bare %s.
    showFrame(_pageNumber, "%s", engine::formatText("txt_no%d.png", _pageIndex + 1));
    _ruleLabel->setFontSize((isEnglish ? 10 : 12) * s);
    _ruleLabel->setString(isEnglish ? page->behaviorRuleEn : page->behaviorRule);
    _warningLabel->setFontSize((isEnglish ? 9 : 11) * s);
    _warningLabel->setString(isEnglish ? page->behaviorWarnEn : page->behaviorWarn);

    const engine::Size w = CentreLayout::window();
    // Off the middle means a page was just turned. In a window 480 wide, the previous arrow leaves
    // the board at x 0 and the new page enters from 480; the next arrow leaves it at 480 and the
    // page enters from 0.
    if (_board->getPosition().x != w.width / 2) {
        // The page left on one side; the next one comes in from the other.
        const float fromX = _board->getPosition().x < w.width / 2 ? w.width : 0;
        _board->setPosition(fromX, w.height / 2 - 20 * s);
        _board->runAction(engine::MoveTo::create(0.1f, {w.width / 2, w.height / 2 - 20 * s}));
    }
}

void NoticeScene::onBtnClick(engine::Ref* sender)
{
    // Nothing pages or closes a board that is already on its way out.
    if (_isClosing) return;
    const engine::Size w = CentreLayout::window();
    // While the pop-up runs, a tap on the invisible button does not count as closing. It then
    // falls through to the arrow test below, which ignores it.
    const bool isClose = sender == _backButton ||
                         (sender == _closeAnywhereButton && !_board->getActionByTag(popUpTag));
    if (isClose) {
        if (_board->getScale() != 1) return;
        // Set before the callback runs, so that further taps return at the top and the target is
        // called just once.
        _isClosing = true;
        _board->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.15f, {w.width / 2, w.height}),
             engine::CallFunc::create(this, engine::selector(&NoticeScene::close))}));
        // Called as the board starts to leave, not when it is gone: the layer is still in the
        // scene for another 0.15 seconds.
        if (_callBackTarget && _callBackSelector) (_callBackTarget->*_callBackSelector)(nullptr);
        return;
    }
    if ((sender != _previousButton && sender != _nextButton) || getPageCount() == 0) return;
    const bool isPrevious = sender == _previousButton;
    _pageIndex += isPrevious ? -1 : 1;
    // Wraps round at both ends. With five pages, previous from 0 gives -1 and then 4, and next
    // from 4 gives 5 and then 0.
    if (_pageIndex < 0) _pageIndex = getPageCount() - 1;
    if (_pageIndex >= getPageCount()) _pageIndex = 0;
    // The index has changed already, but the board keeps the old page until it has moved half a
    // window aside; only then does updateNotice() swap the contents and bring it back.
    _board->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.1f, {isPrevious ? -w.width / 2 : w.width / 2, 0}),
         engine::CallFunc::create(this, engine::selector(&NoticeScene::updateNotice))}));
}

void NoticeScene::close()
{
    // May destroy the notice, so no member may be touched after this.
    removeFromParent(true);
}
