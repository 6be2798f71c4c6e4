// GateKeeper: one gate keeper slot of the upgrade screen: the gate keeper's
// picture and, while the slot is locked, its hire button, which opens a Popup.
// Retains its slot; after a hire the popup calls rebuild.
#pragma once

#include "scene/Node.h"

class StaffData;
class SpriteButton;

class GateKeeper : public engine::Node {
public:
    static GateKeeper* create(StaffData* slot);
    using Node::init;
    ~GateKeeper() override;

    virtual bool init(StaffData* slot);
    void rebuild(engine::Ref* slot);
    void onBtnClick(engine::Ref* sender);

    // Odd slots are kind 4, even ones 5.
    static int kindOf(int slotIndex) { return slotIndex % 2 == 1 ? 4 : 5; }

    StaffData* getSlot() const { return slot; }
    SpriteButton* getAddButton() const { return addButton; }

private:
    StaffData* slot = nullptr;  // retained
    SpriteButton* addButton = nullptr;
};
