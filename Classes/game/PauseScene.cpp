/*
 * Shows a board that slides in from the top edge, takes one choice and slides out before acting on
 * it. The two buttons report to onBtnClick, and the keys work by activating Continue; the pressed
 * button is remembered until close reads it to tell resuming from quitting. Both outcomes go
 * through the callback target, so setCallBack has to run after create, whose init clears it, and
 * before a button is pressed.
 */
#include "game/PauseScene.h"

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Log.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "menu/Menu.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

using namespace engine;

PauseScene* PauseScene::create()
{
    return createObject<PauseScene>();
}

bool PauseScene::init()
{
    if (!BaseLayer::init()) return false;
    _callbackSelector = nullptr;
    _callbackTarget = nullptr;
    const Size window = Director::getInstance()->getWindowSize();
    const float r = designScale();

    addChild(ColorLayer::create({181, 222, 236, 200}, window.width, window.height));

    popup = Sprite::createWithSpriteFrameName("box_popup.png");
    // The empty sprite stands in for a missing board picture, because the code below uses popup
    // without testing it.
    if (!popup) popup = Sprite::create();
    popup->setPosition({window.width / 2, window.height / 2});
    addChild(popup);
    const Size board = popup->getContentSize();
    auto addPicture = [this](const char* name, Vec2 position) {
        if (Sprite* sprite = Sprite::createWithSpriteFrameName(name)) {
            sprite->setPosition(position);
            popup->addChild(sprite);
        }
    };
    addPicture("txt_title_rest_zh.png", {board.width / 2, board.height - 16 * r});
    addPicture("txt_pauseandrest_zh.png", {board.width / 2, 140 * r});
    addPicture("icon_staffrest.png", {board.width / 2, 90 * r});

    endButton = SpriteButton::create("button_end_zh.png", this, selector(&PauseScene::onBtnClick));
    continueButton = SpriteButton::create("button_continue_zh.png", this, selector(&PauseScene::onBtnClick));
    if (endButton) endButton->setPosition({70 * r, 23 * r});
    if (continueButton) continueButton->setPosition({225 * r, 23 * r});
    Menu* menu = Menu::create({endButton, continueButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition({0, 0});
    popup->addChild(menu, 1);

    // The board starts centred on the top edge and settles a little below the middle: with a
    // height of 320 and r 1 it slides from y 320 to 140.
    popup->setPosition({window.width / 2, window.height});
    popup->runAction(MoveTo::create(0.3f, {window.width / 2, window.height / 2 - 20 * r}));
    AudioEngine::getInstance()->playEffect("pause.mp3");
    setClickDelegate(this, continueButton);
    return true;
}

void PauseScene::setCallBack(Ref* target, Selector selector)
{
    _callbackTarget = target;
    _callbackSelector = selector;
}

void PauseScene::onBtnClick(Ref* sender)
{
    // The first press closes the overlay; later presses (or the back key) while it slides away do nothing.
    if (pressedButton || !sender || (sender != endButton && sender != continueButton)) return;
    pressedButton = sender;
    const Size window = Director::getInstance()->getWindowSize();
    popup->runAction(Sequence::create({
        MoveTo::create(0.15f, {window.width / 2, window.height}),
        CallFunc::create(this, selector(&PauseScene::close)),
    }));
}

bool PauseScene::keyPressed(Key key)
{
    // A button the keyboard has focused is the one Enter presses.
    if (key != Key::p && BaseLayer::keyPressed(key)) return true;
    // Space and Enter get here only if the base layer left them unused. P skips that layer, so it
    // means Continue whichever button has the focus.
    if (key != Key::p && key != Key::space && key != Key::enter) return false;
    if (continueButton) continueButton->activate();
    return true;
}

// Runs at the end of the slide-out. Continue calls back and removes the overlay; End leaves the
// overlay in place and asks the screen to quit, and does nothing if the target is not a GameLayer.
void PauseScene::close()
{
    if (pressedButton == continueButton) {
        // Removal from the parent may drop the last reference, so this one keeps the overlay alive
        // until the function is finished with it.
        retain();
        if (_callbackTarget && _callbackSelector) (_callbackTarget->*_callbackSelector)(nullptr);
        removeFromParent(true);
        release();
        return;
    }
    // End: the game stops where it is and counts for nothing.
    if (auto* screen = dynamic_cast<GameLayer*>(_callbackTarget)) screen->quitToMainMenu();
}
