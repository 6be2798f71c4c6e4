/*
 * Turns a staff slot into a small node of pictures and buttons, and lays it out afresh after a
 * purchase. create runs init, which clears the children and builds new ones from the slot's locked
 * flag and level. A button press opens a Popup on the running scene with rebuild as its call-back,
 * and rebuild runs init again on the same node. A slot already held is how init tells a rebuild
 * from the first build, so the member must stay null until then.
 */
#include "scenes/StaffItem.h"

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

namespace {

constexpr int maxLevel = 4;


void addAt(engine::Node* parent, const std::string& frame, float x, float y, int z = 0)
{
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
        sprite->setPosition(x, y);
        parent->addChild(sprite, z);
    }
}

}  // namespace

StaffItem* StaffItem::create(StaffData* slot)
{
    auto* item = new (std::nothrow) StaffItem();
    if (item && item->Node::init() && item->init(slot)) {
        item->autorelease();
        return item;
    }
    if (item) item->release();
    return nullptr;
}

StaffItem::~StaffItem() { engine::releaseAndClear(slot); }

// Slots 1 to 6 give kinds 1, 3, 2, 3, 2, 3; the kind picks the number in the staff picture's file
// name.
int StaffItem::kindOf(int slotIndex)
{
    if (slotIndex == 1) return 1;
    return slotIndex % 2 == 0 ? 3 : 2;
}

bool StaffItem::init(StaffData* data)
{
    if (!data) return false;
    const float s = designScale();
    const bool isRebuild = slot != nullptr;
    removeAllChildren();
    if (isRebuild) {
        if (engine::Sprite* sparkle = getAnim()) {
            sparkle->setPosition(0, 45 * s);
            addChild(sparkle, 10);
        }
    }
    // Retained before the old slot is released: a rebuild may pass the very slot held here, which
    // could otherwise die in between.
    data->retain();
    engine::releaseAndClear(slot);
    slot = data;
    slot->kind = kindOf(slot->slotIndex);
    addAt(this, (slot->locked ? "icon_staff_dim" : "icon_staff") + std::to_string(slot->kind) + ".png", 0, 0);

    const engine::Selector click = engine::selector(&StaffItem::onBtnClick);
    addButton = SpriteButton::create("button_staffadd.png", this, click);
    upgradeButton = SpriteButton::create("button_staffupgrade.png", this, click);
    if (!addButton || !upgradeButton) return false;
    addButton->setPosition(15 * s, -20 * s);
    upgradeButton->setPosition(15 * s, -20 * s);
    engine::Menu* menu = engine::Menu::create({addButton, upgradeButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    addButton->setVisible(slot->locked);
    upgradeButton->setVisible(!slot->locked && slot->level <= maxLevel);

    if (slot->locked) {
        addAt(this, "txt_titlehire_zh.png", 0, 37 * s);
        return true;
    }
    for (int layer = 1; layer <= 3; ++layer) addAt(this, "icon_black" + std::to_string(layer) + ".png", 0, 37 * s);
    // The meter's picture number is the level plus 3, so level 2 adds icon_black5.png after the
    // three layers.
    if (slot->level > 0) addAt(this, "icon_black" + std::to_string(slot->level + 3) + ".png", 0, 37 * s);
    // The test above still shows the upgrade button at level 4, so it is hidden again here;
    // unlocked slots below that keep it.
    if (slot->level >= maxLevel) {
        addAt(this, "txt_max_en.png", 0, 45 * s);
        upgradeButton->setVisible(false);
    }
    return true;
}

void StaffItem::rebuild(engine::Ref* data)
{
    if (auto* purchased = dynamic_cast<StaffData*>(data)) init(purchased);
}

void StaffItem::onBtnClick(engine::Ref* sender)
{
    const BaseScene* screen = BaseScene::sceneOf(this);
    if ((screen && screen->hasOverlay()) || engine::Director::getInstance()->isInTransition()) return;
    if (sender != addButton && sender != upgradeButton) return;
    Popup* popup = Popup::create();
    if (!popup || !popup->initWithData(slot)) return;
    popup->setCallBack(this, engine::selector(&StaffItem::rebuild));
    engine::Director::getInstance()->getRunningScene()->addChild(popup);
}
