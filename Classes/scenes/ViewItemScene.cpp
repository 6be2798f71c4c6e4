/*
 * Builds the card of one souvenir and answers its two buttons. initWithItem does the whole set-up
 * and must succeed before the layer is added to a scene, since the click handler relies on the
 * card, the buttons and the record stored there. One button slides the card up and then removes
 * the layer; the other lays a DoYouKnowScene for the same record over it.
 */
#include "scenes/ViewItemScene.h"

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "data/LocalizedString.h"
#include "data/VirtualItem.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "scene/ColorLayer.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "scenes/DoYouKnowScene.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

ViewItemScene* ViewItemScene::create()
{
    return engine::createObject<ViewItemScene>();
}

bool ViewItemScene::initWithItem(VirtualItem* item)
{
    if (!item) return false;
    // This only sets a flag. The layer joins the scene's overlay list in onEnter, so a card that
    // fails below and is never added does not block the list screen.
    markAsOverlay();
    AnalyticsEvents::viewSouvenir(item->itemId, item->name);
    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    const bool isEnglish = isEnglishInEffect();

    addChild(engine::ColorLayer::create({181, 222, 236, 200}, w.width, w.height));
    _card = engine::Sprite::createWithSpriteFrameName("box_virturalpopup.png");
    if (!_card) return false;
    addChild(_card);
    CentreLayout::addFrame(_card, item->png, {67 * s, 140 * s});
    engine::Label* name = engine::Label::create(isEnglish ? item->nameEn : item->name, "Arial", 10 * s,
                                                {100 * s, 134 * s}, engine::TextAlignment::center);
    name->setColor({0, 0, 0});
    name->setPosition(65 * s, 20 * s);
    _card->addChild(name);
    engine::Label* description = engine::Label::create(isEnglish ? item->descEn : item->desc, "Arial", 8 * s,
                                                       {123 * s, 134 * s}, engine::TextAlignment::left);
    description->setColor({0, 0, 0});
    description->setPosition(192 * s, 125 * s);
    _card->addChild(description);

    const engine::Selector click = engine::selector(&ViewItemScene::onBtnClick);
    _understoodButton = SpriteButton::create("button_understand_round_zh.png", this, click);
    _doYouKnowButton = SpriteButton::create("button_douknow_zh.png", this, click);
    // Both buttons are needed: they are positioned without further checks, and onBtnClick tells
    // them apart by pointer.
    if (!_understoodButton || !_doYouKnowButton) return false;
    _understoodButton->setPosition(225 * s, 25 * s);
    _doYouKnowButton->setPosition(70 * s, 25 * s);
    _menu = engine::Menu::create({_understoodButton, _doYouKnowButton});
    _menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    _menu->setAnchorPoint({0, 0});
    _menu->setPosition(0, 0);
    _card->addChild(_menu);

    _card->setPosition(w.width / 2, w.height);
    _card->runAction(engine::MoveTo::create(0.2f, {w.width / 2, w.height / 2}));
    _item = item;
    // The layer is its own delegate, so the back key arrives in onBtnClick as a press of the
    // understood button and passes the same guards.
    setClickDelegate(this, _understoodButton);
    return true;
}

void ViewItemScene::onBtnClick(engine::Ref* sender)
{
    // The back key reaches every open card: only the top one may act on it.
    if (isUnderOverlay() || _isClosing) return;
    const engine::Size w = CentreLayout::window();
    if (sender == _understoodButton) {
        _isClosing = true;
        _card->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {w.width / 2, w.height}),
                                                   engine::CallFunc::create(this, engine::selector(&ViewItemScene::close))}));
    } else if (sender == _doYouKnowButton) {
        DoYouKnowScene* fact = DoYouKnowScene::create();
        // A fact card that cannot be built is dropped before it is added, and this card stays
        // usable.
        if (!fact->initWithItem(_item)) return;
        // As a child of this layer the fact card is also removed whenever this layer is.
        addChild(fact);
    }
}

// Removal runs BaseLayer::onExit, which takes the layer off the scene's overlay list; from then on
// the souvenir list answers its buttons again.
void ViewItemScene::close()
{
    removeFromParent(true);
}
