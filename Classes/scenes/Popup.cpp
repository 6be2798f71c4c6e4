/*
 * Builds the purchase card, slides it in from the top edge and, once a button is pressed, slides
 * it out and settles the purchase. initWithData lays the card out from one StaffData, onBtnClick
 * records the pressed button and starts the exit, and close, run at the end of that slide, calls
 * buy and then the call-back. priceOf gives the label, the shortage check and the purchase the
 * same figure. The slot's kind steers the layout and the save key: 6 and 7 are upgrades of the
 * station, lower kinds take the staff layout.
 */
#include "scenes/Popup.h"

#include <algorithm>

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "base/Create.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "data/LineData.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StaffData.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/StationUpgradeScene.h"
#include "text/Label.h"
#include "ui/BaseScene.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

constexpr int maxLevel = 4;


// A missing frame is skipped, so the card still opens without that picture. The position is in the
// parent's own space.
void addAt(engine::Node* parent, const std::string& frame, float x, float y)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return;
    sprite->setPosition(x, y);
    parent->addChild(sprite);
}

// Kinds 4 and 5 share one event; a kind outside 4 to 7 is reported as staff.
AnalyticsEvents::Upgrade upgradeOf(int kind)
{
    if (kind == 4 || kind == 5) return AnalyticsEvents::Upgrade::gateMan;
    if (kind == 6) return AnalyticsEvents::Upgrade::satisfaction;
    if (kind == 7) return AnalyticsEvents::Upgrade::capacity;
    return AnalyticsEvents::Upgrade::staff;
}

}  // namespace

Popup* Popup::create() { return engine::createObject<Popup>(); }

bool Popup::init() { return Layer::init(); }

void Popup::onEnter()
{
    Layer::onEnter();
    overlayScene = BaseScene::addToSceneOf(this);
}

void Popup::onExit()
{
    // The overlay is withdrawn from the scene remembered in onEnter before the layer itself
    // leaves. Clearing the pointer keeps a later exit from using a scene that may be gone.
    if (overlayScene) overlayScene->removeOverlay(this);
    overlayScene = nullptr;
    Layer::onExit();
}

Popup::~Popup() { engine::releaseAndClear(slot); }

// With unlockCost 500 and upgradeCost 200, a locked slot costs 500 and an unlocked one 200. A
// negative cost becomes 0, so a purchase cannot pay money out to the player.
int Popup::priceOf(const StaffData* slot) { return std::max(0, slot->locked ? slot->unlockCost : slot->upgradeCost); }

void Popup::setCallBack(engine::Ref* target, engine::Selector selector)
{
    callbackTarget = target;
    callbackSelector = selector;
}

// Null is refused before anything changes. The call-back is cleared in here, so setCallBack has to
// follow this call.
bool Popup::initWithData(StaffData* data)
{
    if (!data) return false;
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float W = window.width;
    const float H = window.height;
    const float s = designScale();
    engine::releaseAndClear(slot);
    slot = engine::retained(data);
    callbackTarget = nullptr;
    callbackSelector = nullptr;
    addChild(engine::ColorLayer::create({181, 222, 236, 200}, W, H));
    box = engine::Sprite::createWithSpriteFrameName("box_popup.png");
    // The card cannot do without its box: the layout is measured from its size, and the pictures,
    // labels and menu are its children.
    if (!box) return false;
    addChild(box);
    const float boxW = box->getContentSize().width;
    const float boxH = box->getContentSize().height;

    engine::Sprite* yellowBox = engine::Sprite::createWithSpriteFrameName("icon_yellowbox.png");
    if (yellowBox) {
        yellowBox->setPosition(boxW / 2, 95 * s);
        box->addChild(yellowBox);
    }
    addAt(box, "icon_qormoney.png", 236 * s, 50 * s);
    const int price = priceOf(slot);
    engine::Label* priceLabel =
        engine::Label::create(std::to_string(price), "Arial", 14 * s, {80 * s, 20 * s}, engine::TextAlignment::left);
    priceLabel->setColor({0, 0, 0});
    priceLabel->setPosition(290 * s, 48 * s);
    box->addChild(priceLabel);

    const bool isStationUpgrade = slot->kind == 6 || slot->kind == 7;
    const char* title = isStationUpgrade ? "txt_titlestationup_zh.png" : "txt_titlestaffup_zh.png";
    const char* question = isStationUpgrade ? "txt_question4_zh.png"
                           : slot->locked   ? "txt_question3_zh.png"
                                            : "txt_question1_zh.png";
    addAt(box, title, boxW / 2, boxH - 16 * s);
    // Short of money, the warning takes the question's place: the question
    // offers what cannot be done.
    const bool isShortOfMoney = SaveStore::getMoney() < price;
    if (!isShortOfMoney) addAt(box, question, boxW / 2, 145 * s);
    if (isStationUpgrade) {
        addAt(box, slot->kind == 7 ? "button_flowcard_zh.png" : "button_cartcard_zh.png", 150 * s, 90 * s);
        if (yellowBox) yellowBox->setVisible(false);
    } else {
        addAt(box, "icon_staff" + std::to_string(slot->kind) + ".png", 112 * s, 95 * s);
        if (slot->locked) {
            addAt(box, "txt_upgradeplus.png", 171 * s, 90 * s);
        } else {
            // Draws one smiley more than the present level, the level on offer: at level 2 there
            // are three, at 146, 162 and 178 design units.
            for (int i = 0; i < slot->level + 1; ++i) addAt(box, "icon_upgradesmilely.png", 146 * s + 16 * s * i, 95 * s);
            addAt(box, "txt_processspd_zh.png", 163 * s, 80 * s);
            addAt(box, "icon_upup.png", 196 * s, 80 * s);
        }
    }

    const engine::Selector click = engine::selector(&Popup::onBtnClick);
    cancelButton = SpriteButton::create("button_redback_zh.png", this, click);
    confirmButton = SpriteButton::create("button_lvup_zh.png", this, click);
    // Both buttons must exist, since onBtnClick and close tell them apart by comparing pointers.
    if (!cancelButton || !confirmButton) return false;
    // Kept clear of the card's rounded corners.
    cancelButton->setPosition(62 * s, 25 * s);
    confirmButton->setPosition(boxW - 62 * s, 25 * s);
    // Its own priority: the card's buttons lie over the screen's.
    engine::Menu* menu = engine::Menu::create({cancelButton, confirmButton});
    menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    box->addChild(menu, 1);

    // Money equal to the price is enough: with 300 in hand, a price of 300 leaves confirm enabled
    // and 301 disables it. buy makes the same comparison again when the card closes.
    if (isShortOfMoney) {
        engine::Label* warning = engine::Label::create(LocalizedString("NOT_ENOUGH_MONEY"), "Arial", 13 * s);
        warning->setColor({255, 0, 0});
        warning->setPosition(boxW / 2, 143 * s);
        // A message wider than the card's inside is drawn smaller.
        const float room = boxW - 24 * s;
        const float width = warning->getContentSize().width;
        // With 200 units of room, a message 250 wide is scaled to 0.8; a shorter one keeps its
        // size.
        if (width > room) warning->setScale(room / width);
        box->addChild(warning);
        confirmButton->setEnabled(false);
        if (confirmButton->getNormalImage()) confirmButton->getNormalImage()->setColor({166, 166, 166});
    }

    // The centre starts on the window's top edge and comes to rest 20 design units below the
    // middle: in a window 320 high at scale 1, it goes from 320 to 140.
    box->setPosition(W / 2, H);
    box->runAction(engine::MoveTo::create(0.3f, {W / 2, H / 2 - 20 * s}));
    return true;
}

void Popup::onBtnClick(engine::Ref* sender)
{
    // The first press decides: a confirm after cancel must not buy.
    if (pressedButton || (sender != cancelButton && sender != confirmButton)) return;
    pressedButton = sender;
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    // close runs from the sequence, after the slide, so the purchase is made when the card has
    // gone up and not at the press.
    box->runAction(engine::Sequence::create({engine::MoveTo::create(0.15f, {window.width / 2, window.height}),
                                             engine::CallFunc::create(this, engine::selector(&Popup::close))}));
}

bool Popup::buy(StaffData* slot, LineData* stage)
{
    const int price = priceOf(slot);
    // Both refusals come before the first write, which is what leaves the slot, the store and the
    // money untouched on false.
    if (!stage || SaveStore::getMoney() < price) return false;
    // A hire starts at level 1. A slot already unlocked rises by one and stops at maxLevel.
    if (slot->locked) {
        slot->locked = false;
        slot->level = 1;
    } else if (slot->level < maxLevel) {
        slot->level += 1;
    }
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    // The key depends on the kind: 7 and 6 set a flag for the whole station and on the LineData in
    // memory, kinds below 4 save the new level per slot, and the remaining kinds save a plain 1
    // per slot.
    if (slot->kind == 7) {
        store->setIntegerForKey(SaveKey::format(SaveKey::upgradeCapacity, stage->stationId), 1);
        stage->capacityUpgraded = true;
    } else if (slot->kind == 6) {
        store->setIntegerForKey(SaveKey::format(SaveKey::upgradeSatisfaction, stage->stationId), 1);
        stage->satisfactionUpgraded = true;
    } else if (slot->kind < 4) {
        store->setIntegerForKey(SaveKey::format(SaveKey::staffLevel, stage->stationId, slot->slotIndex), slot->level);
    } else {
        store->setIntegerForKey(SaveKey::format(SaveKey::gateKeeperUnlock, stage->stationId, slot->slotIndex), 1);
    }
    // The money and the purchase reach the disk in the same flush.
    if (price > 0) {
        // The argument is a change, not a new balance: a price of 300 passes -300. A free purchase
        // changes no money, so the other branch has to flush by itself.
        SaveStore::setMoney(-price);
    } else {
        SaveStore::flushSaveData();
    }
    AnalyticsEvents::stationUpgrade(upgradeOf(slot->kind), stage->stationId);
    return true;
}

void Popup::close()
{
    // Kept alive through the call-back and the removal below.
    retain();
    if (pressedButton == confirmButton && buy(slot, StationUpgradeScene::getUpgradingStage())) {
        // The call-back runs after buy, so it sees the slot's new level and lock state. After a
        // cancel or a refused purchase, neither it nor the notification is sent.
        if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)(slot);
        engine::NotificationCenter::getInstance()->postNotification("UPDATE_COIN");
    }
    removeFromParent(true);
    // This may drop the last reference, so no member may be touched after it.
    release();
}
