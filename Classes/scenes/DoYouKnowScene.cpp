/*
 * Slides a fact card in from the window's top edge and back out. create gives an empty layer;
 * initWithItem fills the card and starts the slide in. The button's click starts the slide out,
 * whose last step calls close.
 */
#include "scenes/DoYouKnowScene.h"

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "data/LocalizedString.h"
#include "data/VirtualItem.h"
#include "menu/Menu.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

DoYouKnowScene* DoYouKnowScene::create()
{
    return engine::createObject<DoYouKnowScene>();
}

// Reads the item's texts in the language in effect and does not keep the pointer. Returns false
// for a null item, a missing card picture or a failed button.
bool DoYouKnowScene::initWithItem(VirtualItem* item)
{
    if (!item) return false;
    markAsOverlay();
    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    const bool isEnglish = isEnglishInEffect();

    _card = engine::Sprite::createWithSpriteFrameName("box_doknow.png");
    if (!_card) return false;
    addChild(_card);
    const engine::Size card = _card->getContentSize();
    CentreLayout::addFrame(_card, "title_doknow_zh.png", {card.width / 2, 200 * s});
    engine::Label* title = engine::Label::create(isEnglish ? item->dykTitleEn : item->dykTitle, "Arial", 10 * s);
    title->setColor({0, 0, 0});
    title->setPosition(card.width / 2, 160 * s);
    _card->addChild(title);
    engine::Label* text = engine::Label::create(isEnglish ? item->dykContentEn : item->dykContent, "Arial", 8 * s,
                                                {300 * s, 100 * s}, engine::TextAlignment::left);
    text->setColor({0, 0, 0});
    text->setPosition(card.width / 2, 84 * s);
    _card->addChild(text);

    _understoodButton = SpriteButton::create("button_understand_round_zh.png", this,
                                             engine::selector(&DoYouKnowScene::onBtnClick));
    if (!_understoodButton) return false;
    _understoodButton->setPosition(305 * s, 20 * s);
    _menu = engine::Menu::create({_understoodButton});
    // The menu lies over those of the screens below, so it takes the overlay priority instead of
    // the default.
    _menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    _menu->setAnchorPoint({0, 0});
    _menu->setPosition(0, 0);
    _card->addChild(_menu);

    // Starts with the card's middle on the top edge, then moves it to the window's centre in 0.2
    // seconds.
    _card->setPosition(w.width / 2, w.height);
    _card->runAction(engine::MoveTo::create(0.2f, {w.width / 2, w.height / 2}));
    setClickDelegate(this, _understoodButton);
    return true;
}

void DoYouKnowScene::onBtnClick(engine::Ref* sender)
{
    if (sender != _understoodButton || _isClosing) return;
    // Set before the slide starts: a second tap during those 0.2 seconds would otherwise queue
    // another slide and another close.
    _isClosing = true;
    const engine::Size w = CentreLayout::window();
    // close is the sequence's second step, since removing the layer right away would cut the slide
    // short.
    _card->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {w.width / 2, w.height}),
                                               engine::CallFunc::create(this, engine::selector(&DoYouKnowScene::close))}));
}

void DoYouKnowScene::close()
{
    removeFromParent(true);
}
