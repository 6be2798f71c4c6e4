// LineData: one playable stage of a route (the bundle's "stationID"), with its
// progress from the save store. Owned by the catalogue for the whole run and
// changed in place by the result and upgrade screens.
// Texts are copies, so a record outlives any bundle section it came from.
#pragma once

#include <string>

#include "base/Create.h"
#include "base/Ref.h"

// The name is the system's own: a LineData is a stage (docs/names.md).
class LineData : public engine::Ref {
public:
    static LineData* create() { return engine::createObject<LineData>(); }
    bool init() { return true; }

    int stationId = 0;
    int lineId = 0;
    std::string stationShortName;
    int bestTime = 0;
    int emblems = 0;
    bool locked = false;
    int trafficLevel = 0;
    int helpLevel = 0;
    bool capacityUpgraded = false;
    bool satisfactionUpgraded = false;
};
