// PassengerData: one passenger type from the bundle's "passenger" section, with how many
// of its kind have been carried. Lists of them belong to whoever asked.
// Texts are copies, so a record outlives any bundle section it came from.
#pragma once

#include <string>

#include "base/Create.h"
#include "base/Ref.h"

class PassengerData : public engine::Ref {
public:
    static PassengerData* create() { return engine::createObject<PassengerData>(); }
    bool init() { return true; }

    int passengerId = 0;
    std::string name;
    std::string description;
    std::string shortName;
    float walkSpeed = 0;
    float frameIntervalTime = 0;
    std::string talk;
    std::string behavior;
    std::string behaviorRule;
    std::string behaviorWarn;
    bool locked = false;
    int takeCount = 0;
    std::string nameEn;
    std::string descriptionEn;
    std::string talkEn;
    std::string behaviorRuleEn;
    std::string behaviorWarnEn;
};
