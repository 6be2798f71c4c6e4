// StationData: one group of stages on the route map (the bundle's "lineID").
// Owned by the catalogue for the whole run; retains its stages, highest
// `stationId` first. Texts are copies of the bundle's.
#pragma once

#include <string>

#include "base/Array.h"
#include "base/Create.h"
#include "base/Ref.h"

// The name is the system's own: a StationData is a route (docs/names.md).
class StationData : public engine::Ref {
public:
    static StationData* create() { return engine::createObject<StationData>(); }
    bool init()
    {
        lines = engine::retained(engine::Array::create());
        return true;
    }
    ~StationData() override { engine::releaseAndClear(lines); }

    int lineId = 0;
    std::string lineShortName;
    std::string lineTitleName;
    int positionX = 0;
    int positionY = 0;
    bool locked = false;
    int unlockPoint = 0;
    engine::Array* lines = nullptr;  // of LineData, retained
};
