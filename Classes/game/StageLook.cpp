// The picture choices of a stage's bundle entry.
#include "game/StageLook.h"

#include "base/Dictionary.h"
#include "base/Format.h"
#include "base/String.h"

using namespace engine;

namespace {

// True only when the value reads as the number 1. A null station and a null value both give false,
// so `of` needs no null checks of its own.
bool isSet(const Dictionary* station, const char* key)
{
    const String* value = station ? station->valueForKey(key) : nullptr;
    return value && value->intValue() == 1;
}

}  // namespace

StageLook StageLook::of(const Dictionary* station, int stationId, int trainId)
{
    StageLook look;
    look.topTextId = isSet(station, "topText") ? stationId : 0;
    look.viewId = isSet(station, "view") ? stationId : 0;
    look.statusBoardFrame =
        formatText(isSet(station, "specialService") ? "trainstatus%da.png" : "trainstatus%d.png", trainId);
    // Both frames are set together or both stay empty, as isRailcar looks at cabFrame alone.
    if (isSet(station, "railcar")) {
        look.cabFrame = formatText("small_train_0%dc.png", trainId);
        look.cabUnderlayFrame = formatText("small_train_0%da.png", trainId);
    }
    return look;
}
