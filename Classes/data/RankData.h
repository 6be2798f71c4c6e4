// RankData: one ranking user listed in the bundle's "user" section.
// Texts are copies, so a record outlives any bundle section it came from.
#pragma once

#include <string>

#include "base/Create.h"
#include "base/Ref.h"

class RankData : public engine::Ref {
public:
    static RankData* create() { return engine::createObject<RankData>(); }
    bool init() { return true; }

    int userId = 0;
    std::string name;
    std::string fbId;
    std::string wbId;
    int emblem = 0;
    int coin = 0;
};
