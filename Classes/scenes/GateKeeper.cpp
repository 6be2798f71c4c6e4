/*
 * Builds a gate keeper's node from its slot and builds it again in place after a hire. A click on
 * the hire button opens a popup for the slot; the popup's callback, rebuild, passes the hired
 * StaffData to init, which replaces the old children.
 */
#include "scenes/GateKeeper.h"

#include <string>

#include "base/Create.h"
#include "data/StaffData.h"
#include "menu/Menu.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/Popup.h"
#include "scenes/StationUpgradeScene.h"
#include "ui/BaseScene.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

GateKeeper* GateKeeper::create(StaffData* slot)
{
    auto* item = new (std::nothrow) GateKeeper();
    // Node::init runs before the slot's init, which adds children. If either fails, the release
    // below drops the only reference.
    if (item && item->Node::init() && item->init(slot)) {
        item->autorelease();
        return item;
    }
    if (item) item->release();
    return nullptr;
}

GateKeeper::~GateKeeper() { engine::releaseAndClear(slot); }

bool GateKeeper::init(StaffData* data)
{
    if (!data) return false;
    const float s = designScale();
    // A slot already held means this is a rebuild after a hire; only then is the sparkle added.
    const bool isRebuild = slot != nullptr;
    removeAllChildren();
    if (isRebuild) {
        if (engine::Sprite* sparkle = getAnim()) {
            sparkle->setPosition(0, 45 * s);
            addChild(sparkle, 10);
        }
    }
    // Retained before the old slot is released, because both can be the same object and releasing
    // first could free it.
    data->retain();
    engine::releaseAndClear(slot);
    slot = data;
    // The index decides the picture: slot 3 is kind 4 and shows icon_staff4.png, or
    // icon_staff_dim4.png while locked.
    slot->kind = kindOf(slot->slotIndex);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(
        (slot->locked ? "icon_staff_dim" : "icon_staff") + std::to_string(slot->kind) + ".png");
    if (picture) addChild(picture);

    addButton = SpriteButton::create("button_staffadd.png", this, engine::selector(&GateKeeper::onBtnClick));
    if (!addButton) return false;
    addButton->setPosition(-12 * s, -3 * s);
    addButton->setVisible(slot->locked);
    engine::Menu* menu = engine::Menu::create({addButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    if (slot->locked) {
        if (engine::Sprite* hire = engine::Sprite::createWithSpriteFrameName("txt_titlehire_zh.png")) {
            // Under the keeper's feet, inside the gate keepers' panel.
            hire->setPosition(0, -20 * s);
            addChild(hire);
        }
    }
    return true;
}

void GateKeeper::rebuild(engine::Ref* data)
{
    // Null or an object of another type leaves the node as it is.
    if (auto* purchased = dynamic_cast<StaffData*>(data)) init(purchased);
}

void GateKeeper::onBtnClick(engine::Ref* sender)
{
    const BaseScene* screen = BaseScene::sceneOf(this);
    if ((screen && screen->hasOverlay()) || engine::Director::getInstance()->isInTransition()) return;
    if (sender != addButton) return;
    Popup* popup = Popup::create();
    if (!popup || !popup->initWithData(slot)) return;
    popup->setCallBack(this, engine::selector(&GateKeeper::rebuild));
    // Added to the running scene, not to this node, so the removeAllChildren in init cannot take
    // the popup away during its own callback.
    engine::Director::getInstance()->getRunningScene()->addChild(popup);
}
