// StaffItem: one staff slot of the upgrade screen: the staff picture, its
// level meter and the hire or upgrade button, which opens a Popup for the
// slot. Retains its slot (the screen's list holds it too); after a purchase
// the popup calls rebuild and the item shows the new level with a sparkle.
#pragma once

#include "scene/Node.h"

class StaffData;
class SpriteButton;

class StaffItem : public engine::Node {
public:
    static StaffItem* create(StaffData* slot);
    using Node::init;
    ~StaffItem() override;

    // Builds the item for the slot, from scratch each time.
    virtual bool init(StaffData* slot);
    // The popup's call-back after a purchase (the slot as sender).
    void rebuild(engine::Ref* slot);
    void onBtnClick(engine::Ref* sender);

    // Kind of a staff slot by its 1-based index: slot 1 is 1, another even
    // slot 3, another odd slot 2.
    static int kindOf(int slotIndex);

    StaffData* getSlot() const { return slot; }
    SpriteButton* getAddButton() const { return addButton; }
    SpriteButton* getUpgradeButton() const { return upgradeButton; }

private:
    StaffData* slot = nullptr;  // retained
    SpriteButton* addButton = nullptr;
    SpriteButton* upgradeButton = nullptr;
};
