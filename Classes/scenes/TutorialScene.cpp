/*
 * Shows a picture book of tutorial pages as an overlay, one sprite at a time. Buttons and the left
 * and right keys meet in onBtnClick, which changes pageIndex at once and slides the old picture
 * off; a call-back then has updateTutorial swap in the new one and slide it in from the other
 * side. Closing slides the picture up and removes the layer after the same time. The closing flag
 * shuts out further presses meanwhile.
 */
#include "scenes/TutorialScene.h"

#include <algorithm>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "base/UserDefaults.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

// Times both the picture's way out and the delay before close(), so the layer goes just as the
// picture arrives.
constexpr float closeSeconds = 0.15f;
constexpr float pageTurnSeconds = 0.1f;


SpriteButton* arrow(const char* picture, const char* greyed, engine::Ref* target, float x, float y)
{
    SpriteButton* button = SpriteButton::create(engine::Sprite::createWithSpriteFrameName(picture), nullptr,
                                                engine::Sprite::createWithSpriteFrameName(greyed), target,
                                                engine::selector(&TutorialScene::onBtnClick));
    if (!button) return nullptr;
    button->setPosition(x, y);
    // The quarter turn makes the up and down pictures point left and right, and is why fitPage
    // measures an arrow's height as its width on screen.
    button->setRotation(-90);
    button->setScale(1.5f);
    return button;
}

}  // namespace

TutorialScene* TutorialScene::create() { return engine::createObject<TutorialScene>(); }

int TutorialScene::pageAfter(int page, int step)
{
    const int next = page + step;
    // Wraps at both ends: a step of -1 from page 0 gives the last page, +1 from the last gives
    // page 0.
    if (next < 0) return pageCount - 1;
    if (next > pageCount - 1) return 0;
    return next;
}

std::string TutorialScene::pictureOf(int page)
{
    const bool isEnglish = isEnglishInEffect();
    // Pages count from 0 but files from 1: page 0 is "tutorial_en1.png" or "tutorial_zh1.png".
    const std::string number = std::to_string(page + 1);
    return isEnglish ? "tutorial/en/tutorial_en" + number + ".png" : "tutorial/cn/tutorial_zh" + number + ".png";
}

bool TutorialScene::init()
{
    if (!BaseLayer::init()) return false;
    markAsOverlay();
    AnalyticsEvents::enterTutorial();
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float W = window.width;
    const float H = window.height;
    const float s = designScale();
    addChild(engine::ColorLayer::create({181, 222, 236, 200}, W, H), 0);

    backButton = SpriteButton::create("button_back_zh.png", this, engine::selector(&TutorialScene::onBtnClick));
    previousButton = arrow("button_up.png", "button_upgrey.png", this, 40 * s, 135 * s);
    nextButton = arrow("button_down.png", "button_downgrey.png", this, W - 40 * s, 135 * s);
    if (!backButton || !previousButton || !nextButton) return false;
    backButton->setPosition(60 * s, 25 * s);
    engine::Menu* menu = engine::Menu::create({backButton, previousButton, nextButton});
    // The book lies over the main menu's buttons.
    menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    // One level above the pages, so a page swapped in later at level 0 cannot cover the buttons.
    addChild(menu, 1);

    pageIndex = 0;
    pagePicture = engine::Sprite::create(pictureOf(pageIndex));
    if (!pagePicture) return false;
    addChild(pagePicture, 0);
    fitPage();
    pagePicture->setPosition(W / 2, H);
    pagePicture->runAction(engine::MoveTo::create(0.3f, {W / 2, H / 2}));
    setClickDelegate(this, backButton);
    return true;
}

void TutorialScene::onBtnClick(engine::Ref* sender)
{
    if (closing || engine::Director::getInstance()->isInTransition()) return;
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    if (sender == backButton) {
        closing = true;
        // A page change still pending would take the picture, and any action
        // on it, away: the book closes from the layer itself.
        pagePicture->stopAllActions();
        pagePicture->runAction(engine::MoveTo::create(closeSeconds, {window.width / 2, window.height}));
        runAction(engine::Sequence::create({engine::DelayTime::create(closeSeconds),
                                            engine::CallFunc::create(this, engine::selector(&TutorialScene::close))}));
    } else if (sender == previousButton || sender == nextButton) {
        const int step = sender == previousButton ? -1 : 1;
        // Presses during a turn count too: updateTutorial draws the page pageIndex holds when it
        // runs, so two quick presses can move two pages on.
        pageIndex = pageAfter(pageIndex, step);
        pagePicture->runAction(engine::Sequence::create(
            {engine::MoveBy::create(pageTurnSeconds, {step * window.width / 2, 0}),
             engine::CallFunc::create(this, engine::selector(&TutorialScene::updateTutorial))}));
    }
}

bool TutorialScene::keyPressed(engine::Key key)
{
    if (key == engine::Key::left || key == engine::Key::right) {
        // Goes through the button handler so that keys obey the same guards; the key counts as
        // handled even if the press is ignored.
        onBtnClick(key == engine::Key::left ? previousButton : nextButton);
        return true;
    }
    return BaseLayer::keyPressed(key);
}

void TutorialScene::updateTutorial()
{
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    // Read before the old sprite is removed, as its place tells which way the page was turned.
    const engine::Vec2 place = pagePicture->getPosition();
    pagePicture->removeFromParent(true);
    pagePicture = engine::Sprite::create(pictureOf(pageIndex));
    if (!pagePicture) return;
    addChild(pagePicture, 0);
    fitPage();
    pagePicture->setPosition(place);
    if (place.x == window.width / 2) return;
    // The new page enters opposite to where the old one left. In a window 480 wide, "next" moves
    // the old page from 240 to 480, so the new one starts at 0; "previous" moves it to 0, so the
    // new one starts at 480.
    pagePicture->setPosition(place.x < window.width / 2 ? window.width : 0, window.height / 2);
    pagePicture->runAction(engine::MoveTo::create(pageTurnSeconds, {window.width / 2, window.height / 2}));
}

void TutorialScene::fitPage()
{
    const float s = designScale();
    const float window = engine::Director::getInstance()->getWindowSize().width;
    // An arrow stands 40 units in from its edge; turned a quarter, its height lies across.
    const float arrowReach = 40 * s + previousButton->getContentSize().height * previousButton->getScaleY() / 2;
    // Keeps 4 units clear of the arrows on both sides. At a scale of 1, a window of 480 and an
    // arrow reach of 70 leave 332, so a page 400 wide shrinks to 0.83 and one 300 wide keeps its
    // size.
    const float room = window - 2 * (arrowReach + 4 * s);
    const float width = pagePicture->getContentSize().width;
    if (width > 0) pagePicture->setScale(std::min(1.0f, room / width));
}

void TutorialScene::close()
{
    removeFromParent(true);
}
