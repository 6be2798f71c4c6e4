// StaffData: one slot of the upgrade screen. `kind` is set by that screen: 1 to 3
// staff, 4 and 5 gate keeper, 6 satisfaction upgrade, 7 capacity upgrade.
// Texts are copies, so a record outlives any bundle section it came from.
#pragma once

#include "base/Create.h"
#include "base/Ref.h"

class StaffData : public engine::Ref {
public:
    static StaffData* create() { return engine::createObject<StaffData>(); }
    bool init() { return true; }

    int slotIndex = 0;
    int kind = 0;
    int level = 0;
    bool locked = false;
    int unlockCost = 0;
    int upgradeCost = 0;
};
